// A fan's shredding volume. An enemy part (standing or knocked out) that enters it kills its
// enemy, loses every rope bound to it, is untagged and stretched into a streak that stays put. The blades
// themselves are objects tagged "Ventil", which the game manager spins.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

struct VentSettings {
    float streakTime = 0.4f;
};

class VentMain : public Component {
  public:
    Vec3 streakScale{0.5f, 100, 0.5f};  // what a shredded part is stretched to
    VentSettings settings;

    static void reflect(Fields<VentMain>& f);
    void OnTriggerEnter(Collider& other) override;

  private:
    void cutRopes(Collider& part);
    void pinStreak(GameObject& part);
};

}  // namespace snap
