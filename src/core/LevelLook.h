// A course's sky and light: placed in a level template, it sets the game camera's sky gradient
// (the fog fades toward the horizon colour) and the sun's colour and ambient light when the level
// starts, so a night course or a toxic lab does not sit under the meadow's blue sky. A colour
// left out (fully transparent, the default) keeps the scene's own.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class LevelLook : public Component {
  public:
    static constexpr Color kKeep{0, 0, 0, 0};

    Color skyTop = kKeep;
    Color skyHorizon = kKeep;
    Color sunColor = kKeep;
    Color ambientSky = kKeep;
    Color ambientGround = kKeep;

    static void reflect(Fields<LevelLook>& f);
    void Start() override;
};

}  // namespace snap
