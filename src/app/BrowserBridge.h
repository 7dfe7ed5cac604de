// What the page around the browser build may ask the running game, for its tests and tools:
// the state dump, where a named object shows on screen and where the tutorial's current step
// points. Exported to JavaScript as Module._snapline_state(), _snapline_screen_point(name) and
// _snapline_tutorial_target() (strings of JSON); native builds have none of them.
#pragma once

namespace snap {

class Engine;
class UiSystem;

// The run the page's questions go to, until it is detached (the run ended).
void attachBrowserBridge(Engine& engine, UiSystem& ui);
void detachBrowserBridge();

}  // namespace snap
