#include "core/LevelLook.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace snap {

SNAP_COMPONENT(LevelLook)

void LevelLook::reflect(Fields<LevelLook>& f) {
    f.add("skyTop", &LevelLook::skyTop)
        .add("skyHorizon", &LevelLook::skyHorizon)
        .add("sunColor", &LevelLook::sunColor)
        .add("ambientSky", &LevelLook::ambientSky)
        .add("ambientGround", &LevelLook::ambientGround);
}

namespace {

void apply(Color& target, Color value) {
    if (value.a > 0) target = value;
}

}  // namespace

// On the first frame rather than at creation: the level is built while the scene loads, before
// its camera and light are guaranteed to be enabled.
void LevelLook::Start() {
    if (Camera* camera = Camera::main()) {
        apply(camera->skyTop, skyTop);
        apply(camera->skyHorizon, skyHorizon);
    }
    if (Light* sun = Light::main()) {
        apply(sun->color, sunColor);
        apply(sun->ambientSky, ambientSky);
        apply(sun->ambientGround, ambientGround);
    }
}

}  // namespace snap
