// Keeps the camera's mount at a fixed offset from the player's body, moving smoothly on every
// drawn frame: physics moves the body in 0.02 s steps, so a mount parented to it would jump by
// whole steps on a 60 Hz screen. The mount carries the body's pose forward by its velocity over
// the game time since the last step. The camera itself hangs under the mount, where the walk's
// bob drives its local pose.
#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class CameraFollow : public Component {
  public:
    Ref<Rigidbody> _Target;
    Vec3 _Offset;  // world offset of the mount from the body's object

    static void reflect(Fields<CameraFollow>& f);
    void LateUpdate() override;

    // Where the mount stands for a body at `position` moving at `velocity`, `ahead` seconds
    // after the body's last physics step.
    static Vec3 mountPosition(Vec3 position, Vec3 velocity, double ahead, Vec3 offset);
};

}  // namespace snap
