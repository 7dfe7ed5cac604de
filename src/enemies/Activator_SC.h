// A switch volume. Whatever tagged "Activator" enters it (a ball, a weight, a thrown body)
// throws the switch once and is untagged so it cannot throw another: bridges and vertical
// pieces are released (untagged) after a moment, floors drop their first two bodies, force
// pieces are fired along their forward. Rods and walls only play the switch's sound.
#pragma once

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

enum class _TypeActiver { _Rod = 0, _Bridge = 1, _Wall = 2, _Vert = 3, _Flor = 4, _Force = 5 };

struct ActivatorSettings {
    float bridgeDelay = 1;
    float vertDelay = 0.3f;
    int floorBodies = 2;  // a floor drops this many bodies of _RB
};

class Activator_SC : public Component {
  public:
    _TypeActiver _Type = _TypeActiver::_Rod;
    Ref<GameObject> _GO;
    std::vector<Ref<Rigidbody>> _RB;
    Ref<GameObject> _Tutorial;
    float _force = 100;
    ActivatorSettings settings;

    static void reflect(Fields<Activator_SC>& f);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void act();
    Routine Release(float delay);
};

}  // namespace snap

SNAP_ENUM(snap::_TypeActiver, {"_Rod", snap::_TypeActiver::_Rod}, {"_Bridge", snap::_TypeActiver::_Bridge},
          {"_Wall", snap::_TypeActiver::_Wall}, {"_Vert", snap::_TypeActiver::_Vert},
          {"_Flor", snap::_TypeActiver::_Flor}, {"_Force", snap::_TypeActiver::_Force})
