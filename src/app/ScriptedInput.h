// Plays a --script file: a JSON list of timed inputs, each fed to the game on the first frame
// whose game time has reached its "t".
//   {"t": 1.5, "tap": [540, 900]}      press and release at screen pixels (origin top-left)
//   {"t": 2, "tap_object": "Head"}     tap where that object shows on screen
//   {"t": 3, "click": "ButtonShop"}    press the named UI element
//   {"t": 4, "key": "W"}               a key, by its SDL name
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Service.h"

namespace snap {

class GameObject;

struct ScriptStep {
    enum class Kind { Tap, TapObject, Click, Key };
    double time = 0;
    Kind kind = Kind::Tap;
    Vec2 point;
    std::string name;  // object, UI element or key
};

// Throws DataError naming the file, the entry and what was expected.
std::vector<ScriptStep> loadScript(const std::filesystem::path& file);
std::vector<ScriptStep> parseScript(const Json& json, const std::string& fileForMessages);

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
