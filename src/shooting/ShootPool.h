// One rope slot of the web shooter's pool: the rope line, its two end anchors and balls, the
// spring between the ends and the two bodies it binds. Made once per level and reused; copied by
// value into each rope's routine, which then knows which spring it owns.
#pragma once

#include <array>

#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

namespace snap {

struct ShootPool {
    Ref<LineRenderer> _LR;                      // hidden while the slot holds no complete rope
    std::array<Ref<GameObject>, 2> _Spher;      // end anchors: invisible bodies fixed to what was struck
    std::array<Ref<GameObject>, 2> _SpherMesh;  // the visible balls that fly to the anchors
    Ref<SpringJoint> _Spring;                   // on one of the anchors; empty until bound
    Ref<Rigidbody> _RigidB1;                    // struck by the second end
    Ref<Rigidbody> _RigidB2;                    // struck by the first end
};

}  // namespace snap
