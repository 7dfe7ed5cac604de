/*
 * Carries one ragdoll enemy from set-up through its run to knock-out and death. Awake gives it a
 * weapon and parks its dollars; Start launches a routine that gathers joints, renderers and limb
 * copiers and, for some enemies, starts the balance loop. _Dead is also reached from Update when
 * the body drops below the course. Death goes through DollarSpawn if no knock-out came first, and
 * DollarSpawn stops the component's routines, so neither the run nor the balance loop outlives it.
 */
#include "enemies/EnemySC.h"

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/PlayerSo.h"
#include "enemies/CopyAnimation.h"
#include "enemies/EnemyRig.h"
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
    EnemyCore::reflect(f);
    f.add("_PrefabWeapon", &EnemySC::_PrefabWeapon)
        .add("_TransPlaceWeapon", &EnemySC::_TransPlaceWeapon)
        .add("_MimikDead", &EnemySC::_MimikDead)
        .add("_DistantRay", &EnemySC::_DistantRay)
        .add("_Layer", &EnemySC::_Layer)
        .add("_Boss", &EnemySC::_Boss)
        .add("_DeadMat", &EnemySC::_DeadMat)
        .add("_GreyMan", &EnemySC::_GreyMan)
        .add("_SMR", &EnemySC::_SMR);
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
    // Hand and weapon are drawn independently, each index from 0 to size - 1: three weapons give
    // 0, 1 or 2. An empty list would leave nothing to index, hence the return above.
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
    _CJ_Boss = refsInChildren<ConfigurableJoint>(gameObject());
    if (_SMR.empty()) _SMR = jointedRenderers(gameObject());
}

bool EnemySC::onBonusLevel() const {
    GameManager* gm = gameManager();
    // The manager's own bar wins over the static instance; with neither, the level counts as
    // ordinary.
    Level_progress* bar = gm && gm->_LevelProg ? gm->_LevelProg.get() : Level_progress::instance.get();
    return bar && bar->_BonusActive;
}

void EnemySC::Update() {
    if (!_DeadBool && belowCourse(*this)) _Dead(pelvisPosition(*this));
}

Routine EnemySC::startSequence() {
    gatherRig();
    co_await waitSeconds(EnemyTuning::kGatherWait);
    // The balance loop may start before _CopyAnim is filled because it waits a full second before
    // touching the copiers. Its first footing test comes about 1.3 s after Start: 0.2 + 1 + 0.1.
    if (_Boss || onBonusLevel()) startRoutine(_StateCheck());
    _CopyAnim = refsInChildren<CopyAnimation>(gameObject());
    resetLimbs(_CopyAnim);
}

Routine EnemySC::_StateCheck() {
    co_await waitSeconds(EnemyTuning::kBalanceStartWait);
    resetLimbs(_CopyAnim);
    for (;;) {
        co_await waitSeconds(EnemyTuning::kBalanceInterval);
        _State();
    }
}

void EnemySC::_State() {
    if (checkFooting(_DistantRay, _Layer, _ray) == Footing::LostGround) DollarSpawn();
}

void EnemySC::StartMoveToPlayer() {
    if (_BoolCor) return;
    startRoutine(MoverEnemy());
}

Routine EnemySC::MoverEnemy() {
    activate(gameObject());
    co_await waitSeconds(engine().random().range(0.0f, EnemyTuning::kRunDelayMax));
    startLimbs(_CopyAnim);
    co_await runAtTarget();
}

void EnemySC::DollarSpawn() {
    if (!beginKnockOut(*this, true, _Layer)) return;
    showFaces(false, true);
    if (_MimikDead) _MimikDead->setEnabled(false);
    // Hostage_SC::Check counts colliders tagged "Energy", so parts retagged here no longer hold a
    // hostage back.
    for (const Ref<ConfigurableJoint>& j : _CJ_Boss)
        if (j) j->gameObject().setTag("Enemy");
    resetLimbs(_CopyAnim);
    for (const Ref<ConfigurableJoint>& j : _CJ_Boss)
        if (j) setBothDrives(*j, EnemyTuning::kLimpLimbSpring);
    swapMaterial(_SMR, _GreyMan);
    playEffect(&GameManager::MoneyFX, pelvisPosition(*this));
    stopAllRoutines();
    // Set after the loop over all joints, which would otherwise put a pelvis listed in _CJ_Boss
    // back to spring 2 instead of 0.01.
    setPelvisSpring(EnemyTuning::kLimpPelvisSpring);
}

void EnemySC::_Dead(Vec3 _Vec) {
    if (!beginDeath(*this, _Vec, &PlayerSo::_MissKnock)) return;
    // The knock-out must come before the material swap below: DollarSpawn paints the body with
    // _GreyMan and would cover _DeadMat.
    if (!_BoolDoolarWas) DollarSpawn();
    swapMaterial(_SMR, _DeadMat);
    endDeath();
}

}  // namespace snap
