// The collision damage rule shared by EnemyDamag (ragdoll enemies) and GunDamge (gunners): how
// one collision of a body part is judged. The components act on the verdict.
#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace snap {

struct DamageRule {
    float graceSeconds;      // collisions this soon after the part was made never count
    float knockOutFactor;    // knock out at relative speed >= ForceBrake * this
    float deathFactor;       // die at relative speed >= ForceBrake * this (knocked out first)
    bool tutorialKnocksOut;  // a body named "Tutorial" knocks out whatever the speed

    static constexpr float kMinSpeed = 2.5f;  // slower contacts are never counted
    static constexpr float kForceBrake = 17;
};

inline constexpr DamageRule kRagdollDamage{0.7f, 0.5f, 2.0f, true};
inline constexpr DamageRule kGunnerDamage{3.0f, 0.4f, 1.0f, false};

struct HitVerdict {
    bool counted = false;  // fast enough, not the shot ball, not this part's own hierarchy
    bool knockOut = false;
    bool kill = false;
    bool tutorial = false;  // the other body is the tutorial's (knocks out, no smash)
    Vec3 point;             // first contact point (the part's position when there is none)
};

HitVerdict judgeHit(const DamageRule& rule, float forceBrake, double sinceCreation, const Collision& c,
                    Transform& self);

}  // namespace snap
