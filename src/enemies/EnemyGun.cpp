#include "enemies/EnemyGun.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/RootBox.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"

namespace snap {

SNAP_COMPONENT(EnemyGun)

void EnemyGun::reflect(Fields<EnemyGun>& f) {
    f.add("_MimikNorm", &EnemyGun::_MimikNorm)
        .add("_MimikNotGood", &EnemyGun::_MimikNotGood)
        .add("_maxMoney", &EnemyGun::_maxMoney)
        .add("_TransPelvis", &EnemyGun::_TransPelvis)
        .add("_PelvisCJ", &EnemyGun::_PelvisCJ)
        .add("SpringForce", &EnemyGun::SpringForce)
        .add("_DollarPrefab", &EnemyGun::_DollarPrefab)
        .add("_GoToPlayerBool", &EnemyGun::_GoToPlayerBool)
        .add("_forceMove", &EnemyGun::_forceMove)
        .add("_DistantRay", &EnemyGun::_DistantRay)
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
    if (GameObject* b = instantiate(_BulletPrefab, EnemyGunSettings::kPark, Quat::identity()))
        _Bullet = b->getComponent<Rigidbody>();
    Dollars = parkDollars(_DollarPrefab, _maxMoney, EnemyGunSettings::kPark);
    for (Rigidbody* b : gameObject().getComponentsInChildren<Rigidbody>()) _TransArray.push_back(b);
    gatherRenderers();
}

void EnemyGun::gatherRenderers() {
    if (!_SMR.empty()) return;
    for (ConfigurableJoint* j : gameObject().getComponentsInChildren<ConfigurableJoint>())
        if (MeshRenderer* r = j->getComponent<MeshRenderer>()) _SMR.push_back(r);
}

void EnemyGun::Start() {
    startRoutine(balanceLoop());
}

Routine EnemyGun::balanceLoop() {
    for (;;) {
        co_await waitSeconds(EnemyGunSettings::kBalanceInterval);
        _State();
    }
}

void EnemyGun::setFaces(bool normal, bool hurt) {
    if (_MimikNorm) _MimikNorm->setEnabled(normal);
    if (_MimikNotGood) _MimikNotGood->setEnabled(hurt);
}

void EnemyGun::_State() {
    ConfigurableJoint* pelvis = _PelvisCJ.get();
    if (!pelvis || !_TransPelvis) return;
    float spring = pelvis->angularXDrive().positionSpring;
    if (groundBelow(_TransPelvis->transform().position(), _DistantRay, _Layer, _ray)) {
        setFaces(true, false);
        if (spring != EnemyTuning::kKeptSpring) setBothDrives(*pelvis, SpringForce);
        return;
    }
    if (spring == EnemyTuning::kDeadSpring) return;
    setBothDrives(*pelvis, EnemyTuning::kDeadSpring);
    setFaces(false, true);
    DollarSpawn();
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
    b->transform().setLocalScale(Vec3::one());
}

Routine EnemyGun::MoverEnemy() {
    disableRootBox(gameObject());
    _BoolCor = true;
    GameManager* gm = gameManager();
    Ref<GameObject> aim = gm ? gm->_TransPlayer : Ref<GameObject>();
    Ref<Rigidbody> recoil = _Gun ? _Gun->getComponent<Rigidbody>() : nullptr;
    if (!recoil && _PelvisCJ) recoil = _PelvisCJ->getComponent<Rigidbody>();
    Random& rng = engine().random();
    co_await waitSeconds(rng.range(EnemyGunSettings::kFirstShotMin, EnemyGunSettings::kFirstShotMax));
    parkBullet();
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
        t.setPosition(muzzle->position());
        t.lookAt(aim);
        bullet->setIsKinematic(false);
        bullet->addForce(t.forward() * _forceMove, ForceMode::Force);
    }
    if (recoil) recoil->addForce(EnemyGunSettings::kRecoil, ForceMode::Impulse);
    if (!bullet) return;
    Ref<Rigidbody> ref = bullet;
    Ref<EnemyGun> self = this;
    engine().tweens().delayedCall(&bullet->gameObject(), EnemyGunSettings::kBulletLife, [ref, self] {
        if (!ref) return;
        if (GameManager* gm = gameManager()) gm->DelRope(&ref->gameObject());
        tweenScale(ref->transform(), EnemyGunSettings::kBulletShrink, EnemyGunSettings::kBulletShrinkTime)
            .ease(Ease::InBounce)
            .onComplete([ref, self] {
                if (self) self->parkBullet();
            });
    });
}

void EnemyGun::swapBodyMaterial(const std::shared_ptr<Material>& material) {
    if (!material) return;
    for (const Ref<MeshRenderer>& r : _SMR)
        if (r) r->setSharedMaterial(material);
}

void EnemyGun::DollarSpawn() {
    if (_BoolDoolarWas) return;
    if (_BoolCor) callMultiKill();
    if (_Bullet) _Bullet->gameObject().setTag("Untagged");
    swapBodyMaterial(_GrayMat);
    if (FixedJoint* gun = _Gun.get()) {
        gun->setBreakForce(0);
        gun->setBreakTorque(0);
    }
    _GoToPlayerBool = false;
    playSound(&SoundFX::_MagicBomb);
    Vec3 pelvis = _TransPelvis ? _TransPelvis->transform().position() : transform().position();
    burstDollars(Dollars, pelvis);
    _BoolDoolarWas = true;
    playEffect(&GameManager::MoneyFX, pelvis);
    SpringForce = EnemyTuning::kDeadSpring;
    for (const Ref<Rigidbody>& b : _TransArray)
        if (b) b->gameObject().setTag("Enemy");
    if (FixedJoint* gun = _Gun.get()) gun->gameObject().setTag("Untagged");
}

void EnemyGun::_Dead(Vec3 _Vec) {
    if (_DeadBool) return;
    if (_BoolCor) {
        callKnockOutPopup();
        if (GameManager* gm = gameManager()) ++gm->_IntKO;
    }
    playEffect(&GameManager::MoneyFX, _Vec);
    stopAllRoutines();
    _DeadBool = true;
    if (!_BoolDoolarWas) DollarSpawn();
    swapBodyMaterial(_DeadMat);
    if (PlayerSo* p = playerRecord()) ++p->_MissKnock;
    if (_PelvisCJ) setBothDrives(*_PelvisCJ, EnemyTuning::kDeadSpring);
    SpringForce = EnemyTuning::kDeadSpring;
    setFaces(false, false);
}

}  // namespace snap
