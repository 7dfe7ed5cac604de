/*
 * Opens an SDL window with an OpenGL ES context, turns SDL events into engine calls and times the
 * frames. create() brings up the subsystem, the window and the context in that order, and the
 * destructor takes them down in reverse. handleEvent() sends pointers and keys to the Input
 * service, while focus and visibility changes meet in setLifecycle(), which derives the engine's
 * pause state from both. FramePacer measures each frame, sleeping first when swaps do not wait for
 * the display, and otherwise lets FrameTimer round the result to whole refreshes.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"

namespace snap {

namespace {

constexpr int kDepthBits = 24;
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 0;
// The last stretch of a frame wait is spun, since SDL_Delay may oversleep by a millisecond.
constexpr double kSpinSeconds = 0.002;

void requestGlesContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::string sdlFailure(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowSettings& settings, std::string& error) {
    // An ES context through EGL on X11 too, so the same GL entry points serve every platform.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Touches raise mouse copies, which handlePointer() drops by their id; the mouse raises no
    // finger events, so a click arrives once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The driver is chosen when the video subsystem starts, so this hint has to come before it.
    if (settings.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = sdlFailure("could not start SDL video (no display? try --headless)");
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    requestGlesContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.headless) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!w) {
        // The message is built before the cleanup, since further SDL calls may replace SDL's error
        // text.
        error = sdlFailure("could not open an OpenGL ES 3.0 window (is Mesa's libgl1-mesa-dri installed?)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = sdlFailure("could not create an OpenGL ES 3.0 context");
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    bool vsync = settings.vsync && !settings.headless;
    // True only if vsync was wanted, the call succeeded and the interval reads back as non-zero. A
    // headless window asks for 0 and so never counts as vsynced.
    bool vsynced = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && vsync && SDL_GL_GetSwapInterval() != 0;
    auto window = std::unique_ptr<Window>(new Window(settings, w, ctx));
    window->vsynced_ = vsynced;
    window->readRefreshRate();
    if (!settings.headless)
        log::info("display: " +
                  (window->refreshRate_ > 0 ? std::to_string(window->refreshRate_) + " Hz" : "rate unknown") +
                  (vsynced ? ", swaps wait for vsync" : ", no vsync: frames are paced by sleeping"));
    return window;
}

Window::Window(WindowSettings settings, SDL_Window* window, void* context)
    : settings_(std::move(settings)), window_(window), context_(context) {}

void Window::readRefreshRate() {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    int rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    // refreshRate_ starts at 0, so the first reading, made in create(), is stored without this
    // message.
    if (rate != refreshRate_ && refreshRate_ != 0)
        log::info("display refresh rate now " + std::to_string(rate) + " Hz");
    refreshRate_ = rate;
}

Window::~Window() {
    // The context is released before it is deleted, and the window it belongs to goes after it.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

IntSize Window::windowSize() const {
    IntSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

IntSize Window::drawableSize() const {
    IntSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

bool Window::pollEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, engine);
    // quit_ is never cleared, so once a quit event has come every later call returns false as
    // well.
    return !quit_;
}

void Window::handleEvent(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Both events can arrive in one run; the flag lets only the first reach the engine.
            if (!quit_) engine.applicationQuit();
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Focus and foreground are separate facts: each event changes one and passes the other
            // on as it stands.
            setLifecycle(engine, focused_, false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setLifecycle(engine, focused_, true);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e, engine);
            break;
        case SDL_DISPLAYEVENT:
            readRefreshRate();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handlePointer(e, engine);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            handleFinger(e, engine);
            break;
        case SDL_KEYDOWN:
            // A held key counts as one press.
            if (!e.key.repeat)
                if (auto* input = engine.service<Input>()) input->pushKey(SDL_GetKeyName(e.key.keysym.sym));
            break;
        default:
            break;
    }
}

void Window::handleWindowEvent(const SDL_Event& e, Engine& engine) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setLifecycle(engine, false, foreground_);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setLifecycle(engine, true, foreground_);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            setLifecycle(engine, focused_, false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            setLifecycle(engine, focused_, true);
            break;
#ifdef __EMSCRIPTEN__
        // A browser tab that goes out of sight (another tab, the phone's home screen) is a game
        // sent to the background: it pauses and saves.
        case SDL_WINDOWEVENT_HIDDEN:
            setLifecycle(engine, focused_, false);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            setLifecycle(engine, focused_, true);
            break;
#endif
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
            readRefreshRate();  // another display may run at another rate
            break;
        default:
            break;
    }
}

// Every change reaches the engine once: focus and pause only when they flip.
void Window::setLifecycle(Engine& engine, bool focused, bool foreground) {
    if (focused != focused_) {
        focused_ = focused;
        engine.applicationFocus(focused);
    }
    if (foreground != foreground_) {
        foreground_ = foreground;
        engine.applicationPause(!foreground);
    }
    // Either cause is enough to stop. With pauseOnFocusLoss set, a window that loses focus and is
    // then minimised stays paused when only one of the two comes back. The comparison is with the
    // engine's own state, so a pause set elsewhere is overruled at the next lifecycle event.
    bool stop = !foreground_ || (settings_.pauseOnFocusLoss && !focused_);
    if (stop != engine.paused()) engine.setPaused(stop);
}

Vec2 Window::pointsToPixels(float x, float y) const {
    IntSize points = windowSize(), pixels = drawableSize();
    // A 540 point window with a 1080 pixel drawable gives a factor of 2, so x = 100 becomes 200.
    // An empty window falls back to 1 rather than dividing by zero.
    float sx = points.width > 0 ? static_cast<float>(pixels.width) / points.width : 1.0f;
    float sy = points.height > 0 ? static_cast<float>(pixels.height) / points.height : 1.0f;
    return {x * sx, y * sy};
}

void Window::handlePointer(const SDL_Event& e, Engine& engine) {
    // Touch already arrives as finger events; SDL's mouse copies of them would double every tap.
    Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
    if (which == SDL_TOUCH_MOUSEID) return;
    Input* input = engine.service<Input>();
    if (!input) return;
    PointerEvent p;
    p.pointerId = 0;
    if (e.type == SDL_MOUSEMOTION) {
        // Like a finger, the mouse reports moves only while pressed: phones have no hover.
        if (!(e.motion.state & SDL_BUTTON_LMASK)) return;
        p.phase = PointerEvent::Phase::Move;
        p.position = pointsToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    } else {
        // Other buttons are ignored, as they would mix their presses into the same pointer.
        if (e.button.button != SDL_BUTTON_LEFT) return;
        p.phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::Down : PointerEvent::Phase::Up;
        p.position = pointsToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    }
    input->pushPointer(p);
}

void Window::handleFinger(const SDL_Event& e, Engine& engine) {
    Input* input = engine.service<Input>();
    if (!input) return;
    // Only a finger going down may claim a slot; moves and lifts must find the one it already has.
    int id = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (id < 0) return;  // a finger we never saw go down
    IntSize px = drawableSize();
    PointerEvent p;
    p.pointerId = id;
    // SDL gives finger positions as shares of the window, 0 to 1, so the drawable size turns them
    // straight into pixels.
    p.position = {e.tfinger.x * px.width, e.tfinger.y * px.height};
    p.phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
              : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                       : PointerEvent::Phase::Move;
    // The slot is freed only after its index went into p, so the lift still carries the finger's
    // id.
    if (e.type == SDL_FINGERUP) fingers_[static_cast<size_t>(id)] = -1;
    input->pushPointer(p);
}

int Window::fingerIndex(int64_t fingerId, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == fingerId) return static_cast<int>(i);
    if (!allocate) return -1;
    // -1 marks a free slot. Slots are reused but never erased, so held fingers keep their ids:
    // with 0 and 1 down, lifting 0 leaves the other at 1, and the next finger takes 0.
    auto free = std::find(fingers_.begin(), fingers_.end(), -1);
    if (free != fingers_.end()) {
        *free = fingerId;
        return static_cast<int>(free - fingers_.begin());
    }
    fingers_.push_back(fingerId);
    return static_cast<int>(fingers_.size() - 1);
}

// The first frame is measured from the pacer's construction.
FramePacer::FramePacer() : last_(SDL_GetPerformanceCounter()) {}

double FrameTimer::next(double measured, int refreshRate) {
    if (refreshRate <= 0 || measured <= 0) return measured;
    const double period = 1.0 / refreshRate;
    // At 60 Hz a period is 16.67 ms. A frame of 17.5 ms returns 16.67 and carries 0.83; a
    // following one of 16 ms owes 16.83, returns 16.67 and carries 0.17.
    const double owed = measured + carried_;
    const double refreshes = std::round(owed / period);
    // At 60 Hz the tolerance is 3.33 ms, so a 25 ms frame, halfway between one and two refreshes,
    // passes through as measured. The carry is dropped there, so an old remainder does not leak
    // into the frames after a hitch.
    if (refreshes < 1 || refreshes > kMaxRefreshes ||
        std::fabs(owed - refreshes * period) > kSnapShare * period) {
        carried_ = 0;
        return measured;
    }
    carried_ = owed - refreshes * period;
    return refreshes * period;
}

float FramePacer::waitForNextFrame(int fps, bool vsynced, int refreshRate) {
    // Once swapsWait_ is false it stays so, and the pacer sleeps for the rest of its life whatever
    // the caller says.
    vsynced = vsynced && swapsWait_;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - last_) / freq; };
    if (fps > 0 && !vsynced) {
        const double frame = 1.0 / fps;
        double left = frame - elapsed();
        // The cast rounds down to whole milliseconds, which can only shorten the sleep: at 60 fps
        // with nothing elapsed it sleeps 14 ms and spins the remaining 2.67.
        if (left > kSpinSeconds) SDL_Delay(static_cast<Uint32>((left - kSpinSeconds) * 1000.0));
        while (elapsed() < frame) {
        }
    }
    double took = elapsed();
    // Restarting the count after the wait makes the next length cover that frame's work as well as
    // its wait.
    last_ = SDL_GetPerformanceCounter();
    if (vsynced && fps > 0) {
        // At 60 fps a frame under 8.33 ms counts as unpaced. One longer frame resets the count, so
        // the short ones must come in a row.
        unpacedFrames_ = took < 0.5 / fps ? unpacedFrames_ + 1 : 0;
        if (unpacedFrames_ >= kUnpacedFramesToDistrust) {
            swapsWait_ = false;
            log::info("vsync granted but swaps do not wait: pacing by sleeping instead");
        }
    }
    // The frame that ends the trust in vsync is still rounded; sleeping starts with the next call.
    return static_cast<float>(vsynced ? timer_.next(took, refreshRate) : took);
}

}  // namespace snap
