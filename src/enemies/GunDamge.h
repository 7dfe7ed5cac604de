// Body-part damage of a gunner: as EnemyDamag with a 3 s grace period, thresholds 6.8
// (ForceBrake 17 x 0.4) to knock out and 17 to kill, the hit effect on every counted
// collision, and no "Tutorial" rule.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class EnemyGun;

class GunDamge : public Component {
  public:
    Ref<EnemyGun> _EnemySC;  // found among the part's ancestors
    float ForceBrake = 17;
    Ref<GameObject> _parent;
    Ref<GunDamge> _Damag;
    double TimeMe = 0;

    static void reflect(Fields<GunDamge>& f);
    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace snap
