/*
 * Builds view and projection matrices from the transform and the camera's fields, and uses their
 * product to convert between screen pixels and world space. Cameras enter a shared registry when
 * enabled, and main() picks from it. The screen size is a single value shared by all cameras.
 */
#include "engine/render/Camera.h"

#include "engine/render/internal/RenderRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

SNAP_COMPONENT(Camera)

namespace {
Vec2 gScreenSize{0, 0};
constexpr float kMinFov = 1, kMaxFov = 179;
}  // namespace

void Camera::reflect(Fields<Camera>& f) {
    f.add("fieldOfView", &Camera::fieldOfView, kMinFov, kMaxFov)
        .add("nearClip", &Camera::nearClip, 0.001f, 1000.0f)
        .add("farClip", &Camera::farClip, 0.01f, 100000.0f)
        .add("skyTop", &Camera::skyTop)
        .add("skyHorizon", &Camera::skyHorizon)
        .add("fog", &Camera::fog)
        .add("fogStart", &Camera::fogStart)
        .add("fogEnd", &Camera::fogEnd);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderRegistry<Camera>::items()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::screenSize() {
    // Until both sides are set above zero, the engine's configured size is used, or 1080 by 1920
    // without an engine.
    if (gScreenSize.x > 0 && gScreenSize.y > 0) return gScreenSize;
    if (Engine::exists()) {
        const EngineConfig& c = Engine::current().config();
        return {static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)};
    }
    return {1080, 1920};
}

void Camera::setScreenSize(Vec2 size) {
    gScreenSize = size;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return Mat4::view(t.position(), t.rotation());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Clamped here too, because code can assign the public field directly.
    return Mat4::perspective(std::clamp(fieldOfView, kMinFov, kMaxFov), aspect, nearClip, farClip);
}

Mat4 Camera::viewProjection(Vec2 screen) const {
    float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    return projectionMatrix(aspect) * viewMatrix();
}

Ray Camera::screenPointToRay(Vec2 px, Vec2 screen) const {
    Mat4 inv = viewProjection(screen).inverse();
    // Maps pixels to -1..1 and flips y, which points up in clip space. On a 1080 by 1920 screen,
    // pixel (270, 480) becomes (-0.5, 0.5). Both sides of screen must be nonzero.
    float nx = 2 * px.x / screen.x - 1;
    float ny = 1 - 2 * px.y / screen.y;
    Vec3 nearPoint = inv.transformPoint({nx, ny, -1});
    Vec3 farPoint = inv.transformPoint({nx, ny, 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    Vec4 clip = viewProjection(screen) * Vec4(world, 1);
    // Keeps the division finite for points level with the camera, where w is near zero. Check that
    // the returned z is positive before using x and y, since points behind the camera also get
    // pixel positions.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    float nx = clip.x / w, ny = clip.y / w;
    float depth = dot(world - transform().position(), transform().forward());
    return {(nx + 1) * 0.5f * screen.x, (1 - ny) * 0.5f * screen.y, depth};
}

void Camera::OnEnable() {
    RenderRegistry<Camera>::add(this);
}
void Camera::OnDisable() {
    RenderRegistry<Camera>::remove(this);
}
// Removes the pointer again in case the camera is destroyed while still enabled.
Camera::~Camera() {
    RenderRegistry<Camera>::remove(this);
}

}  // namespace snap
