/*
 * Carries an enemy through the stages its kinds share: activation, the run, balance checks,
 * knock-out and death. The stages talk through EnemyCore's fields: activate sets _BoolCor, which
 * makes later stages count toward pop-ups and totals, and beginKnockOut clears _GoToPlayerBool,
 * which ends runAtTarget. It also lowers SpringForce, which reaches the pelvis joint at the next
 * grounded checkFooting. beginKnockOut and beginDeath return false once their own flag is set, so
 * a kind takes its further steps only on true.
 */
#include "enemies/EnemyCore.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"

namespace snap {

namespace {

bool groundBelow(Vec3 origin, float distance, LayerMask ground, Ray& ray) {
    ray = Ray{origin, Vec3{0, -1, 0}};
    PhysicsWorld* world = PhysicsWorld::find();
    return world && world->raycast(ray, distance, ground).has_value();
}

// _TargetEnemyMove, or the player when the scene has none.
GameObject* runTarget() {
    GameManager* gm = gameManager();
    if (!gm) return nullptr;
    if (GameObject* t = gm->_TargetEnemyMove.get()) return t;
    return gm->_TransPlayer.get();
}

}  // namespace

void burstDollars(const std::vector<Ref<Rigidbody>>& dollars, Vec3 centre) {
    Random& rng = Engine::current().random();
    for (const Ref<Rigidbody>& ref : dollars) {
        Rigidbody* body = ref.get();
        if (!body) continue;
        Transform& t = body->transform();
        t.setPosition(centre + rng.insideUnitSphere());
        // Freed before the push, because a kinematic body takes no impulse.
        body->setIsKinematic(false);
        body->addForce(t.forward() * EnemyTuning::kDollarImpulse, ForceMode::Impulse);
        // Parked at the template's scale, a bill is five times its shown size: it pops in from
        // nothing instead, so no frame shows it larger than it lands.
        t.setLocalScale(Vec3::zero());
        tweenScale(t, EnemyTuning::kDollarScale, EnemyTuning::kDollarScaleTime).ease(Ease::OutBounce);
    }
}

Vec3 EnemyCore::pelvisPosition(const Component& owner) const {
    return _TransPelvis ? _TransPelvis->transform().position() : owner.transform().position();
}

// A body below the course or over a pit is out of the collector's reach: its dollars come
// back up onto the course at its distance along it, where the player walks.
Vec3 EnemyCore::dollarBurstPoint(const Component& owner, LayerMask ground) const {
    Vec3 at = pelvisPosition(owner);
    GameManager* gm = gameManager();
    GameObject* player = gm ? gm->_TransPlayer.get() : nullptr;
    if (!player) return at;
    Ray ray;
    // belowCourse is tested first, so a body already under the course costs no raycast. An empty
    // mask skips the pit test, since a ray that can hit no layer would report a pit everywhere.
    bool offCourse =
        belowCourse(owner) || (ground.bits != 0 && !groundBelow(at, EnemyTuning::kPitProbe, ground, ray));
    if (!offCourse) return at;
    Vec3 feet = player->transform().position();
    // The sideways offset from the player is kept up to kFallDollarSide either way, so a body
    // flung far to the side still drops its bills within that reach.
    float side = std::clamp(at.x - feet.x, -EnemyTuning::kFallDollarSide, EnemyTuning::kFallDollarSide);
    return {feet.x + side, feet.y + EnemyTuning::kFallDollarHeight, at.z};
}

bool EnemyCore::belowCourse(const Component& owner) const {
    return pelvisPosition(owner).y < EnemyTuning::kBelowCourse;
}

Rigidbody* EnemyCore::pelvisBody() const {
    return _PelvisCJ ? _PelvisCJ->getComponent<Rigidbody>() : nullptr;
}

void EnemyCore::setPelvisSpring(float spring) {
    if (_PelvisCJ) setBothDrives(*_PelvisCJ, spring);
}

void EnemyCore::showFaces(bool normal, bool hurt) {
    if (_MimikNorm) _MimikNorm->setEnabled(normal);
    if (_MimikNotGood) _MimikNotGood->setEnabled(hurt);
}

void EnemyCore::activate(GameObject& root) {
    _BoolCor = true;
    if (BoxCollider* box = root.getComponent<BoxCollider>()) box->setEnabled(false);
}

Routine EnemyCore::runAtTarget(bool detours) {
    Ref<GameObject> target = runTarget();
    Ref<Rigidbody> body = pelvisBody();
    co_await nextFrame();
    const Clock& clock = Engine::current().clock();
    double checkAt = clock.time() + EnemyTuning::kStuckTime;
    float gapAtCheck = -1;  // how far from the goal at the last check
    bool detour = false;
    while (_GoToPlayerBool) {
        if (body && target) {
            Vec3 at = body->position();
            Vec3 targetAt = target->transform().position();
            // After a strike the goal keeps the body's own x and y, so the run corrects only z and
            // gap measures the distance along the course alone.
            Vec3 goal = struckAt >= 0 ? Vec3{at.x, at.y, targetAt.z + EnemyTuning::kStandOff} : targetAt;
            Vec3 to = goal - at;
            float gap = Vec3{to.x, 0, to.z}.length();
            if (gapAtCheck < 0) gapAtCheck = gap;
            if (clock.time() >= checkAt) {
                // Stuck means the gap shrank by less than kStuckGain since the last check. Close
                // to the target or the goal little gain is normal, so neither counts. The verdict
                // holds until the next check, which gives the sidestep time to work.
                Vec3 fromTarget = at - targetAt;
                bool byTheTarget = Vec3{fromTarget.x, 0, fromTarget.z}.length() < EnemyTuning::kDetourNear;
                detour = detours && !byTheTarget && gap > EnemyTuning::kStandSlack &&
                         gapAtCheck - gap < EnemyTuning::kStuckGain;
                gapAtCheck = gap;
                checkAt = clock.time() + EnemyTuning::kStuckTime;
            }
            if (struckAt < 0 || to.length() > EnemyTuning::kStandSlack) {
                Vec3 push = to.normalized();
                // The sidestep leads toward x = 0: with a positive kDetourShare, a body at x = 2
                // is pushed left, and one at x = -2, or exactly 0, right.
                if (detour)
                    push +=
                        Vec3::right() * (at.x > 0 ? -EnemyTuning::kDetourShare : EnemyTuning::kDetourShare);
                body->addForce(push * (_forceMove * EnemyTuning::kRunFactor), ForceMode::Force);
            }
        }
        co_await nextFrame();
    }
}

EnemyCore::Owner EnemyCore::ofPart(GameObject& part) {
    if (EnemySC* e = part.getComponentInParent<EnemySC>()) return {e, &e->gameObject()};
    if (EnemyGun* g = part.getComponentInParent<EnemyGun>()) return {g, &g->gameObject()};
    if (Boss_SC* b = part.getComponentInParent<Boss_SC>()) return {b, &b->gameObject()};
    return {};
}

EnemyCore::Footing EnemyCore::checkFooting(float rayLength, LayerMask ground, Ray& ray) {
    ConfigurableJoint* pelvis = _PelvisCJ.get();
    if (!pelvis || !_TransPelvis) return Footing::NoPelvis;
    // The joint's own spring serves as the state: kDeadSpring off the ground means this fall was
    // already reported, so LostGround comes back once and not at every check.
    float spring = pelvis->angularXDrive().positionSpring;
    if (groundBelow(_TransPelvis->transform().position(), rayLength, ground, ray)) {
        // After a knock-out SpringForce is kDeadSpring, so ground under a beaten enemy does not
        // stand it up again.
        if (spring != EnemyTuning::kKeptSpring) setBothDrives(*pelvis, SpringForce);
        return Footing::Grounded;
    }
    if (spring == EnemyTuning::kDeadSpring) return Footing::AlreadyDown;
    setBothDrives(*pelvis, EnemyTuning::kDeadSpring);
    return Footing::LostGround;
}

bool EnemyCore::beginKnockOut(const Component& owner, bool multiKill, LayerMask ground) {
    if (_BoolDoolarWas) return false;
    if (_BoolCor && multiKill) callMultiKill();
    _GoToPlayerBool = false;
    playSound(&SoundFX::_MagicBomb);
    burstDollars(Dollars, dollarBurstPoint(owner, ground));
    _BoolDoolarWas = true;
    SpringForce = EnemyTuning::kDeadSpring;
    return true;
}

bool EnemyCore::beginDeath(Component& owner, Vec3 blow, int PlayerSo::*mission) {
    if (_DeadBool) return false;
    if (_BoolCor) {
        callKnockOutPopup();
        if (GameManager* gm = gameManager()) ++gm->_IntKO;
    }
    playEffect(&GameManager::MoneyFX, blow);
    owner.stopAllRoutines();
    _DeadBool = true;
    if (PlayerSo* p = playerRecord()) ++(p->*mission);
    return true;
}

void EnemyCore::endDeath() {
    // beginDeath has stopped the owner's routines, so a balance loop among them can no longer
    // carry SpringForce to the joint; the pelvis is set directly.
    setPelvisSpring(EnemyTuning::kDeadSpring);
    SpringForce = EnemyTuning::kDeadSpring;
    showFaces(false, false);
}

}  // namespace snap
