/*
 * Drives one limb's joint from a reference limb found by name at Start. StartCor and ResetCur
 * switch between copying and resting, and copyLoop does the work for both sides. The joint is only
 * given a target rotation, so physics still decides how closely the limb follows.
 */
#include "enemies/CopyAnimation.h"

#include "engine/base/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(CopyAnimation)

namespace {

const char* referenceName(MyEnum type) {
    return type == MyEnum::_LegType ? "Leg_Anim" : "Arm_Anim";
}

}  // namespace

void CopyAnimation::reflect(Fields<CopyAnimation>& f) {
    f.add("_Type", &CopyAnimation::_Type)
        .add("_BoolMirror", &CopyAnimation::_BoolMirror)
        .add("_Leg", &CopyAnimation::_Leg);
}

void CopyAnimation::Start() {
    _cj = getComponent<ConfigurableJoint>();
    const char* name = referenceName(_Type);
    _targetLimb = engine().find(name);
    // Once per run: a course without the reference limbs would otherwise warn for every limb.
    static bool warned = false;
    if (!_targetLimb && !warned) {
        warned = true;
        log::warning(std::string("CopyAnimation on '") + gameObject().path() + "': the level has no '" +
                     name + "' reference limb; limbs keep their pose");
    }
    StartCor();
}

void CopyAnimation::StartCor() {
    // The old loop is stopped first, or two loops would write to the same joint.
    copying_.stop();
    copying_ = startRoutine(_BoolMirror ? RotatePartMirror() : RotatePart());
}

void CopyAnimation::ResetCur() {
    ConfigurableJoint* cj = _cj.get();
    if (!cj) return;
    cj->setTargetRotation(Quat::identity());
    // Without this, a running loop would overwrite the rest pose at its next pass.
    stopAllRoutines();
    // _Leg decides only the rest pose, while _Type picks the reference limb; a leg needs both set.
    if (!_Leg)
        cj->setTargetRotation(_BoolMirror ? CopyAnimationSettings::kArmRestMirror
                                          : CopyAnimationSettings::kArmRest);
}

Routine CopyAnimation::RotatePart() {
    co_await copyLoop(false);
}

Routine CopyAnimation::RotatePartMirror() {
    co_await copyLoop(true);
}

Routine CopyAnimation::copyLoop(bool mirror) {
    // The loop ends by itself once the joint is gone. With no reference limb it keeps waiting and
    // leaves the target rotation untouched.
    while (ConfigurableJoint* cj = _cj.get()) {
        if (GameObject* limb = _targetLimb.get()) {
            Quat q = limb->transform().localRotation();
            // The inverse turns the other way by the same angle: 30 degrees about an axis becomes
            // -30.
            cj->setTargetRotation(mirror ? q.inverse() : q);
        }
        co_await waitSeconds(engine().random().range(CopyAnimationSettings::kCopyWaitMin,
                                                     CopyAnimationSettings::kCopyWaitMax));
    }
}

}  // namespace snap
