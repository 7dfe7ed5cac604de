// Placeholder until the tween engine lands: keeps the engine linkable.
#include "platform/Tween.h"

namespace snap {
struct TweenState {};
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::update(float, float) {}
void TweenManager::killAll() {}
}  // namespace snap
