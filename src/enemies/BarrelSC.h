// An explosive barrel. Only the web sets it off (Boom, from the shooter): it blackens and
// swells for 0.6 s, then blasts everything near away (dollars too, but no enemy dies of the blast
// itself) and vanishes. Its invisible collider stays as a standing enemy for 2 s, so a stop
// waits for what the blast threw, then goes.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct BarrelSettings {
    float lingerSeconds = 2;  // the spent collider counts as "Energy" this long
};

class BarrelSC : public Component {
  public:
    // Taken from its own object on the first frame.
    Ref<MeshRenderer> _MR;
    Ref<MeshCollider> _MC;
    Transform* _Trans = nullptr;
    Ref<Rigidbody> _Rb;

    float radius = 5;
    float power = 1;
    bool _Activer = false;
    BarrelSettings settings;

    static void reflect(Fields<BarrelSC>& f);
    void Start() override;

    void Boom();

  private:
    void Explode();
    Routine Linger();
};

}  // namespace snap
