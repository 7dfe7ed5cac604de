/*
 * Runs a jointed boss from its setup to its defeat. Start() gathers the bodies, joints and limb
 * animators that later steps work on, and StartMoveToPlayer() shows the bar, starts the limbs and
 * makes chosen joints breakable. Each hit enters through DamageBoss(), whose tween moves the bar
 * and then has the health checked. That check and a fall off the course both lead to _Dead(), and
 * from there through DollarSpawn() to fallApart() and the delayed finish.
 */
#include "enemies/Boss_SC.h"

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/PlayerSo.h"
#include "enemies/CopyAnimation.h"
#include "enemies/EnemyRig.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialTween.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "finish/FinishSC.h"

namespace snap {

SNAP_COMPONENT(Boss_SC)

void Boss_SC::reflect(Fields<Boss_SC>& f) {
    EnemyCore::reflect(f);
    f.add("_LegArmHeadBoss", &Boss_SC::_LegArmHeadBoss)
        .add("_TransPoint", &Boss_SC::_TransPoint)
        .add("_BossMR", &Boss_SC::_BossMR)
        .add("_ColorBoss", &Boss_SC::_ColorBoss)
        .add("_BarLoad", &Boss_SC::_BarLoad)
        .add("_BarFill", &Boss_SC::_BarFill)
        .add("BarGO", &Boss_SC::BarGO)
        .add("_canvas", &Boss_SC::_canvas)
        .add("_BossHealth", &Boss_SC::_BossHealth);
}

void Boss_SC::Awake() {
    Dollars = parkDollars(_DollarPrefab, _maxMoney, Boss_SCSettings::kDollarPark);
    if (BarGO) BarGO->transform().setLocalScale(Vec3::zero());
}

void Boss_SC::Start() {
    startRoutine(startSequence());
}

Routine Boss_SC::startSequence() {
    _TransArray = refsInChildren<Rigidbody>(gameObject());
    _CJ_Boss = refsInChildren<ConfigurableJoint>(gameObject());
    co_await waitSeconds(EnemyTuning::kGatherWait);
    // Started before _CopyAnim is filled, which works because _StateCheck() begins with a wait of
    // its own before it resets the limbs.
    startRoutine(_StateCheck());
    _CopyAnim = refsInChildren<CopyAnimation>(gameObject());
    resetLimbs(_CopyAnim);
    startRoutine(CanvasFill());
    if (BarGO) BarGO->transform().setLocalScale(Vec3::zero());
}

Routine Boss_SC::_StateCheck() {
    co_await waitSeconds(EnemyTuning::kBalanceStartWait);
    resetLimbs(_CopyAnim);
}

Routine Boss_SC::CanvasFill() {
    // The loop has no exit of its own; DollarSpawn() ends it by stopping the boss's routines.
    for (;;) {
        if (_canvas) {
            Transform& t = _canvas->transform();
            // Over the pelvis as it is drawn, so the bar keeps with the boss between physics steps.
            Vec3 pelvis = _TransPelvis ? _TransPelvis->transform().drawnPosition() : pelvisPosition(*this);
            t.setPosition(pelvis + Boss_SCSettings::kBarAbove);
            // The bar's meshes are flat: turned with the camera, the fill always shows in front.
            if (const Camera* cam = Camera::main()) t.setRotation(cam->transform().rotation());
        }
        // Flung off the course, the boss can no longer be struck: it falls as if beaten, so
        // its level still ends.
        if (belowCourse(*this)) _Dead(pelvisPosition(*this));
        co_await nextFrame();
    }
}

void Boss_SC::FixedUpdate() {
    const float most = Boss_SCSettings::kMostSpeed;
    for (const Ref<Rigidbody>& ref : _TransArray) {
        Rigidbody* b = ref.get();
        if (!b || b->isKinematic()) continue;
        Vec3 v = b->velocity();
        // Caps each free body without turning it: at twice the limit it keeps its direction at
        // half the speed. Comparing squares saves a root for bodies below the limit, and a body at
        // rest never gets normalized.
        if (v.lengthSquared() > most * most) b->setVelocity(v.normalized() * most);
    }
}

void Boss_SC::StartMoveToPlayer() {
    if (_BoolCor) return;
    startRoutine(MoverEnemy());
}

Routine Boss_SC::MoverEnemy() {
    if (BarGO) tweenScale(BarGO->transform(), Vec3::one(), Boss_SCSettings::kBarShowTime).ease(Ease::OutBack);
    activate(gameObject());
    Random& rng = engine().random();
    co_await waitSeconds(rng.range(0.0f, EnemyTuning::kRunDelayMax));
    startLimbs(_CopyAnim);
    co_await waitSeconds(rng.range(Boss_SCSettings::kActivateWaitMin, Boss_SCSettings::kActivateWaitMax));
    // The break limits go on only after the limbs have started and a second random wait has
    // passed, so the start itself is not held against them.
    for (const Ref<ConfigurableJoint>& j : _LegArmHeadBoss)
        if (j) {
            j->setBreakForce(Boss_SCSettings::kLimbBreak);
            j->setBreakTorque(Boss_SCSettings::kLimbBreak);
        }
    if (_TransPoint) {
        _TransPoint->setBreakForce(Boss_SCSettings::kPointBreak);
        _TransPoint->setBreakTorque(Boss_SCSettings::kPointBreak);
    }
    co_await runAtTarget(false);
}

// Serves two kinds of bar, an image with a fill amount and an object scaled along x; either may be
// absent.
void Boss_SC::setBarFill(float fill) {
    if (_BarLoad) _BarLoad->fillAmount = fill;
    if (_BarFill) {
        Transform& t = _BarFill->transform();
        Vec3 s = t.localScale();
        // The health tween's back easing swings past its end values, so the fill can dip below 0;
        // a negative scale would mirror the bar.
        t.setLocalScale({std::max(fill, 0.0f), s.y, s.z});
    }
}

void Boss_SC::DamageBoss() {
    TweenManager& tweens = engine().tweens();
    // The image's object if there is one, else the fill object, else the boss. The kill and the
    // new tween must use the same owner, so that a quick second hit replaces the running animation
    // and two tweens don't pull at one bar.
    const Object* barOwner = _BarLoad   ? static_cast<const Object*>(&_BarLoad->gameObject())
                             : _BarFill ? static_cast<const Object*>(_BarFill.get())
                                        : this;
    tweens.killTweens(barOwner);
    Ref<Boss_SC> self = this;
    tweens
        .value(barOwner, _BossHealth, _BossHealth - Boss_SCSettings::kHitDamage,
               Boss_SCSettings::kHealthTweenTime,
               [self](float v) {
                   if (self) self->setBarFill(v / Boss_SCSettings::kFullHealth);
               })
        .ease(Ease::InOutBack)
        .onComplete([self] {
            if (self) self->healthTweenDone();
        });
    // Lowered at once, but after the tween has taken its start and end. If a hit cost 10, health
    // 30 would animate from 30 to 20 while the field already reads 20, so a second hit starts from
    // 20.
    _BossHealth -= Boss_SCSettings::kHitDamage;
}

void Boss_SC::healthTweenDone() {
    // Defeat is decided here, when the bar's animation completes, and not at the hit; the field
    // then includes hits taken in the meantime.
    if (_BossHealth >= Boss_SCSettings::kDefeatedBelow) return;
    for (Rigidbody* b : gameObject().getComponentsInChildren<Rigidbody>())
        b->setMass(Boss_SCSettings::kDefeatedMass);
    if (BarGO) tweenScale(BarGO->transform(), Vec3::zero(), Boss_SCSettings::kBarHideTime).ease(Ease::InBack);
    _Dead(pelvisPosition(*this));
}

void Boss_SC::_Dead(Vec3 _Vec) {
    // Both the health check and CanvasFill() can call this, the latter on each frame below the
    // course, so beginDeath() decides whether the death goes ahead.
    if (!beginDeath(*this, _Vec, &PlayerSo::_MissBoss)) return;
    if (!_BoolDoolarWas) DollarSpawn();
    endDeath();
}

// The defeat: no multi-kill; the boss falls apart and the level's finish follows.
void Boss_SC::DollarSpawn() {
    if (!beginKnockOut(*this, false)) return;
    fallApart();
    playEffect(&GameManager::TNTFX, pelvisPosition(*this));
    engine().tweens().delayedCall(this, Boss_SCSettings::kFinishDelay, [] { callFinish(); });
    // Ends the run and the bar's loop. The finish was queued with the tween manager, not as a
    // routine of the boss, so it is not among what stops here.
    stopAllRoutines();
    setPelvisSpring(EnemyTuning::kLimpPelvisSpring);
}

// Uses no member of the boss, so the delayed call needs no reference to it; without a FinishSC it
// does nothing.
void Boss_SC::callFinish() {
    if (FinishSC* finish = FinishSC::instance.get()) finish->_FinishGO();
}

void Boss_SC::fallApart() {
    Level_progress* bar = Level_progress::instance.get();
    if (bar && bar->_BossDefeat)
        tweenScale(bar->_BossDefeat->transform(), Vec3::one(), Boss_SCSettings::kBannerTime)
            .ease(Ease::OutBack);
    for (const Ref<ConfigurableJoint>& j : _CJ_Boss)
        if (j) {
            // With both limits at zero, the slightest load parts the joint, so the body comes
            // apart under its own motion.
            j->setBreakForce(0);
            j->setBreakTorque(0);
        }
    for (const Ref<MeshRenderer>& r : _BossMR)
        if (r) tweenColor(*r, _ColorBoss, Boss_SCSettings::kTintTime).ease(Ease::OutCirc);
    // The delayed call gets its own copy of the list and never touches the boss; each Ref is
    // tested again, since a body may be gone by then.
    std::vector<Ref<Rigidbody>> bodies = _TransArray;
    engine().tweens().delayedCall(this, Boss_SCSettings::kRetagDelay, [bodies] {
        for (const Ref<Rigidbody>& b : bodies)
            if (b) b->gameObject().setTag("Enemy");
    });
}

}  // namespace snap
