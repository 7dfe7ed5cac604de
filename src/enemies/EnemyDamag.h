// Body-part damage of a ragdoll enemy: a collision of this part at 8.5 or more (ForceBrake
// 17 x 0.5) knocks the enemy out, at 34 or more (x 2) also kills it and this component goes.
// The first 0.7 s after creation, the shot ball and slower contacts never count. The smash
// effect plays once per enemy; a body named "Tutorial" knocks out on any contact.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class EnemySC;

class EnemyDamag : public Component {
  public:
    Ref<EnemySC> _EnemySC;  // found among the part's ancestors
    float ForceBrake = 17;
    Ref<GameObject> _parent;  // the part's own object
    Ref<EnemyDamag> _Damag;
    double TimeMe = 0;  // game time at creation

    static void reflect(Fields<EnemyDamag>& f);
    void Awake() override;
    void OnCollisionEnter(const Collision& c) override;
};

}  // namespace snap
