// Game operations that designer data binds to UI buttons by name ("GameManager.JustRestart").
// Each operation registers itself beside its component; a button's onClickName names one.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace snap {

class Button;

class UiActions {
  public:
    using Action = std::function<void(Button&)>;
    static void add(const std::string& name, Action action);
    // Runs the named operation; an unknown name is reported once.
    static void invoke(Button& button, const std::string& name);
    static bool has(const std::string& name);
    static std::vector<std::string> names();
    // Routes every button's onClickName here.
    static void install();
};

}  // namespace snap
