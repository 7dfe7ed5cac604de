// The --stats overlay: frame time, draw calls, triangles and bodies awake, in a corner.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class UiText;

class StatsOverlay : public Component {
  public:
    static void reflect(Fields<StatsOverlay>&) {}
    // A canvas with the overlay's text, in the persistent scene.
    static void create(Engine& engine);
    void LateUpdate() override;

  private:
    Ref<UiText> text_;
    float smoothedMs_ = 0;
};

}  // namespace snap
