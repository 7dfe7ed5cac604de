// A push-back volume: the player's body entering it is knocked back toward -z.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct ForceBackSettings {
    Vec3 impulse{0, 0, -2};
};

class ForceBack : public Component {
  public:
    ForceBackSettings settings;

    static void reflect(Fields<ForceBack>& f);
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace snap
