// A fan's shredding volume. An enemy part (standing or knocked out) that enters it kills its
// enemy, loses every rope bound to it, is untagged and flattened into a streak. The blades
// themselves are objects tagged "Ventil", which the game manager spins.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

namespace snap {

struct VentSettings {
    Vec3 streakScale{0.5f, 100, 0.5f};
    float streakTime = 0.4f;
};

class VentMain : public Component {
  public:
    VentSettings settings;

    static void reflect(Fields<VentMain>& f);
    void OnTriggerEnter(Collider& other) override;

  private:
    void cutRopes(Collider& part);
};

}  // namespace snap
