// What the page around the browser build may ask the running game, for its tests and tools:
// the state dump and where a named object shows on screen. Exported to JavaScript as
// Module._snapline_state() and Module._snapline_screen_point(name) (strings of JSON); native
// builds have neither.
#pragma once

namespace snap {

class Engine;
class UiSystem;

// The run the page's questions go to, until it is detached (the run ended).
void attachBrowserBridge(Engine& engine, UiSystem& ui);
void detachBrowserBridge();

}  // namespace snap
