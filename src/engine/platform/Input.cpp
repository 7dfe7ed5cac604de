/*
 * Double-buffers input: pushes collect in the incoming lists, and beginFrame() swaps them in, so
 * an event is readable until the next beginFrame().
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace snap {

void Input::beginFrame(Engine&) {
    events_.swap(incoming_);
    incoming_.clear();
    keys_.swap(incomingKeys_);
    incomingKeys_.clear();
    // The last Down or Up decides held_: press and release within one frame leave it false, yet
    // tapThisFrame() still sees the press.
    for (const PointerEvent& e : events_) {
        position_ = e.position;
        if (e.phase == PointerEvent::Phase::Down) held_ = true;
        if (e.phase == PointerEvent::Phase::Up) held_ = false;
    }
}

bool Input::tapThisFrame(Vec2* where) const {
    for (const PointerEvent& e : events_)
        if (e.phase == PointerEvent::Phase::Down && !e.takenByUi) {
            if (where) *where = e.position;
            return true;
        }
    return false;
}

bool Input::keyPressedThisFrame(const std::string& keyName) const {
    return std::find(keys_.begin(), keys_.end(), keyName) != keys_.end();
}

}  // namespace snap
