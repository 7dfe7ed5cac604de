#include <gtest/gtest.h>

#include "UiFixture.h"
#include "UiRasterHelper.h"
#include "engine/ui/Icons.h"

#include <array>

namespace snap::test {

struct ScalerCase {
    Vec2 screen;
    float match;
    float expected;
};

TEST(UiCanvasScaler, FactorMatchesWidthHeightOrTheirGeometricBlend) {
    const ScalerCase cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{540, 960}, 1.0f, 0.5f},
        {{1536, 2048}, 0.0f, 1536.0f / 1080},                              // tablet, by width
        {{1536, 2048}, 1.0f, 2048.0f / 1920},                              // tablet, by height
        {{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080 * 2048.0f / 1920)},  // halfway in log space
        {{1170, 2532}, 0.0f, 1170.0f / 1080},                              // tall phone
    };
    for (const ScalerCase& c : cases) {
        CanvasScaling s{{1080, 1920}, c.match};
        EXPECT_NEAR(s.scaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // Fitting inside: a tall phone matches its width, a tablet its height.
    const ScalerCase fits[] = {{{540, 960}, 0, 0.5f},
                               {{1080, 2400}, 0, 1.0f},
                               {{1536, 2048}, 0, 2048.0f / 1920},
                               {{768, 1024}, 0, 1024.0f / 1920}};
    for (const ScalerCase& c : fits) {
        CanvasScaling s{{1080, 1920}, 0.5f, true};
        EXPECT_NEAR(s.scaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " fitting";
    }
}

class UiLayoutTest : public UiTest {
  protected:
    // Screen corners of an object: lower-left, lower-right, upper-right, upper-left.
    std::array<Vec2, 4> corners(GameObject* o) {
        Vec2 c[4];
        EXPECT_TRUE(ui.screenCorners(engine, *o, c));
        return {c[0], c[1], c[2], c[3]};
    }
};

TEST_F(UiLayoutTest, ReferenceLayoutLandsOnVeryDifferentScreens) {
    Canvas* c = canvas->getComponent<Canvas>();
    // A coin counter pinned 40 px inside the top-right corner, and a centred play button.
    GameObject* counter = element(canvas, "Coins", {-40, -40}, {300, 100}, {1, 1});
    counter->getComponent<RectTransform>()->pivot = {1, 1};
    GameObject* play = element(canvas, "Play", {0, -200}, {500, 180});
    struct Screen {
        Vec2 size;
        float match;
    };
    for (Screen s : {Screen{{720, 1280}, 0.0f}, Screen{{1536, 2048}, 1.0f}}) {
        c->matchWidthOrHeight = s.match;
        ui.setScreenSize(s.size);
        const float k = c->scaling().scaleFactor(s.size);
        auto cc = corners(counter);
        EXPECT_NEAR(cc[2].x, s.size.x - 40 * k, 1e-2f);  // upper-right corner
        EXPECT_NEAR(cc[2].y, 40 * k, 1e-2f);
        EXPECT_NEAR(cc[0].x, s.size.x - 340 * k, 1e-2f);  // lower-left corner, screen y-down
        EXPECT_NEAR(cc[0].y, 140 * k, 1e-2f);
        auto pc = corners(play);
        EXPECT_NEAR((pc[0].x + pc[2].x) / 2, s.size.x / 2, 1e-2f);
        EXPECT_NEAR((pc[0].y + pc[2].y) / 2, s.size.y / 2 + 200 * k, 1e-2f);
        EXPECT_NEAR(pc[1].x - pc[0].x, 500 * k, 1e-2f);
    }
}

TEST_F(UiLayoutTest, StretchedChildFollowsParentAndTransformScalesAboutPivot) {
    GameObject* panel = element(canvas, "Panel", {0, 0}, {800, 600});
    GameObject* header = scene().createObject("Header", &panel->transform());
    header->addComponent<RectTransform>()->stretch({20, 500}, {20, 0});  // top 100 px band, 20 px inset
    auto h = corners(header);
    EXPECT_NEAR(h[1].x - h[0].x, 760, 1e-2f);
    EXPECT_NEAR(h[0].y - h[3].y, 100, 1e-2f);
    EXPECT_NEAR(h[3].y, 960 - 300, 1e-2f);  // top of the panel

    // Panels open by scaling their root: at half scale the header shrinks toward the centre.
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    h = corners(header);
    EXPECT_NEAR(h[1].x - h[0].x, 380, 1e-2f);
    EXPECT_NEAR(h[3].y, 960 - 150, 1e-2f);
    // Rotating 90 degrees (counter-clockwise on screen) turns the band on its side.
    panel->transform().setLocalScale({1, 1, 1});
    panel->transform().setLocalEulerAngles({0, 0, 90});
    h = corners(header);
    EXPECT_NEAR(std::fabs(h[1].y - h[0].y), 760, 1e-2f);
    EXPECT_NEAR(std::fabs(h[1].x - h[0].x), 0, 1e-2f);
}

TEST_F(UiLayoutTest, CanvasesDrawInSortOrderAndHierarchyOrderWithin) {
    GameObject* top = makeCanvas("Top", 5);
    image(top, "TopImage", {}, {10, 10}, Color::red());
    image(canvas, "Back", {}, {10, 10}, Color{0, 0, 1, 1});
    image(canvas, "Front", {}, {10, 10}, Color{0, 1, 0, 1});
    const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(list.vertices[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(list.vertices[4].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list.vertices[8].color, Color::red());
}

// A screen that takes the level over draws above every play and menu canvas, however high
// their sortOrder; the overlay draws above it. Canvases are made top band first, so creation
// order cannot be what puts them right.
TEST_F(UiLayoutTest, LayersDrawInTheirOrderWhateverTheSortOrder) {
    const std::pair<CanvasLayer, Color> bands[] = {{CanvasLayer::Overlay, Color::white()},
                                                   {CanvasLayer::Screen, Color::red()},
                                                   {CanvasLayer::Menu, Color{0, 1, 0, 1}}};
    int sortOrder = -50;
    for (auto [layer, colour] : bands) {
        GameObject* c = makeCanvas("Band", sortOrder);
        c->getComponent<Canvas>()->layer = layer;
        image(c, "Image", {}, {10, 10}, colour);
        sortOrder += 100;  // lower bands get the higher numbers
    }
    image(canvas, "Hud", {}, {10, 10}, Color{0, 0, 1, 1});
    canvas->getComponent<Canvas>()->sortOrder = 1000;
    const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
    ASSERT_EQ(list.vertices.size(), 16u);
    const Color bottomToTop[] = {Color{0, 0, 1, 1}, Color{0, 1, 0, 1}, Color::red(), Color::white()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.vertices[static_cast<size_t>(i) * 4].color, bottomToTop[i]) << i;
}

// The canvases are looked up once and kept between frames: each frame's list must still follow
// canvases made, destroyed, switched off, moved out from under another canvas, and those of a
// scene loaded in the old one's place.
TEST_F(UiLayoutTest, DrawListFollowsCanvasesAsTheyComeAndGo) {
    image(canvas, "Hud", {}, {10, 10}, Color{0, 0, 1, 1});
    auto colours = [&] {
        std::vector<Color> out;
        const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
        for (size_t i = 0; i < list.vertices.size(); i += 4) out.push_back(list.vertices[i].color);
        return out;
    };
    ASSERT_EQ(colours(), (std::vector<Color>{Color{0, 0, 1, 1}}));

    GameObject* later = makeCanvas("Later", 1);
    image(later, "Red", {}, {10, 10}, Color::red());
    EXPECT_EQ(colours(), (std::vector<Color>{Color{0, 0, 1, 1}, Color::red()})) << "a canvas made later";

    later->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(colours(), (std::vector<Color>{Color{0, 0, 1, 1}})) << "a canvas switched off";
    later->getComponent<Canvas>()->setEnabled(true);
    canvas->setActive(false);
    EXPECT_EQ(colours(), (std::vector<Color>{Color::red()})) << "a canvas's object deactivated";
    canvas->setActive(true);

    // Nested, a canvas is a container; taken out, it is a root canvas of its own again.
    GameObject* inner = makeCanvas("Inner", 2);
    inner->transform().setParent(&later->transform());
    image(inner, "Green", {}, {10, 10}, Color{0, 1, 0, 1});
    EXPECT_EQ(colours(), (std::vector<Color>{Color{0, 0, 1, 1}, Color::red(), Color{0, 1, 0, 1}}));
    scene().destroy(later);
    frames(1);
    EXPECT_EQ(colours(), (std::vector<Color>{Color{0, 0, 1, 1}}))
        << "a destroyed canvas, its children with it";

    engine.resetScene("Next");
    EXPECT_TRUE(colours().empty()) << "the old scene's canvases are gone";
    GameObject* next = makeCanvas("NextCanvas", 0);
    image(next, "White", {}, {10, 10}, Color::white());
    EXPECT_EQ(colours(), (std::vector<Color>{Color::white()})) << "the new scene's canvas";
}

TEST_F(UiLayoutTest, CanvasGroupAlphaMultipliesAndInactiveObjectsDrawNothing) {
    GameObject* group = element(canvas, "Group", {}, {400, 400});
    group->addComponent<CanvasGroup>()->alpha = 0.5f;
    UiImage* img = image(group, "Img", {}, {100, 100}, Color{1, 1, 1, 0.8f});
    UiImage* hidden = image(canvas, "Hidden", {}, {100, 100});
    hidden->gameObject().setActive(false);
    const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6f);
    EXPECT_EQ(img->color.a, 0.8f);  // the component's own colour is untouched
}

TEST_F(UiLayoutTest, SlicedImageKeepsItsBorderAtPixelSize) {
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::make_shared<Image>();
    sprite->image->width = sprite->image->height = 100;
    sprite->image->pixels.assign(100 * 100 * 4, 255);
    sprite->border = {30, 30, 30, 30};
    UiImage* img = image(canvas, "Button", {}, {600, 200});
    img->sprite = sprite;
    img->imageType = ImageType::Sliced;
    const UiDrawList& list = ui.buildDrawList(engine, {1080, 1920});
    ASSERT_EQ(list.vertices.size(), 36u);  // nine quads
    // The first quad is the lower-left corner: 30x30 px, uv 0..0.3 of the image.
    EXPECT_NEAR(list.vertices[1].position.x - list.vertices[0].position.x, 30, 1e-3f);
    EXPECT_NEAR(list.vertices[0].position.y - list.vertices[3].position.y, 30, 1e-3f);
    EXPECT_NEAR(list.vertices[1].uv.x, 0.3f, 1e-5f);
    EXPECT_NEAR(drawnArea(list), 600 * 200, 1);

    // A rect smaller than both borders shrinks them together instead of folding over.
    img->gameObject().getComponent<RectTransform>()->sizeDelta = {40, 200};
    EXPECT_NEAR(drawnArea(ui.buildDrawList(engine, {1080, 1920})), 40 * 200, 1);
}

TEST_F(UiLayoutTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    auto sprite = icons::sprite("icons/coin");
    UiImage* img = image(canvas, "Coin", {}, {400, 100});
    img->sprite = sprite;
    img->preserveAspect = true;
    EXPECT_NEAR(drawnArea(ui.buildDrawList(engine, {1080, 1920})), 100 * 100, 1);
}

}  // namespace snap::test

namespace snap::test {

TEST_F(UiLayoutTest, RendererFindsTheUiThroughItsLayerInterface) {
    engine.exposeService<UiLayer>(ui);
    ASSERT_EQ(engine.service<UiLayer>(), &ui);
    image(canvas, "Img", {}, {10, 10});
    EXPECT_EQ(engine.service<UiLayer>()->buildDrawList(engine, {1080, 1920}).vertices.size(), 4u);
}

}  // namespace snap::test

namespace snap::test {

TEST_F(UiLayoutTest, TransformTweensFlySpinAndShrinkAnElement) {
    GameObject* pop = element(canvas, "Pop", {}, {200, 100});
    pop->addComponent<UiImage>();
    tweenLocalMove(pop->transform(), {300, 400, 0}, 0.5f);  // reference pixels, y-up
    tweenLocalRotate(pop->transform(), {0, 0, 90}, 0.5f);
    frames(40);
    auto c = corners(pop);
    EXPECT_NEAR((c[0].x + c[2].x) / 2, 540 + 300, 1e-2f);
    EXPECT_NEAR((c[0].y + c[2].y) / 2, 960 - 400, 1e-2f);
    EXPECT_NEAR(std::fabs(c[2].y - c[0].y), 200, 1e-2f);  // standing on its side
    EXPECT_EQ(ui.hitTest(engine, {540 + 300, 960 - 400 + 90}), pop);

    tweenScale(pop->transform(), 0.0f, 0.3f);
    frames(30);
    EXPECT_EQ(ui.hitTest(engine, {540 + 300, 960 - 400}), nullptr);
    EXPECT_NEAR(drawnArea(ui.buildDrawList(engine, {1080, 1920})), 0, 1e-3f);
}

}  // namespace snap::test

namespace snap::test {

// A banner along the bottom: the play and finish screens lay out above it (a button pinned to
// the bottom rises clear of it, one pinned to the top stays), menu panels and the overlay keep
// the whole screen, and the strip follows the screen's scale and goes with the banner.
TEST_F(UiLayoutTest, PlayAndFinishScreensLayOutAboveAReservedStrip) {
    struct Layered {
        CanvasLayer layer;
        bool rises;
    };
    const Layered layers[] = {{CanvasLayer::Play, true},
                              {CanvasLayer::Screen, true},
                              {CanvasLayer::Menu, false},
                              {CanvasLayer::Overlay, false}};
    const Vec2 screen{540, 960};  // half the reference size: 200 reference pixels are 100 here
    ui.setScreenSize(screen);
    for (const Layered& l : layers) {
        GameObject* c = makeCanvas("Layer" + std::to_string(static_cast<int>(l.layer)), 0);
        c->getComponent<Canvas>()->layer = l.layer;
        GameObject* low = element(c, "Low", {0, 100}, {400, 120}, {0.5f, 0});
        GameObject* high = element(c, "High", {0, -100}, {400, 120}, {0.5f, 1});
        auto lowBefore = corners(low), highBefore = corners(high);
        ui.reserveBottom(200, CanvasScaling{});
        EXPECT_NEAR(corners(low)[0].y, lowBefore[0].y - (l.rises ? 100 : 0), 1e-3f)
            << "layer " << static_cast<int>(l.layer);
        EXPECT_NEAR(corners(high)[0].y, highBefore[0].y, 1e-3f) << "the top stays";
        ui.releaseBottom();
        EXPECT_NEAR(corners(low)[0].y, lowBefore[0].y, 1e-3f) << "back once the banner goes";
        scene().destroy(c);
    }
}

}  // namespace snap::test
