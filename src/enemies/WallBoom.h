// A breakable wall of kinematic fragments. The web ball breaks it (Boom, from the shooter, which
// retags the struck fragment first so one wall breaks once): 0.3 s later every fragment drops to
// the default layer, takes _Tag so it never hurts an enemy, and is blasted away from _Trans;
// with _ScalePies the fragments then shrink away.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct WallBoomSettings {
    float burstDelay = 0.3f;
    float upwardsModifier = 1;
    float shrinkDelayMin = 0.6f, shrinkDelayMax = 1;
    float shrinkScale = 0.02f, shrinkTime = 1.2f;
};

class WallBoom : public Component {
  public:
    std::vector<Ref<Rigidbody>> _Rbs;
    Ref<GameObject> _Trans;  // blast centre; the wall itself when unset
    float radius = 13;
    float power = 50;
    bool _ScalePies = false;
    Ref<GameObject> _Tutorial;
    std::string _Tag = "BallWeb";
    WallBoomSettings settings;

    static void reflect(Fields<WallBoom>& f);
    void Start() override;

    void Boom();

  private:
    Routine Burst();
};

}  // namespace snap
