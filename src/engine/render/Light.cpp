/*
 * Holds a light's colour, ambient and shadow settings, and lists enabled lights in a shared
 * registry whose front entry serves as the main light.
 */
#include "engine/render/Light.h"

#include "engine/render/internal/RenderRegistry.h"
#include "engine/scene/GameObject.h"

namespace snap {

SNAP_COMPONENT(Light)

void Light::reflect(Fields<Light>& f) {
    f.add("color", &Light::color)
        .add("intensity", &Light::intensity, 0.0f, 10.0f)
        .add("ambientSky", &Light::ambientSky)
        .add("ambientGround", &Light::ambientGround)
        .add("shadows", &Light::shadows)
        .add("shadowStrength", &Light::shadowStrength, 0.0f, 1.0f)
        .add("shadowDistance", &Light::shadowDistance, 1.0f, 1000.0f)
        .add("shadowMapSize", &Light::shadowMapSize, 256, 8192)
        .add("shadowBias", &Light::shadowBias, 0.0f, 0.1f)
        .add("shadowSoftness", &Light::shadowSoftness, 0.0f, 4.0f);
}

// Null when no light is enabled, so callers must check. Further lights are ignored here while the
// front one stays registered.
Light* Light::main() {
    auto& all = RenderRegistry<Light>::items();
    return all.empty() ? nullptr : all.front();
}

Vec3 Light::direction() const {
    return transform().forward().normalized();
}

void Light::OnEnable() {
    RenderRegistry<Light>::add(this);
}
void Light::OnDisable() {
    RenderRegistry<Light>::remove(this);
}
// Keeps the registry from holding a dangling pointer if OnDisable() did not run first.
Light::~Light() {
    RenderRegistry<Light>::remove(this);
}

}  // namespace snap
