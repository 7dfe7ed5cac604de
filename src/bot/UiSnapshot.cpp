/*
 * Answers the bot's hit-test and position queries from one stored layout, rebuilt when the clock's
 * frame count has changed.
 */
#include "bot/UiSnapshot.h"

#include "engine/scene/Engine.h"

namespace snap {

const std::vector<UiSystem::Element>& UiSnapshot::elements() {
    const int64_t frame = engine_.clock().frameCount();
    if (frame != frame_) {
        elements_ = ui_.layout(engine_);
        frame_ = frame;
    }
    return elements_;
}

GameObject* UiSnapshot::at(Vec2 pixel) {
    return ui_.hitTest(elements(), pixel);
}

std::optional<Vec2> UiSnapshot::centre(const GameObject& object) {
    Vec2 corners[4];
    if (!UiSystem::screenCorners(elements(), object, corners)) return std::nullopt;
    // Corners 0 and 2 are taken as diagonal opposites, so their midpoint is the centre.
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace snap
