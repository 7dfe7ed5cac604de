// One rope slot of the web shooter's pool: the rope line, its two end anchors and balls, the
// spring between the ends and the two bodies it binds. Made once per level and reused.
#pragma once

#include <array>

#include "platform/GameObject.h"
#include "platform/Joint.h"
#include "platform/LineRenderer.h"
#include "platform/Rigidbody.h"

namespace snap {

struct ShootPool {
    Ref<LineRenderer> _LR;
    std::array<Ref<GameObject>, 2> _Spher;  // end anchors
    std::array<Ref<GameObject>, 2> _Ball;
    Ref<SpringJoint> _Spring;
    Ref<Rigidbody> _RigidB1;
    Ref<Rigidbody> _RigidB2;
};

}  // namespace snap
