// Camera component: a perspective view from its object's transform (looking along +Z), with
// the sky gradient drawn behind everything and distance fog toward the horizon colour.
// Screen points are pixels of the rendered picture, origin top-left, y down, the same space
// as pointer events and the UI; rays and projections use exactly the matrices the renderer
// draws with. Not here: drawing (Renderer).
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 300;
    Color skyTop = Color::hex(0x3f9cf0);
    Color skyHorizon = Color::hex(0xd8eeff);
    bool fog = true;
    float fogStart = 40;  // metres from the camera
    float fogEnd = 160;

    static void reflect(Fields<Camera>& f);

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    // Size of the picture the renderer last drew (or the engine's configured screen size).
    static Vec2 screenSize();
    static void setScreenSize(Vec2 size);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjection(Vec2 screen) const;

    // From the near plane through a screen pixel position.
    Ray screenPointToRay(Vec2 pixels, Vec2 screen) const;
    Ray screenPointToRay(Vec2 pixels) const { return screenPointToRay(pixels, screenSize()); }
    // x, y: pixels (origin top-left); z: distance in front of the camera along its forward.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const { return worldToScreenPoint(world, screenSize()); }

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace snap
