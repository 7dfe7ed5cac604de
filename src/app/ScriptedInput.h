// Plays a --script file: a JSON list of timed inputs, each fed to the game on the first frame
// whose game time has reached its "t".
//   {"t": 1.5, "tap": [540, 900]}      press and release at screen pixels (origin top-left)
//   {"t": 2, "tap_object": "Head"}     tap where that object shows on screen
//   {"t": 2, "tap_object": "Enemy2/Head"}  the same, for the Head inside Enemy2
//   {"t": 3, "click": "ButtonShop"}    press the named UI element
//   {"t": 4, "key": "W"}               a key, by its SDL name
//   {"t": 4, "clock": "+25h"}          moves the wall clock by a signed amount of d, h, m or s
//   {"t": 4, "clock": "2027-01-01T09:00:00Z"}  pins the wall clock at a universal time
// tap_object names an object, or a path ending in its name: each earlier part of the path names
// one of its ancestors, outer ones first, not necessarily next to each other ("Enemy/Head" is the
// Head somewhere inside an enemy), and a part matches a name equal to it or equal to it followed
// by a number ("Enemy" matches "Enemy1", the level's numbered copies). Of the active objects that
// match, the first that shows on screen is tapped, those outside the player's own figure (the
// root tagged "Player") first, so "Head" taps an enemy's head while one shows; "Player/Head"
// names the player's own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Service.h"

namespace snap {

class Engine;
class GameObject;

struct ScriptStep {
    enum class Kind { Tap, TapObject, Click, Key, Clock };
    double time = 0;
    Kind kind = Kind::Tap;
    Vec2 point;
    std::string name;                 // object, UI element or key
    int64_t clockShift = 0;           // Clock: seconds to move by
    std::optional<int64_t> clockSet;  // Clock: the time to pin, when one is given
};

// Throws DataError naming the file, the entry and what was expected.
std::vector<ScriptStep> loadScript(const std::filesystem::path& file);
std::vector<ScriptStep> parseScript(const Json& json, const std::string& fileForMessages);
// The active objects a tap_object entry names (see above), in the order they are tried: in the
// active scene, then the persistent one, those outside the player's figure first.
std::vector<GameObject*> findScriptTargets(Engine& engine, std::string_view nameOrPath);

class ScriptedInput : public Service {
  public:
    explicit ScriptedInput(std::vector<ScriptStep> steps);
    // Where an object shows on screen, in pixels (set once a camera exists).
    std::function<std::optional<Vec2>(GameObject&)> projectToScreen;
    // Presses a UI element's button (set once the UI exists); false if it has none.
    std::function<bool(GameObject&)> clickElement;

    void beginFrame(Engine& engine) override;
    double lastTime() const { return steps_.empty() ? 0 : steps_.back().time; }

  private:
    void play(Engine& engine, const ScriptStep& step);
    std::vector<ScriptStep> steps_;
    size_t next_ = 0;
    std::vector<Vec2> releases_;  // taps pressed last frame, released this frame
};

}  // namespace snap
