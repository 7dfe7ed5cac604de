// The UI as laid out in the current frame, for the bot's tap-point queries: however many points
// and buttons the bot asks about in a frame, the canvases are laid out once. The bot only reads
// the scene and queues taps (delivered in a later frame), so the layout holds for the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiSystem.h"

namespace snap {

class Engine;
class GameObject;

class UiSnapshot {
  public:
    UiSnapshot(Engine& engine, UiSystem& ui) : engine_(engine), ui_(ui) {}
    // The topmost UI element that takes a tap at this pixel, or null.
    GameObject* at(Vec2 pixel);
    // Where an element's rect centre shows on screen, if it is laid out.
    std::optional<Vec2> centre(const GameObject& object);

  private:
    const std::vector<UiSystem::Element>& elements();

    Engine& engine_;
    UiSystem& ui_;
    int64_t frame_ = -1;
    std::vector<UiSystem::Element> elements_;
};

}  // namespace snap
