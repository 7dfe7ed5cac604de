#include "enemies/EnemySC.h"

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "enemies/CopyAnimation.h"
#include "enemies/EnemyRig.h"
#include "enemies/RootBox.h"
#include "engine/base/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(EnemySC)

namespace {

// Parked dollars wait here, out of sight, until the burst.
constexpr Vec3 kDollarPark{20, 20, 20};

}  // namespace

void EnemySC::reflect(Fields<EnemySC>& f) {
    f.add("_PrefabWeapon", &EnemySC::_PrefabWeapon)
        .add("_TransPlaceWeapon", &EnemySC::_TransPlaceWeapon)
        .add("_MimikNorm", &EnemySC::_MimikNorm)
        .add("_MimikNotGood", &EnemySC::_MimikNotGood)
        .add("_MimikDead", &EnemySC::_MimikDead)
        .add("_maxMoney", &EnemySC::_maxMoney)
        .add("_DistantRay", &EnemySC::_DistantRay)
        .add("_Layer", &EnemySC::_Layer)
        .add("_TransPelvis", &EnemySC::_TransPelvis)
        .add("_PelvisCJ", &EnemySC::_PelvisCJ)
        .add("_Boss", &EnemySC::_Boss)
        .add("SpringForce", &EnemySC::SpringForce)
        .add("_DollarPrefab", &EnemySC::_DollarPrefab)
        .add("_DeadMat", &EnemySC::_DeadMat)
        .add("_GreyMan", &EnemySC::_GreyMan)
        .add("_SMR", &EnemySC::_SMR)
        .add("_GoToPlayerBool", &EnemySC::_GoToPlayerBool)
        .add("_forceMove", &EnemySC::_forceMove);
}

void EnemySC::Awake() {
    placeWeapon();
    Dollars = parkDollars(_DollarPrefab, _maxMoney, kDollarPark);
}

void EnemySC::placeWeapon() {
    if (_TransPlaceWeapon.empty() || _PrefabWeapon.empty()) {
        log::warning("EnemySC on '" + gameObject().path() +
                     "': _TransPlaceWeapon and _PrefabWeapon must not be empty; no weapon placed");
        return;
    }
    Random& rng = engine().random();
    GameObject* point = _TransPlaceWeapon[rng.range(0, static_cast<int>(_TransPlaceWeapon.size()))].get();
    const TemplateRef& weapon = _PrefabWeapon[rng.range(0, static_cast<int>(_PrefabWeapon.size()))];
    if (!point) return;
    Transform& at = point->transform();
    if (GameObject* w = instantiate(weapon, at.position(), at.rotation(), &at))
        w->transform().setLocalScale(Vec3::one());
}

void EnemySC::Start() {
    startRoutine(startSequence());
}

void EnemySC::gatherRig() {
    _CJ_Boss.clear();
    for (ConfigurableJoint* j : gameObject().getComponentsInChildren<ConfigurableJoint>())
        _CJ_Boss.push_back(j);
    if (!_SMR.empty()) return;
    for (const Ref<ConfigurableJoint>& j : _CJ_Boss)
        if (MeshRenderer* r = j->getComponent<MeshRenderer>()) _SMR.push_back(r);
}

bool EnemySC::onBonusLevel() const {
    GameManager* gm = gameManager();
    Level_progress* bar = gm && gm->_LevelProg ? gm->_LevelProg.get() : Level_progress::instance.get();
    return bar && bar->_BonusActive;
}

void EnemySC::resetLimbs() {
    for (const Ref<CopyAnimation>& c : _CopyAnim)
        if (c) c->ResetCur();
}

Routine EnemySC::startSequence() {
    gatherRig();
    co_await waitSeconds(EnemyTuning::kGatherWait);
    if (_Boss || onBonusLevel()) startRoutine(_StateCheck());
    _CopyAnim.clear();
    for (CopyAnimation* c : gameObject().getComponentsInChildren<CopyAnimation>()) _CopyAnim.push_back(c);
    resetLimbs();
}

Routine EnemySC::_StateCheck() {
    co_await waitSeconds(EnemyTuning::kBalanceStartWait);
    resetLimbs();
    for (;;) {
        co_await waitSeconds(EnemyTuning::kBalanceInterval);
        _State();
    }
}

void EnemySC::_State() {
    ConfigurableJoint* pelvis = _PelvisCJ.get();
    if (!pelvis || !_TransPelvis) return;
    float spring = pelvis->angularXDrive().positionSpring;
    if (groundBelow(_TransPelvis->transform().position(), _DistantRay, _Layer, _ray)) {
        if (spring != EnemyTuning::kKeptSpring) setBothDrives(*pelvis, SpringForce);
        return;
    }
    if (spring == EnemyTuning::kDeadSpring) return;
    setBothDrives(*pelvis, EnemyTuning::kDeadSpring);
    DollarSpawn();
}

void EnemySC::StartMoveToPlayer() {
    if (_BoolCor) return;
    startRoutine(MoverEnemy());
}

Routine EnemySC::MoverEnemy() {
    _BoolCor = true;
    disableRootBox(gameObject());
    co_await waitSeconds(engine().random().range(0.0f, EnemyTuning::kRunDelayMax));
    for (const Ref<CopyAnimation>& c : _CopyAnim)
        if (c) c->StartCor();
    Transform* target = runTarget();
    Ref<Rigidbody> body = _PelvisCJ ? _PelvisCJ->getComponent<Rigidbody>() : nullptr;
    co_await nextFrame();
    while (_GoToPlayerBool) {
        if (body && target) pushToward(*body, target->position(), _forceMove);
        co_await nextFrame();
    }
}

void EnemySC::setFaces(bool normal, bool hurt, bool dead) {
    if (_MimikNorm) _MimikNorm->setEnabled(normal);
    if (_MimikNotGood) _MimikNotGood->setEnabled(hurt);
    if (_MimikDead) _MimikDead->setEnabled(dead);
}

void EnemySC::swapBodyMaterial(const std::shared_ptr<Material>& material) {
    if (!material) return;
    for (const Ref<MeshRenderer>& r : _SMR)
        if (r) r->setSharedMaterial(material);
}

void EnemySC::DollarSpawn() {
    if (_BoolDoolarWas) return;
    if (_BoolCor) callMultiKill();
    _GoToPlayerBool = false;
    playSound(&SoundFX::_MagicBomb);
    Vec3 pelvis = _TransPelvis ? _TransPelvis->transform().position() : transform().position();
    burstDollars(Dollars, pelvis);
    setFaces(false, true, false);
    _BoolDoolarWas = true;
    SpringForce = EnemyTuning::kDeadSpring;
    for (const Ref<ConfigurableJoint>& j : _CJ_Boss)
        if (j) j->gameObject().setTag("Enemy");
    resetLimbs();
    for (const Ref<ConfigurableJoint>& j : _CJ_Boss)
        if (j) setBothDrives(*j, EnemyTuning::kLimpLimbSpring);
    swapBodyMaterial(_GreyMan);
    playEffect(&GameManager::MoneyFX, pelvis);
    stopAllRoutines();
    if (_PelvisCJ) setBothDrives(*_PelvisCJ, EnemyTuning::kLimpPelvisSpring);
    SpringForce = EnemyTuning::kDeadSpring;
}

void EnemySC::_Dead(Vec3 _Vec) {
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
    if (_MimikNorm) _MimikNorm->setEnabled(false);
    if (_MimikNotGood) _MimikNotGood->setEnabled(false);
}

}  // namespace snap
