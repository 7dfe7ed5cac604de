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
    // The refresh rate of the display the window is on (Hz; 0 when the platform does not
    // say), read again whenever the window moves to another display or a display changes.
    int refreshRate() const { return refreshRate_; }
    // Whether buffer swaps wait for the display's refresh (vsync was asked for and granted).
    bool vsynced() const { return vsynced_; }

  private:
    Window(WindowSettings settings, SDL_Window* window, void* context);
    void handleWindowEvent(const SDL_Event& event, Engine& engine);
    void handlePointer(const SDL_Event& event, Engine& engine);
    void handleFinger(const SDL_Event& event, Engine& engine);
    void setLifecycle(Engine& engine, bool focused, bool foreground);
    int fingerIndex(int64_t fingerId, bool allocate);
    Vec2 pointsToPixels(float x, float y) const;
    void readRefreshRate();

    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool foreground_ = true;
    bool vsynced_ = false;
    int refreshRate_ = 0;
    std::vector<int64_t> fingers_;  // active touch ids; the slot is the pointer id
};

// Turns measured frame times into the game's frame times at a display's refresh rate. A loop
// that waits for the display still measures a little more or less than a refresh each frame;
// drawn between physics steps, that jitter would shake every moving body. A frame within
// kSnapShare of a whole number of refreshes counts as exactly that many, and the difference is
// carried into later frames, so game time keeps up with the wall clock. Frames far from any
// whole number (a hitch) pass through.
class FrameTimer {
  public:
    static constexpr double kSnapShare = 0.2;  // of one refresh period
    static constexpr int kMaxRefreshes = 4;    // longer frames are hitches, taken as measured
    // Seconds of game frame for a frame measured at `measured` seconds (refreshRate 0: as is).
    double next(double measured, int refreshRate);

  private:
    double carried_ = 0;
};

// Paces the main loop: where buffer swaps wait for the display (vsync) it only measures,
// otherwise it sleeps until the frame's time has passed. The cap on physics steps a frame
// (Clock::kMaxFixedStepsPerFrame) keeps a slow frame from snowballing either way.
class FramePacer {
  public:
    FramePacer();
    // Waits for the next frame at `fps` frames a second (0: no wait; vsynced: no wait, the swap
    // did) and returns the frame's length in seconds, smoothed to whole refreshes of a display
    // at `refreshRate` Hz when vsynced.
    float waitForNextFrame(int fps, bool vsynced = false, int refreshRate = 0);

    // Swaps that were to wait for the display but return at once (some drivers grant vsync
    // and ignore it): after this many frames shorter than half a refresh, the pacer sleeps.
    static constexpr int kUnpacedFramesToDistrust = 30;

  private:
    uint64_t last_ = 0;
    FrameTimer timer_;
    int unpacedFrames_ = 0;
    bool swapsWait_ = true;
};

}  // namespace snap
