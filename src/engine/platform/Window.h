// The game's window and its OpenGL ES 3.0 context, through SDL2. Desktop: a resizable,
// high-DPI aware portrait window. Headless: SDL's offscreen video driver with an EGL context
// (Mesa's software renderer on machines without a GPU), so pictures render without a display.
// Translates SDL's events into the engine: pointer events (mouse and touch as one stream, in
// drawable pixels, origin top-left), key names, and focus/background/quit lifecycle calls.
// Also the frame pacer the main loop sleeps in. Not here: drawing (Renderer), audio.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

union SDL_Event;
struct SDL_Window;

namespace snap {

class Engine;

struct WindowSettings {
    std::string title = "Snapline";
    int width = 540;  // window size in points (desktop)
    int height = 960;
    bool headless = false;  // offscreen driver, no visible window
    bool vsync = true;
    // Game time stands still while the window has no focus, as on a phone.
    bool pauseOnFocusLoss = true;
};

struct IntSize {
    int width = 0;
    int height = 0;
    bool operator==(const IntSize&) const = default;
};

class Window {
  public:
    // Null with a message in error when SDL or a GL ES 3.0 context cannot be had.
    static std::unique_ptr<Window> create(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue into the engine; false once the game should quit.
    bool pollEvents(Engine& engine);
    // One event (pollEvents calls this; tests feed synthetic events).
    void handleEvent(const SDL_Event& event, Engine& engine);
    bool quitRequested() const { return quit_; }

    IntSize windowSize() const;    // points
    IntSize drawableSize() const;  // pixels (what the renderer draws into)
    bool headless() const { return settings_.headless; }
    void swapBuffers();

  private:
    Window(WindowSettings settings, SDL_Window* window, void* context);
    void handleWindowEvent(const SDL_Event& event, Engine& engine);
    void handlePointer(const SDL_Event& event, Engine& engine);
    void handleFinger(const SDL_Event& event, Engine& engine);
    void setLifecycle(Engine& engine, bool focused, bool foreground);
    int fingerIndex(int64_t fingerId, bool allocate);
    Vec2 pointsToPixels(float x, float y) const;

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool foreground_ = true;
    std::vector<int64_t> fingers_;  // active touch ids; the slot is the pointer id
};

// Sleeps the main loop to a target frame rate; vsync is not reliable everywhere.
class FramePacer {
  public:
    FramePacer();
    // Waits until 1/targetFps seconds have passed since the previous call (0: no wait) and
    // returns the wall time the frame took, in seconds.
    float waitForNextFrame(int targetFps);

  private:
    uint64_t last_ = 0;
};

}  // namespace snap
