/*
 * Drives buttons, toggles and sliders with pointer events pushed into the input service, then
 * checks which callbacks ran, what state is left and what gets drawn. The fixture's press and tap
 * push their events and advance one frame, so results can be read straight after the call;
 * ui.click reaches a control without a pointer. Button cases share a log of callback names in
 * firing order, which lets one comparison check both order and count. The last cases cover the
 * press animation, which must leave the transform alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace snap::test {

// With the default anchor and a zero position, an element is centred here. The 300x120 test button
// therefore covers x 390..690 and y 900..1020 on screen.
constexpr Vec2 kCentre{540, 960};

class UiButtonTest : public UiTest {
  protected:
    std::vector<std::string> calls;
    // Built by a member initialiser, which runs after the base fixture's members, so the canvas it
    // is parented to already exists.
    Button* button = makeButton("Play", {}, {300, 120});

    // The callbacks capture the name by value because they outlive this call, and write to the log
    // through this.
    Button* makeButton(const std::string& name, Vec2 pos, Vec2 size) {
        UiImage* img = image(canvas, name, pos, size);
        Button* b = img->gameObject().addComponent<Button>();
        b->addOnPress([this, name] { calls.push_back(name + " press"); });
        b->addOnClick([this, name] { calls.push_back(name + " click"); });
        return b;
    }
};

TEST_F(UiButtonTest, TapFiresPressThenOneClickOnRelease) {
    press(kCentre, PointerEvent::Phase::Down);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play press"}));
    EXPECT_TRUE(button->pressed());
    press(kCentre, PointerEvent::Phase::Up);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play press", "Play click"}));
    // Idle frames after the release must not repeat the click.
    frames(3);
    EXPECT_EQ(calls.size(), 2u);
    tap(kCentre);  // Down and Up in one frame
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(UiButtonTest, SlidingOffBeforeReleaseCancelsTheClick) {
    press(kCentre, PointerEvent::Phase::Down);
    // The point lies left of and above the button, so this release ends the press without a click.
    press({100, 100}, PointerEvent::Phase::Up);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play press"}));
    EXPECT_FALSE(button->pressed());
    // Pressing elsewhere and lifting over the button does not click it either.
    press({100, 100}, PointerEvent::Phase::Down);
    press(kCentre, PointerEvent::Phase::Up);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiButtonTest, ChildGraphicPressesTheButtonAboveIt) {
    GameObject* label = element(&button->gameObject(), "Label", {}, {100, 50});
    // An image catches pointers by default and this one lies over the button, so the tap hits the
    // label. The label has no Button of its own, so the press has to travel up to its parent.
    label->addComponent<UiImage>();  // an icon on the button
    tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play press", "Play click"}));
}

TEST_F(UiButtonTest, NonInteractableButtonSwallowsTheTapWithoutFiring) {
    button->interactable = false;
    input.pushPointer({PointerEvent::Phase::Down, kCentre, 0, false});
    frames(1);
    // A false result shows that the UI still took the press, so a disabled button does not let
    // taps fall through to the game.
    EXPECT_FALSE(input.tapThisFrame());
    press(kCentre, PointerEvent::Phase::Up);
    EXPECT_TRUE(calls.empty());

    button->interactable = true;
    // The button itself is enabled again here, so the group alone has to stop the tap.
    button->gameObject().addComponent<CanvasGroup>()->interactable = false;
    tap(kCentre);
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiButtonTest, ScriptedClickReachesOnlyLiveInteractableButtons) {
    EXPECT_TRUE(ui.click(button->gameObject()));
    EXPECT_EQ(calls, (std::vector<std::string>{"Play press", "Play click"}));
    button->interactable = false;
    EXPECT_FALSE(ui.click(button->gameObject()));
    button->interactable = true;
    button->gameObject().setActive(false);
    EXPECT_FALSE(ui.click(button->gameObject()));
    GameObject* plain = element(canvas, "Plain", {}, {10, 10});
    EXPECT_FALSE(ui.click(*plain));
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UiButtonTest, NamedClickGoesToTheGamesHandler) {
    std::vector<std::string> named;
    // The handler is static and captures a local vector by reference. It has to be cleared before
    // the test ends, or a later named click would write to a vector that is gone.
    Button::setNamedClickHandler(
        [&](Button& b, const std::string& n) { named.push_back(b.gameObject().name() + ":" + n); });
    button->onClickName = "StartGame";
    ui.click(button->gameObject());
    Button::setNamedClickHandler(nullptr);
    EXPECT_EQ(named, (std::vector<std::string>{"Play:StartGame"}));
}

TEST_F(UiButtonTest, ActionThatDestroysItsButtonIsSafe) {
    // The button's object is destroyed from inside its own click. The second tap lands where it
    // used to be and must add nothing to the log.
    button->addOnClick([this] { scene().destroy(&button->gameObject()); });
    tap(kCentre);
    frames(1);
    tap(kCentre);
    EXPECT_EQ(calls, (std::vector<std::string>{"Play press", "Play click"}));
}

TEST_F(UiButtonTest, PressedButtonTintsItsImage) {
    button->pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    press(kCentre, PointerEvent::Phase::Down);
    const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
    ASSERT_FALSE(list.vertices.empty());
    // The tint goes into the drawn vertices, while the image component keeps its own white.
    EXPECT_EQ(list.vertices[0].color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(button->getComponent<UiImage>()->color, Color::white());
}

}  // namespace snap::test

namespace snap::test {

// How wide the button is drawn, in screen pixels.
float drawnWidth(UiSystem& ui, Engine& engine, const Button& b) {
    // Corners start at the lower left and go on to the lower right, so the first two give the
    // width of an unrotated button. An element without screen corners counts as zero wide.
    Vec2 c[4];
    if (!ui.screenCorners(engine, b.gameObject(), c)) return 0;
    return c[1].x - c[0].x;
}

TEST_F(UiButtonTest, PressPunchesTheDrawnSizeAndRepeatedTapsDoNotCreep) {
    // Measured before any press, because the punch changes the drawn size but not the layout.
    const float rest = drawnWidth(ui, engine, *button);
    press(kCentre, PointerEvent::Phase::Down);
    frames(3);
    // The absolute difference accepts a spring that is above or below the resting width at this
    // frame.
    EXPECT_GT(std::fabs(drawnWidth(ui, engine, *button) - rest), 1.0f);  // springing
    EXPECT_EQ(button->transform().localScale(), Vec3::one()) << "the transform is the game's";
    press(kCentre, PointerEvent::Phase::Up);
    // These taps come in quick succession. If a punch took the current, still springing size as
    // its resting size, the error would build up from tap to tap and show after the final wait.
    for (int i = 0; i < 5; ++i) {
        tap(kCentre);
        frames(2);
    }
    frames(30);
    EXPECT_NEAR(drawnWidth(ui, engine, *button), rest, 1e-3f);
    EXPECT_EQ(button->pressScale(), Vec3::one());
}

// A button that shrinks away when tapped stays away: the punch that ends after the shrink does
// not put back the scale it started from.
TEST_F(UiButtonTest, AButtonShrunkByItsOwnClickStaysShrunk) {
    Transform& t = button->transform();
    button->addOnClick([&t] { tweenScale(t, Vec3::zero(), 0.1f); });
    tap(kCentre);
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // The first eleven frames are skipped to give the shrink time to finish. Keeping the
        // maximum of the rest catches even a single later frame in which the button reappears.
        if (i > 10) most = std::max(most, drawnWidth(ui, engine, *button));
    }
    EXPECT_EQ(t.localScale(), Vec3::zero());
    EXPECT_LT(most, 1e-3f);
}

}  // namespace snap::test

namespace snap::test {

class UiControlTest : public UiTest {};

TEST_F(UiControlTest, ToggleFlipsOnReleaseAndShowsItsCheckmark) {
    UiImage* box = image(canvas, "Sound", {}, {120, 120});
    auto* toggle = box->gameObject().addComponent<UiToggle>();
    GameObject* tick = element(&box->gameObject(), "Tick", {}, {80, 80});
    toggle->checkmark = tick;
    std::vector<bool> heard;
    toggle->onValueChanged.push_back([&](bool on) { heard.push_back(on); });
    frames(1);
    EXPECT_TRUE(tick->activeSelf());
    tap({540, 960});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(tick->activeSelf());
    // A scripted click flips the toggle just as a tap does, turning it back on and adding true to
    // the log.
    EXPECT_TRUE(ui.click(box->gameObject()));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    // The second argument turns off notification, so the value changes while the log stays at two
    // entries.
    toggle->setIsOn(false, false);  // from code, quietly
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiControlTest, SliderFollowsTheDragAcrossItsRect) {
    UiImage* track = image(canvas, "Volume", {}, {400, 40});  // screen x 340..740
    auto* slider = track->gameObject().addComponent<UiSlider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    UiImage* fill = image(&track->gameObject(), "Fill", {}, {400, 40});
    // The fill lies over the whole track, so it is kept from catching and the press lands on the
    // track itself.
    fill->raycastTarget = false;
    fill->imageType = ImageType::Filled;
    slider->fill = fill;
    std::vector<float> heard;
    slider->onValueChanged.push_back([&](float v) { heard.push_back(v); });

    press({440, 960}, PointerEvent::Phase::Down);
    // (440 - 340) / 400 is 0.25, which on the 0..10 range gives 2.5 and rounds to 3.
    EXPECT_EQ(slider->value, 3);  // a quarter of the way, rounded to whole numbers
    input.pushPointer(
        {PointerEvent::Phase::Move, {640, 900}, 0, false});  // off the track vertically: still dragging
    frames(1);
    // (640 - 340) / 400 is 0.75, giving 7.5 and so 8.
    EXPECT_EQ(slider->value, 8);
    EXPECT_TRUE(input.pointerEvents()[0].takenByUi);
    // The release also updates the value, and a point past the right end is clamped to the
    // maximum.
    press({2000, 900}, PointerEvent::Phase::Up);
    EXPECT_EQ(slider->value, 10);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    EXPECT_EQ(heard, (std::vector<float>{3, 8, 10}));
    press({100, 960}, PointerEvent::Phase::Move);  // no longer pressed: nothing moves
    EXPECT_EQ(slider->value, 10);
}

}  // namespace snap::test
