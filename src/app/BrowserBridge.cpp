#include "app/BrowserBridge.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "app/ScriptedInput.h"
#include "bot/UiSnapshot.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StateDump.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiSystem.h"
#include "tutorial/TutorialSC.h"

namespace snap {
namespace {

struct Bridge {
    Engine* engine = nullptr;
    UiSystem* ui = nullptr;
    std::string answer;  // the last reply, alive until the next question
};

Bridge& bridge() {
    static Bridge b;
    return b;
}

bool inside(const GameObject* o, const GameObject& root) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// A UI element counts only where a tap would reach it (nothing above it); anything else is
// where the camera shows its origin.
std::optional<Vec2> screenPoint(Engine& engine, UiSystem& ui, GameObject& o) {
    UiSnapshot view(engine, ui);
    if (std::optional<Vec2> centre = view.centre(o)) {
        if (inside(view.at(*centre), o)) return centre;
        return std::nullopt;
    }
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vec3 s = cam->worldToScreenPoint(o.transform().position());
    Vec2 size = Camera::screenSize();
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y) return std::nullopt;
    return Vec2{s.x, s.y};
}

}  // namespace

void attachBrowserBridge(Engine& engine, UiSystem& ui) {
    bridge().engine = &engine;
    bridge().ui = &ui;
}

void detachBrowserBridge() {
    bridge().engine = nullptr;
    bridge().ui = nullptr;
}

}  // namespace snap

extern "C" {

// The state dump as --dump-state writes it; "null" once the run has ended.
EMSCRIPTEN_KEEPALIVE const char* snapline_state() {
    snap::Bridge& b = snap::bridge();
    b.answer = b.engine ? snap::StateDump::build(*b.engine).dump(-1, ' ', false,
                                                                 snap::Json::error_handler_t::replace)
                        : "null";
    return b.answer.c_str();
}

// [x, y] in canvas pixels (origin top-left) of the first active object by this name or path
// (as a script's tap_object finds it) that shows on screen, or null.
EMSCRIPTEN_KEEPALIVE const char* snapline_screen_point(const char* nameOrPath) {
    snap::Bridge& b = snap::bridge();
    b.answer = "null";
    if (!b.engine || !nameOrPath) return b.answer.c_str();
    for (snap::GameObject* o : snap::findScriptTargets(*b.engine, nameOrPath)) {
        if (std::optional<snap::Vec2> p = snap::screenPoint(*b.engine, *b.ui, *o)) {
            b.answer = snap::Json::array({p->x, p->y}).dump();
            break;
        }
    }
    return b.answer.c_str();
}

// [x, y] in canvas pixels of what the tutorial's current step asks the player to tap, or null
// (no guided step waits, or its target is off screen).
EMSCRIPTEN_KEEPALIVE const char* snapline_tutorial_target() {
    snap::Bridge& b = snap::bridge();
    b.answer = "null";
    snap::TutorialSC* t = snap::TutorialSC::instance.get();
    snap::GameObject* target = t && t->guidedStepLive() ? t->stepTarget() : nullptr;
    if (!b.engine || !target) return b.answer.c_str();
    if (std::optional<snap::Vec2> p = snap::screenPoint(*b.engine, *b.ui, *target))
        b.answer = snap::Json::array({p->x, p->y}).dump();
    return b.answer.c_str();
}

}  // extern "C"

#else

namespace snap {

void attachBrowserBridge(Engine&, UiSystem&) {}
void detachBrowserBridge() {}

}  // namespace snap

#endif
