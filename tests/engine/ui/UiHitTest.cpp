#include <gtest/gtest.h>

#include "UiFixture.h"

namespace snap::test {

// Canvas at 1080x1920 with scale 1: reference pixels are screen pixels, y flipped.
constexpr Vec2 kCentre{540, 960};

class UiHitTest : public UiTest {};

TEST_F(UiHitTest, TopmostCatchingElementWinsAndNonCatchingOverlayLetsThrough) {
    UiImage* back = image(canvas, "Back", {}, {400, 400});
    UiImage* front = image(canvas, "Front", {}, {200, 200});
    EXPECT_EQ(ui.hitTest(engine, kCentre), &front->gameObject());
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{150, 0}), &back->gameObject());  // outside the front
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{250, 0}), nullptr);

    front->raycastTarget = false;  // a decoration over the back
    EXPECT_EQ(ui.hitTest(engine, kCentre), &back->gameObject());
    // A text catches only when asked to.
    UiText* label = element(canvas, "Label", {}, {300, 300})->addComponent<UiText>();
    EXPECT_EQ(ui.hitTest(engine, kCentre), &back->gameObject());
    label->raycastTarget = true;
    EXPECT_EQ(ui.hitTest(engine, kCentre), &label->gameObject());
}

TEST_F(UiHitTest, InactiveObjectsDisabledGraphicsAndOpenGroupsLetThePressThrough) {
    UiImage* back = image(canvas, "Back", {}, {400, 400});
    GameObject* overlay = element(canvas, "Overlay", {}, {1080, 1920});
    UiImage* shade = overlay->addComponent<UiImage>();
    ASSERT_EQ(ui.hitTest(engine, kCentre), overlay);

    auto* group = overlay->addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(ui.hitTest(engine, kCentre), &back->gameObject());
    group->blocksRaycasts = true;
    shade->setEnabled(false);
    EXPECT_EQ(ui.hitTest(engine, kCentre), &back->gameObject());
    shade->setEnabled(true);
    overlay->setActive(false);
    EXPECT_EQ(ui.hitTest(engine, kCentre), &back->gameObject());
}

TEST_F(UiHitTest, RotatedAndScaledElementsCatchWhereTheyAreDrawn) {
    // A long thin bar, 600x40; turned 90 degrees it stands upright.
    UiImage* bar = image(canvas, "Bar", {}, {600, 40});
    GameObject* o = &bar->gameObject();
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{250, 0}), o);
    o->transform().setLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{250, 0}), nullptr);
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{0, 250}), o);
    // 45 degrees: a point on the diagonal is inside, one on the old long axis is not.
    o->transform().setLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{200, -200}), o);  // up-right on screen
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{200, 200}), nullptr);
    // Scaled up, it reaches further; scaled to zero (a closed panel) it catches nothing.
    o->transform().setLocalEulerAngles({0, 0, 0});
    o->transform().setLocalScale({2, 2, 1});
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{550, 0}), o);
    EXPECT_EQ(ui.hitTest(engine, kCentre + Vec2{0, 35}), o);
    o->transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(ui.hitTest(engine, kCentre), nullptr);
}

TEST_F(UiHitTest, HigherSortOrderCanvasCatchesFirstWhateverTheCreationOrder) {
    GameObject* popup = makeCanvas("Popup", 10);
    UiImage* onPopup = image(popup, "Window", {}, {300, 300});
    UiImage* onGame = image(canvas, "Hud", {}, {300, 300});
    EXPECT_EQ(ui.hitTest(engine, kCentre), &onPopup->gameObject());
    popup->getComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(ui.hitTest(engine, kCentre), &onGame->gameObject());
}

TEST_F(UiHitTest, CaughtPressesAreMarkedSoTheGameIgnoresThem) {
    image(canvas, "Button", {}, {200, 200});
    Vec2 where;
    input.pushPointer({PointerEvent::Phase::Down, kCentre, 0, false});
    frames(1);
    EXPECT_FALSE(input.tapThisFrame(&where));
    press(kCentre, PointerEvent::Phase::Up);
    EXPECT_TRUE(input.pointerEvents().at(0).takenByUi);

    input.pushPointer({PointerEvent::Phase::Down, {100, 100}, 0, false});
    frames(1);
    ASSERT_TRUE(input.tapThisFrame(&where));
    EXPECT_EQ(where, (Vec2{100, 100}));
}

}  // namespace snap::test
