// Directional light component: the sun over the course. It shines along its object's +Z,
// casts one shadow map over the part of the course in front of the camera (soft edges by
// percentage-closer filtering), and carries the ambient light (sky above, ground below).
// Only the first enabled light is used. Not here: drawing (Renderer).
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class Light : public Component {
  public:
    Color color = Color::hex(0xfff4e0);
    float intensity = 0.5f;
    Color ambientSky = Color::hex(0xb0b8c8);
    Color ambientGround = Color::hex(0x8a847c);
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: ambient only
    float shadowDistance = 45;     // metres in front of the camera that receive shadows
    int shadowMapSize = 2048;
    float shadowBias = 0.0015f;   // depth, in the light's 0..1 range
    float shadowSoftness = 1.0f;  // filter radius in shadow-map texels

    static void reflect(Fields<Light>& f);
    static Light* main();
    Vec3 direction() const;  // where the light travels, unit length

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

}  // namespace snap
