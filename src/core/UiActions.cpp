/*
 * Keeps one table from operation names to handlers and runs the matching handler when a button is
 * clicked. Components fill it through add, and install connects it to the buttons.
 */
#include "core/UiActions.h"

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"

namespace snap {
namespace {
std::map<std::string, UiActions::Action>& actions() {
    // Built on first use, so registrations made during static initialization work whatever order
    // the source files are initialized in.
    static std::map<std::string, UiActions::Action> a;
    return a;
}
}  // namespace

void UiActions::add(const std::string& name, Action action) {
    // A repeated name replaces the earlier handler.
    actions()[name] = std::move(action);
}

bool UiActions::has(const std::string& name) {
    return actions().count(name) != 0;
}

void UiActions::invoke(Button& button, const std::string& name) {
    auto it = actions().find(name);
    if (it != actions().end()) return it->second(button);
    // Remembered per name, not per button: two buttons with the same unknown name give one
    // warning.
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        log::warning("button '" + button.gameObject().path() + "' names an unknown operation \"" + name +
                     "\"");
}

std::vector<std::string> UiActions::names() {
    std::vector<std::string> out;
    for (auto& [n, a] : actions()) out.push_back(n);
    return out;
}

void UiActions::install() {
    Button::setNamedClickHandler([](Button& b, const std::string& name) { invoke(b, name); });
}

}  // namespace snap
