// Pointer presses (mouse and touch as one stream, screen pixels, origin top-left) and keys.
// The window feeds real devices; headless scripts feed the same calls. Events queued during a
// frame are visible to that frame's components (pressedThisFrame) and to the UI, which takes
// presses that land on a tap-catching element before game code sees them.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Service.h"

namespace snap {

struct PointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    Vec2 position;      // screen pixels, origin top-left
    int pointerId = 0;  // 0 for the mouse, finger index for touch
    bool takenByUi = false;
};

class Input : public Service {
  public:
    // Feeding (window, scripts).
    void pushPointer(PointerEvent e) { incoming_.push_back(e); }
    void pushKey(const std::string& keyName) { incomingKeys_.push_back(keyName); }

    // This frame's pointer events, in order; UI marks the ones it took.
    std::vector<PointerEvent>& pointerEvents() { return events_; }
    const std::vector<PointerEvent>& pointerEvents() const { return events_; }
    // A press that no UI element took, this frame (the game's tap surface reads it).
    bool tapThisFrame(Vec2* where = nullptr) const;
    // Key names as SDL names them ("W", "R", "Space", "Escape").
    bool keyPressedThisFrame(const std::string& keyName) const;
    // Where the pointer is, if it is down.
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }

    void beginFrame(Engine&) override;

  private:
    std::vector<PointerEvent> incoming_, events_;
    std::vector<std::string> incomingKeys_, keys_;
    bool held_ = false;
    Vec2 position_;
};

}  // namespace snap
