// The bot's view of the UI: one layout a frame answers every tap-point query of that frame.
#include <gtest/gtest.h>

#include "bot/UiSnapshot.h"
#include "engine/ui/UiFixture.h"

namespace snap::test {

namespace {

constexpr Vec2 kCentre{540, 960};  // the fixture's canvas: reference pixels are screen pixels

class UiSnapshotTest : public UiTest {
  protected:
    UiSnapshot view{engine, ui};
};

TEST_F(UiSnapshotTest, AnswersAsTheUiDoesAndSeesEachNewFrameAfresh) {
    UiImage* back = image(canvas, "Back", {}, {400, 400});
    UiImage* button = image(canvas, "Button", {300, 0}, {100, 100});
    frames(1);
    EXPECT_EQ(view.at(kCentre), &back->gameObject());
    EXPECT_EQ(view.at(kCentre + Vec2{300, 0}), ui.hitTest(engine, kCentre + Vec2{300, 0}));
    ASSERT_TRUE(view.centre(button->gameObject()));
    EXPECT_NEAR(view.centre(button->gameObject())->x, 840, 1e-3);

    // Moved and hidden during a frame: the bot's queries of that frame keep its first layout...
    button->gameObject().getComponent<RectTransform>()->place({0.5f, 0.5f}, {-300, 0}, {100, 100});
    back->gameObject().setActive(false);
    EXPECT_EQ(view.at(kCentre), &back->gameObject());
    EXPECT_NEAR(view.centre(button->gameObject())->x, 840, 1e-3);
    // ...and the next frame's see the change.
    frames(1);
    EXPECT_EQ(view.at(kCentre), nullptr);
    EXPECT_NEAR(view.centre(button->gameObject())->x, 240, 1e-3);
    EXPECT_FALSE(view.centre(back->gameObject())) << "an inactive element is not laid out";
}

}  // namespace

}  // namespace snap::test
