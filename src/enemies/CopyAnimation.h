// A limb that copies a shared reference limb: every 0.05 to 0.1 s its joint's target rotation
// becomes the local rotation of "Arm_Anim" or "Leg_Anim" (inverted for the limb on the other
// side), so a whole crowd walks on one animation. Reset stops copying and takes the rest pose:
// arms bent about the joint's z axis, legs straight.
#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class Transform;

enum class MyEnum { _ArmType = 0, _LegType = 1 };

struct CopyAnimationSettings {
    static constexpr float kCopyWaitMin = 0.05f, kCopyWaitMax = 0.1f;
    // Unnormalised on purpose: about 61.9 and -59.4 degrees about z once normalised.
    static constexpr Quat kArmRest{0, 0, 0.6f, 1};
    static constexpr Quat kArmRestMirror{0, 0, -0.57f, 1};
};

class CopyAnimation : public Component {
  public:
    MyEnum _Type = MyEnum::_ArmType;
    Ref<GameObject> _targetLimb;  // run time: the reference limb
    Ref<ConfigurableJoint> _cj;   // run time
    bool _BoolMirror = false;
    bool _Leg = false;

    static void reflect(Fields<CopyAnimation>& f);
    void Start() override;

    void StartCor();
    void ResetCur();

  private:
    RoutineHandle copying_;  // one copy loop at a time, however often StartCor is called
    Routine RotatePart();
    Routine RotatePartMirror();
    Routine copyLoop(bool mirror);
};

}  // namespace snap

SNAP_ENUM(snap::MyEnum, {"_ArmType", snap::MyEnum::_ArmType}, {"_LegType", snap::MyEnum::_LegType})
