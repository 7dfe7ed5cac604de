// Aiming the bot's taps. Every aim is checked with the shooter's own cast (its sphere, reach and
// mask) before the tap: the first thing struck must be the intended collider, and no aim point
// lies beside a hostage or under a button. On one-tap levels a plan strikes a barrel or a wall
// beside the enemy (the shooter finds the enemy) before the enemy itself.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "bot/AutoplaySettings.h"
#include "bot/TargetChoice.h"
#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace snap {

class Camera;
class Collider;
class GameObject;
class PhysicsWorld;

// The shooter's cast: a sphere along the camera ray through a screen point.
struct ShotCast {
    float radius = 0.35f;
    float reach = 40;
    LayerMask mask;
    QueryTriggers triggers = QueryTriggers::Ignore;  // the tutorial's cast strikes trigger volumes too
};

// Everything an aim is checked against.
struct AimView {
    PhysicsWorld* physics = nullptr;
    const Camera* camera = nullptr;
    Vec2 screen;
    ShotCast cast;
    std::vector<Vec3> hostages;  // no aim point this close to one (hostageClearance)
    float hostageClearance = 0;
    // Whether a tap at this pixel reaches the shooter's surface (no button above it); empty: always.
    std::function<bool(Vec2)> reachesShooter;
    // Whether the shooter refuses a tap at this pixel (the player's own figure stands in front of
    // what it would strike); empty: never.
    std::function<bool(Vec2)> refusedAt;
};

// What the cast through this screen point strikes first.
std::optional<RaycastHit> castAt(const AimView& view, Vec2 pixel);
// A screen point whose cast strikes `intended` first, trying `points` (world) in order; none
// when every point is off screen, behind the camera, under a button, on the player's figure, too
// near a hostage or occluded.
std::optional<Vec2> aimAt(const AimView& view, const Collider& intended, const std::vector<Vec3>& points);
// Points worth trying on a collider: its centre, then points toward `toward` inside its bounds.
std::vector<Vec3> aimPoints(const Collider& c, Vec3 toward);

// The first aimable collider of a list, in order, and the pixel that strikes it.
struct Aim {
    Ref<Collider> collider;
    Vec2 pixel;
};
std::optional<Aim> firstAim(const AimView& view, const std::vector<Collider*>& colliders, Vec3 toward);

// The next shot at a stop: the first end's aim, and for two taps the colliders the second end
// may strike (aimed again once the first end holds).
struct ShotPlan {
    GameObject* enemy = nullptr;
    Aim first;
    std::vector<Collider*> second;
    const void* key = nullptr;  // the anchor, for the tried-pairs memory
};
// Targets in targetOrder, each with its best aimable second end; `tries(enemy, anchorKey)`
// counts earlier tries of a pair. One tap (bonus levels) shoots a barrel beside the target
// once, then a wall beside it (the shooter ropes the nearby enemy into it), else the target.
std::optional<ShotPlan> choosePlan(const AimView& view, const std::vector<EnemyView>& enemies,
                                   const std::vector<Collider*>& surfaces, Vec3 player, bool oneTap,
                                   const AutoplaySettings& s,
                                   const std::function<int(const GameObject*, const void*)>& tries = {});

// What the shooter is ready for, from its shot state (_Shot, _IntSub, ShootActivReset) and the
// pipeline (one tap on bonus levels).
enum class ShooterState { Ready, WaitingForSecond, Busy };
ShooterState shooterState(bool shot, int sub, bool busy, bool oneTap);

}  // namespace snap
