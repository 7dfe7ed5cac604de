/*
 * Holds the player by writing 0 into its speed and gives the speed back from a coroutine.
 * StartCheker raises `_Stop` and starts that coroutine, which wakes the enemies once and then
 * polls CheckPhys until a check finds nothing and clears `_Stop`. Other components read `_Stop` to
 * tell whether a check is running, while the speed to restore is taken once in Start.
 */
#include "shooting/CheckMoveContinue.h"

#include <string>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(CheckMoveContinue)

namespace {

constexpr const char* kStanding = "Energy";
constexpr const char* kObstacle = "Obstacle";
constexpr const char* kCleared = "Untagged";

// Boxes are aligned to the world axes whichever way the checker faces, and triggers are included.
// With no physics world the result is empty, so a check clears at once.
std::vector<Collider*> overlap(Vec3 centre, Vec3 halfExtents) {
    PhysicsWorld* physics = PhysicsWorld::find();
    if (!physics) return {};
    return physics->overlapBox(centre, halfExtents, Quat::identity(), LayerMask::all(),
                               QueryTriggers::Collide);
}

bool bonusLevel() {
    Level_progress* progress = Level_progress::instance.get();
    if (!progress)
        if (GameManager* gm = GameManager::instance.get()) progress = gm->_LevelProg.get();
    return progress && progress->_BonusActive;
}

}  // namespace

void CheckMoveContinue::reflect(Fields<CheckMoveContinue>& f) {
    f.add("_VecLap", &CheckMoveContinue::_VecLap)
        .add("_VecLapPos", &CheckMoveContinue::_VecLapPos)
        .add("_VecLapObjScale", &CheckMoveContinue::_VecLapObjScale)
        .add("TestDelpos", &CheckMoveContinue::TestDelpos)
        .add("TestDel", &CheckMoveContinue::TestDel)
        .add("Delay", &CheckMoveContinue::Delay, 0.0f, 60.0f)
        .add("_DelayCheck", &CheckMoveContinue::_DelayCheck, 0.0f, 60.0f)
        .add("_MovingPlayer", &CheckMoveContinue::_MovingPlayer);
}

void CheckMoveContinue::Start() {
    // walkSpeed() gives the designer's speed whether or not the player's own Start has already run
    // and set `_Speed` to 0, so the order of the two Starts doesn't matter.
    if (MovingPlayer* p = player()) Speed = p->walkSpeed();
    if (!bonusLevel()) return;
    Delay = settings.bonusDelay;
    _DelayCheck = settings.bonusDelayCheck;
}

MovingPlayer* CheckMoveContinue::player() {
    if (!_MovingPlayer)
        if (GameManager* gm = GameManager::instance.get()) _MovingPlayer = gm->_MovingPlayer;
    return _MovingPlayer.get();
}

void CheckMoveContinue::StartCheker() {
    // Must be set before the routine reaches its loop, which would otherwise be skipped and
    // release the player without a single check.
    _Stop = true;
    startRoutine(CheckColl());
}

Routine CheckMoveContinue::CheckColl() {
    StartEnemy();
    while (_Stop) {
        CheckPhys();
        // This wait also follows the check that clears, so the player moves again after
        // `_DelayCheck` + `Delay`: 0.5 + 0.2 = 0.7 s by default, 0.12 s with the bonus timings.
        co_await waitSeconds(_DelayCheck);
    }
    co_await waitSeconds(Delay);
    if (MovingPlayer* p = player()) p->_Speed = Speed;
}

void CheckMoveContinue::StartEnemy() {
    // Half-extents of 5, 5, 15 doubled give a box 20 by 20 by 60 m. The query returns colliders,
    // so an object with several in the box gets the call once for each.
    for (Collider* c : overlap(transform().position(), _VecLap * settings.activationScale)) {
        GameObject& o = c->gameObject();
        if (EnemySC* e = o.getComponent<EnemySC>()) e->StartMoveToPlayer();
        if (EnemyGun* g = o.getComponent<EnemyGun>()) g->StartMoveToPlayer();
        if (Boss_SC* b = o.getComponent<Boss_SC>()) b->StartMoveToPlayer();
    }
}

bool CheckMoveContinue::CheckPhys() {
    Vec3 at = transform().position();
    // Each box looks for its own tag: an obstacle inside the enemy box alone doesn't hold the
    // player, nor does an enemy part inside the obstacle box alone.
    int count =
        countTagged(at, _VecLap, kStanding) + countTagged(at + _VecLapPos, _VecLapObjScale, kObstacle);
    if (count > 0) {
        // Written again on every blocked check, so a speed set by something else in between lasts
        // only until the next one.
        if (MovingPlayer* p = player()) p->_Speed = 0;
        return true;
    }
    _Stop = false;
    clearRemains();
    if (ShootWeb* web = ShootWeb::instance.get()) web->releaseKnockedOut();
    return false;
}

int CheckMoveContinue::countTagged(Vec3 centre, Vec3 halfExtents, const char* tag) const {
    int count = 0;
    for (Collider* c : overlap(centre, halfExtents)) count += c->gameObject().tag() == tag;
    return count;
}

void CheckMoveContinue::clearRemains() const {
    // This box is separate from the two tested ones, so it can reach parts that those never
    // counted.
    for (Collider* c : overlap(transform().position() + TestDelpos, TestDel)) {
        GameObject& o = c->gameObject();
        if (o.tag() == kStanding || o.tag() == kObstacle) o.setTag(kCleared);
    }
}

}  // namespace snap
