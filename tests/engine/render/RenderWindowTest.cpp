/*
 * Hand-built SDL events go into a shared window, and the tests check what reaches the Input
 * service and the lifecycle hooks. SetUp fetches the window, registers Input and adds a probe
 * component whose hooks append to gCalls. Events are sent first and read after a frame has run,
 * because the pointer list and key state are checked per frame. The window outlives a single test,
 * so fingers still down must be lifted before a test ends.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/platform/Input.h"

using namespace snap;
using namespace snap::test;

namespace {

// Outlives the tests, so SetUp must empty it or an earlier "quit" would show up in the next
// comparison.
std::vector<std::string> gCalls;

class LifecycleProbe : public Component {
  public:
    void OnApplicationPause(bool p) override { gCalls.push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { gCalls.push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { gCalls.push_back("quit"); }
};

class RenderWindowEvents : public EngineTest {
  protected:
    void SetUp() override {
        std::string why;
        window = sharedTestWindow(why);
        // Skipping in SetUp keeps the test body from running, so no test dereferences the null
        // window or input.
        if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << why;
        input = &engine.addService<Input>();
        scene().createObject("Probe")->addComponent<LifecycleProbe>();
        gCalls.clear();
    }
    void send(const SDL_Event& e) { window->handleEvent(e, engine); }
    // A nonzero `which` tells apart the mouse events SDL synthesises from touches, marked
    // SDL_TOUCH_MOUSEID.
    SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // Finger coordinates are fractions of the window from 0 to 1, unlike the mouse's window units.
    SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Each call runs another frame, so a test sends all its events first and calls this once.
    const std::vector<PointerEvent>& events() {
        frames(1);
        return input->pointerEvents();
    }

    Window* window = nullptr;
    Input* input = nullptr;
};

TEST_F(RenderWindowEvents, MouseAndTouchBecomeOneStreamWithoutDoubles) {
    IntSize px = window->drawableSize(), pt = window->windowSize();
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 30;
    send(hover);  // no button held: not a pointer event
    hover.motion.state = SDL_BUTTON_LMASK;
    send(hover);
    const auto& ev = events();
    // Five events went in. The touch copy and the motion without a button drop out, leaving mouse
    // down, finger down and drag.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[2].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(ev[0].pointerId, 0);
    // Mouse positions scale from window units to drawable pixels: with a drawable twice as wide as
    // the window, x 10 becomes 20.
    EXPECT_FLOAT_EQ(ev[0].position.x, 10.0f * px.width / pt.width);
    EXPECT_FLOAT_EQ(ev[0].position.y, 20.0f * px.height / pt.height);
    EXPECT_EQ(ev[1].phase, PointerEvent::Phase::Down);
    // A fraction needs only the pixel size, so the window size plays no part here.
    EXPECT_FLOAT_EQ(ev[1].position.x, 0.5f * px.width);
    EXPECT_FLOAT_EQ(ev[1].position.y, 0.25f * px.height);
    send(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));  // the window is shared by every test
}

TEST_F(RenderWindowEvents, FingersKeepSmallIdsThatAreReusedAfterLifting) {
    send(finger(SDL_FINGERDOWN, 1001, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 2002, 0.2f, 0.2f));
    send(finger(SDL_FINGERUP, 1001, 0.1f, 0.1f));
    send(finger(SDL_FINGERDOWN, 3003, 0.3f, 0.3f));
    send(finger(SDL_FINGERMOTION, 9999, 0.3f, 0.3f));  // never went down: dropped
    const auto& ev = events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].pointerId, 0);
    EXPECT_EQ(ev[1].pointerId, 1);
    EXPECT_EQ(ev[2].phase, PointerEvent::Phase::Up);
    // Finger 1001 held id 0 and freed it by lifting, while 2002 keeps 1, so 3003 gets 0 again.
    EXPECT_EQ(ev[3].pointerId, 0);
    // Both fingers are still down and would keep their ids in the shared window.
    send(finger(SDL_FINGERUP, 2002, 0, 0));
    send(finger(SDL_FINGERUP, 3003, 0, 0));
}

TEST_F(RenderWindowEvents, KeysArriveBySdlName) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    send(e);
    e.key.repeat = 1;  // held keys do not repeat presses
    // A different key from the first press, so a press of R could come only from the repeat event.
    e.key.keysym.sym = SDLK_r;
    send(e);
    frames(1);
    EXPECT_TRUE(input->keyPressedThisFrame("Space"));
    EXPECT_FALSE(input->keyPressedThisFrame("R"));
}

TEST_F(RenderWindowEvents, FocusBackgroundAndQuitReachTheEngineOnce) {
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine.paused());
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    send(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Focus returns and is reported, but the minimised state alone still holds the pause, so no
    // "resume" is logged yet.
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(engine.paused()) << "still minimised";
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    send(fg);
    EXPECT_FALSE(engine.paused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    send(quit);
    EXPECT_TRUE(window->quitRequested());
    // The second focus loss, the minimise and the second quit add no entries, because hooks run
    // only when the state changes.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"blur", "pause", "focus", "resume", "quit"}));
}

}  // namespace
