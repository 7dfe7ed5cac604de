/*
 * Builds UI from JSON through the content compiler and checks that the resulting objects lay out,
 * catch pointers and click like ones made in code. A bad sprite name must fail with an error that
 * locates it in the data. The last case converts a screen point into an element's local space and
 * back through a child placed there.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/scene/Content.h"
#include "engine/ui/Icons.h"

namespace snap::test {

class UiDataTest : public UiTest {
  protected:
    // Compiles the text into a template, then instantiates it in the test scene and returns the
    // root object. Errors in the data surface as exceptions from here.
    GameObject* build(const std::string& json) {
        auto tpl = engine.content().compileTemplate(Json::parse(json), "ui/Menu.json");
        return instantiate(*tpl, scene());
    }
};

TEST_F(UiDataTest, MenuFromDesignerDataLaysOutCatchesAndClicks) {
    GameObject* menu = build(R"({"root": {"name": "Menu", "components": [{"type": "Canvas", "sortOrder": 3}],
        "children": [
          {"name": "Play", "components": [
             {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 300],
              "sizeDelta": [600, 180]},
             {"type": "UiImage", "sprite": "ui/button", "imageType": "Sliced", "color": "#4CD964"},
             {"type": "Button", "onClickName": "StartGame"}],
           "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "UiText", "text": "PLAY", "fontSize": 80, "alignment": "MiddleCenter", "outlineWidth": 6}]}]},
          {"name": "Coin", "components": [
             {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "anchoredPosition": [-40, -40], "sizeDelta": [120, 120]},
             {"type": "UiImage", "sprite": "icons/coin", "preserveAspect": true, "raycastTarget": false}]}]}})");
    ASSERT_NE(menu, nullptr);
    GameObject* play = scene().find("Menu/Play");
    ASSERT_NE(play, nullptr);
    // This compares pointers, so the name in the data must resolve to the same sprite object that
    // the icon lookup returns.
    EXPECT_EQ(play->getComponent<UiImage>()->sprite, icons::sprite("ui/button"));
    // The button's centre: 300 px above the bottom edge of a 1080x1920 screen.
    EXPECT_EQ(ui.hitTest(engine, {540, 1920 - 300}), play);     // its label does not catch, the image does
    // The coin's pivot is its top-right corner, 40 px in from both edges, so it covers x 920..1040
    // and y 40..160. The point is its exact centre, and only the raycast flag lets it through.
    EXPECT_EQ(ui.hitTest(engine, {1080 - 100, 100}), nullptr);  // the coin does not catch taps

    std::vector<std::string> named;
    Button::setNamedClickHandler([&](Button&, const std::string& n) { named.push_back(n); });
    tap({540, 1920 - 300});
    Button::setNamedClickHandler(nullptr);
    EXPECT_EQ(named, (std::vector<std::string>{"StartGame"}));
}

TEST_F(UiDataTest, UnknownSpriteNameIsReportedWithItsJsonPath) {
    // Caught by hand because the test inspects the exception's path and message, not just its
    // type.
    try {
        build(R"({"root": {"name": "Menu", "components": [{"type": "Canvas"}],
            "children": [{"name": "Icon", "components": [{"type": "UiImage", "sprite": "icons/coyn"}]}]}})");
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_EQ(e.jsonPath(), "/root/children/0/components/0/sprite");
        EXPECT_NE(std::string(e.what()).find("icons/coyn"), std::string::npos);
    }
}

TEST_F(UiDataTest, ScreenPointMapsIntoAnElementsSpace) {
    GameObject* panel = element(canvas, "Panel", {100, 0}, {400, 400});
    panel->transform().setLocalScale({2, 2, 1});
    Vec2 local;
    // The point is 160 right of and 40 above the canvas centre. Taking off the panel's offset of
    // 100 leaves (60, 40), and dividing by its scale of 2 gives (30, 20), with y pointing up.
    ASSERT_TRUE(ui.screenToLocal(engine, *panel, {540 + 100 + 60, 960 - 40}, local));
    EXPECT_NEAR(local.x, 30, 1e-3f);
    EXPECT_NEAR(local.y, 20, 1e-3f);
    // A child placed there is drawn under the point.
    GameObject* pop = element(panel, "Pop", local, {10, 10});
    Vec2 c[4];
    ASSERT_TRUE(ui.screenCorners(engine, *pop, c));
    // The midpoint of opposite corners is the centre: 540 + 100 + 30 * 2 = 700 across and 960 - 20
    // * 2 = 920 down.
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 700, 1e-3f);
    EXPECT_NEAR((c[0].y + c[2].y) / 2, 920, 1e-3f);
}

}  // namespace snap::test
