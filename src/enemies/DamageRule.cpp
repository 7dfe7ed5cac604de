/*
 * Turns one collision into a verdict without acting on it; a blank verdict means the hit is
 * ignored.
 */
#include "enemies/DamageRule.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace snap {

HitVerdict judgeHit(const DamageRule& rule, float forceBrake, double sinceCreation, const Collision& c,
                    Transform& self) {
    HitVerdict v;
    if (sinceCreation < rule.graceSeconds || !c.gameObject || !c.transform) return v;
    v.point = c.contacts.empty() ? self.position() : c.contacts.front().point;
    float speed = c.relativeVelocity.length();
    v.counted = speed >= DamageRule::kMinSpeed && !c.gameObject->compareTag("BallWeb") &&
                &c.transform->root() != &self;
    // With a ForceBrake of 17, a ragdoll is knocked out from 8.5 and killed from 34, a gunner from
    // 6.8 and 17.
    if (v.counted && speed >= forceBrake * rule.knockOutFactor) {
        v.knockOut = true;
        v.kill = speed >= forceBrake * rule.deathFactor;
    }
    // Independent of speed, but still subject to the grace period above.
    if (rule.tutorialKnocksOut && c.gameObject->name() == "Tutorial") v.tutorial = true;
    return v;
}

}  // namespace snap
