/*
 * Runs a standing shooter through two loops and a per-frame fall check. balanceLoop polls the
 * ground from Start on, while MoverEnemy, begun by StartMoveToPlayer, calls fire until the
 * knock-out clears _GoToPlayerBool. One bullet made in Awake serves every shot: fire launches it
 * and a delayed tween returns it through parkBullet. A lost footing and a death both go through
 * DollarSpawn, which does its work once.
 */
#include "enemies/EnemyGun.h"

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "enemies/EnemyRig.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"

namespace snap {

SNAP_COMPONENT(EnemyGun)

void EnemyGun::reflect(Fields<EnemyGun>& f) {
    EnemyCore::reflect(f);
    f.add("_DistantRay", &EnemyGun::_DistantRay)
        .add("_Layer", &EnemyGun::_Layer)
        .add("_SMR", &EnemyGun::_SMR)
        .add("_DeadMat", &EnemyGun::_DeadMat)
        .add("_GrayMat", &EnemyGun::_GrayMat)
        .add("_Gun", &EnemyGun::_Gun)
        .add("_BulletPrefab", &EnemyGun::_BulletPrefab)
        .add("_ShootStart", &EnemyGun::_ShootStart)
        .add("_LEftHand", &EnemyGun::_LEftHand)
        .add("_RightHand", &EnemyGun::_RightHand);
}

void EnemyGun::Awake() {
    // Without a bullet, fire still plays the sound and the recoil, then returns.
    if (GameObject* b = instantiate(_BulletPrefab, EnemyGunSettings::kPark, Quat::identity()))
        _Bullet = b->getComponent<Rigidbody>();
    Dollars = parkDollars(_DollarPrefab, _maxMoney, EnemyGunSettings::kPark);
    _TransArray = refsInChildren<Rigidbody>(gameObject());
    if (_SMR.empty()) _SMR = jointedRenderers(gameObject());
}

void EnemyGun::Start() {
    startRoutine(balanceLoop());
}

void EnemyGun::Update() {
    if (!_DeadBool && belowCourse(*this)) _Dead(pelvisPosition(*this));
}

Routine EnemyGun::balanceLoop() {
    for (;;) {
        co_await waitSeconds(EnemyGunSettings::kBalanceInterval);
        _State();
    }
}

void EnemyGun::_State() {
    Footing footing = checkFooting(_DistantRay, _Layer, _ray);
    if (footing == Footing::Grounded) showFaces(true, false);
    if (footing != Footing::LostGround) return;
    showFaces(false, true);
    DollarSpawn();
    // kHandsUp turns each hand about x: 2 * atan(0.48 / 0.5) is about 87.7 degrees once
    // normalised.
    for (ConfigurableJoint* hand : {_LEftHand.get(), _RightHand.get()})
        if (hand) hand->setTargetRotation(EnemyGunSettings::kHandsUp);
}

void EnemyGun::StartMoveToPlayer() {
    if (_BoolCor) return;
    startRoutine(MoverEnemy());
}

void EnemyGun::parkBullet() {
    Rigidbody* b = _Bullet.get();
    if (!b) return;
    b->setIsKinematic(true);
    b->transform().setPosition(EnemyGunSettings::kBulletRest);
    // Undoes the shrink to 0.05 that ended the last shot; otherwise the next one would fly at that
    // size.
    b->transform().setLocalScale(Vec3::one());
}

Routine EnemyGun::MoverEnemy() {
    activate(gameObject());
    GameManager* gm = gameManager();
    Ref<GameObject> aim = gm ? gm->_TransPlayer : Ref<GameObject>();
    Ref<Rigidbody> recoil = _Gun ? _Gun->getComponent<Rigidbody>() : nullptr;
    if (!recoil) recoil = pelvisBody();
    Random& rng = engine().random();
    co_await waitSeconds(rng.range(EnemyGunSettings::kFirstShotMin, EnemyGunSettings::kFirstShotMax));
    parkBullet();
    // The flag is read after each wait, so a knock-out during the pause cancels the coming shot,
    // and a gunner beaten before its activation never fires.
    while (_GoToPlayerBool) {
        if (aim) fire(aim->transform().position(), recoil.get());
        co_await waitSeconds(rng.range(EnemyGunSettings::kShotGapMin, EnemyGunSettings::kShotGapMax));
    }
}

void EnemyGun::fire(Vec3 aim, Rigidbody* recoil) {
    playSound(&SoundFX::_AC_Shoot);
    Rigidbody* bullet = _Bullet.get();
    Transform* muzzle = _ShootStart ? &_ShootStart->transform() : nullptr;
    if (muzzle) playEffect(&GameManager::GunFX, muzzle->position());
    if (bullet && muzzle) {
        Transform& t = bullet->transform();
        // The order matters: the aim is taken from the muzzle, and the body must leave kinematic
        // mode before it can take the force.
        t.setPosition(muzzle->position());
        t.lookAt(aim);
        bullet->setIsKinematic(false);
        bullet->addForce(t.forward() * _forceMove, ForceMode::Force);
    }
    if (recoil) recoil->addForce(EnemyGunSettings::kRecoil, ForceMode::Impulse);
    if (!bullet) return;
    Ref<Rigidbody> ref = bullet;
    Ref<EnemyGun> self = this;
    // The delay belongs to the engine's tweens, not to a routine, so the stopAllRoutines of a
    // death does not cut it short. Life and shrink take 1.5 + 0.2 = 1.7 s, under the shortest gap
    // of 4.5 s, so the bullet is parked before the next shot.
    engine().tweens().delayedCall(&bullet->gameObject(), EnemyGunSettings::kBulletLife, [ref, self] {
        if (!ref) return;
        if (GameManager* gm = gameManager()) gm->DelRope(&ref->gameObject());
        tweenScale(ref->transform(), EnemyGunSettings::kBulletShrink, EnemyGunSettings::kBulletShrinkTime)
            .ease(Ease::InBounce)
            .onComplete([self] {
                if (self) self->parkBullet();
            });
    });
}

void EnemyGun::DollarSpawn() {
    if (!beginKnockOut(*this, true, _Layer)) return;
    if (_Bullet) _Bullet->gameObject().setTag("Untagged");
    swapMaterial(_SMR, _GrayMat);
    if (FixedJoint* gun = _Gun.get()) {
        gun->setBreakForce(0);
        gun->setBreakTorque(0);
    }
    playEffect(&GameManager::MoneyFX, pelvisPosition(*this));
    // This loop tags the gun's body too, so the gun's own tag must be set after it.
    for (const Ref<Rigidbody>& b : _TransArray)
        if (b) b->gameObject().setTag("Enemy");
    // The gun is one of the rig's bodies; once dropped it no longer counts as the enemy.
    if (FixedJoint* gun = _Gun.get()) gun->gameObject().setTag("Untagged");
}

void EnemyGun::_Dead(Vec3 _Vec) {
    if (!beginDeath(*this, _Vec, &PlayerSo::_MissKnock)) return;
    if (!_BoolDoolarWas) DollarSpawn();
    // DollarSpawn puts on _GrayMat, so the dead material has to come after it to stay on.
    swapMaterial(_SMR, _DeadMat);
    endDeath();
}

}  // namespace snap
