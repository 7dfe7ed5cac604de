// Link-time stand-ins for the tween engine calls the UI makes, so this branch links while the
// tween engine is still being written. Weak: the real definitions replace them untouched.
// Delete this file once Tween.cpp implements TweenManager.
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace snap {

__attribute__((weak)) void Tween::kill(bool) {}
__attribute__((weak)) bool Tween::active() const {
    return false;
}
__attribute__((weak)) Tween TweenManager::to(const Object*, std::function<float()>,
                                             std::function<void(float)>, float, float) {
    return {};
}
__attribute__((weak)) Tween TweenManager::to(const Object*, std::function<Color()>,
                                             std::function<void(Color)>, Color, float) {
    return {};
}
__attribute__((weak)) Tween TweenManager::value(const Object*, float, float, float,
                                                std::function<void(float)>) {
    return {};
}
__attribute__((weak)) Tween tweenPunchScale(Transform&, Vec3, float, int, float) {
    return {};
}

}  // namespace snap
