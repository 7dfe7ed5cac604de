/*
 * Checks the built-in UI icons from name lookup to rasterized pixels, along with the tweens that
 * animate images and texts. Looking a name up gives a shared sprite whose picture is painted on
 * demand, so the lazy-painting test depends on the order of its calls. The two picture tests turn
 * a draw list into a Raster and save a PNG in the temp directory for a person to look at. One
 * builds its list from a laid-out canvas and then samples colours at computed positions, while the
 * other fills a UiMesh by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/Content.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRasterHelper.h"
#include "engine/ui/UiTween.h"

#include <iostream>

namespace snap::test {

namespace {

std::string picturePath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Counts alpha bytes above 100, so faint antialiased edges are left out. Starting at byte 3 and
// stepping by 4 assumes four channels per pixel.
int opaquePixels(const Image& img) {
    int n = 0;
    for (size_t i = 3; i < img.pixels.size(); i += 4) n += img.pixels[i] > 100;
    return n;
}

}  // namespace

TEST(UiIcons, EveryNamedSpriteIsDrawnWithInkAndClearCorners) {
    const auto names = icons::names();
    ASSERT_GE(names.size(), 18u);
    for (const std::string& n : names) {
        auto s = icons::sprite(n);
        ASSERT_TRUE(s && s->picture()) << n;
        const Image& img = *s->picture();
        EXPECT_EQ(img.channels, 4) << n;
        // The ink must cover more than a twentieth of the area: for a 128 by 128 picture, more
        // than 819 pixels.
        EXPECT_GT(opaquePixels(img), img.width * img.height / 20) << n;
        if (n != "ui/square" && n != "ui/hole") {  // both cover their whole square
            EXPECT_LT(img.pixels[3], 10) << n << " top-left corner should be clear";
        }
        EXPECT_EQ(icons::sprite(n), s) << n << " is drawn once and shared";
    }
    // A direct lookup answers an unknown name with null, whereas loading it through the content
    // system throws DataError.
    EXPECT_EQ(icons::sprite("icons/nothing"), nullptr);
    EXPECT_GT(icons::sprite("ui/button")->border.x, 0);
}

TEST(UiIcons, AnIconIsPaintedOnlyWhenFirstDrawnOrSized) {
    int painted = 0;
    icons::addIcon("test/lazy", {[&painted](icons::Painter& p) {
                                     ++painted;
                                     p.fill(icons::circle({0.5f, 0.5f}, 0.4f), Color::white());
                                 },
                                 true});
    auto s = icons::sprite("test/lazy");
    ASSERT_TRUE(s);
    // This and the border check must stay ahead of pixelSize(), which needs the picture and so
    // raises the count from 0 to 1.
    EXPECT_EQ(painted, 0) << "looking a sprite up must not paint it";
    EXPECT_GT(s->border.x, 0) << "a sliced sprite's border is known before it is painted";
    EXPECT_EQ(s->pixelSize(), (Vec2{128, 128}));
    EXPECT_EQ(painted, 1) << "sizing paints it";
    ASSERT_TRUE(s->picture());
    EXPECT_GT(opaquePixels(*s->picture()), 0);
    EXPECT_EQ(icons::sprite("test/lazy"), s);
    EXPECT_EQ(painted, 1) << "painted once, shared after";
}

TEST_F(UiTest, DesignerDataNamesSpritesAndUnknownNamesAreReported) {
    auto coin = engine.content().loadAsset<Sprite>("icons/coin");
    EXPECT_EQ(coin, icons::sprite("icons/coin"));
    // A try block rather than EXPECT_THROW, because the message matters too: it has to contain the
    // misspelt name and the real one.
    try {
        engine.content().loadAsset<Sprite>("icons/coyn");
        FAIL() << "an unknown sprite name must be reported";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("icons/coyn"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("icons/coin"), std::string::npos) << e.what();
    }
}

TEST_F(UiTest, TweenHelpersDriveGraphics) {
    UiImage* img = image(canvas, "Bar", {}, {100, 100});
    UiText* text = element(canvas, "Coins", {}, {100, 100})->addComponent<UiText>();
    // A true result means the fill tween has already been started, so it runs alongside the ones
    // below.
    if (!tweenFill(*img, 0.5f, 0.5f)) GTEST_SKIP() << "the tween engine is not in this build yet";
    tweenCount(*text, 100, 350, 0.5f, "{0} $");
    // The count writes its starting value at once, before a frame has run.
    EXPECT_EQ(text->text, "100 $");
    tweenFade(*img, 0.25f, 0.5f);
    tweenColor(*text, Color::red(), 0.5f);
    auto* group = canvas->addComponent<CanvasGroup>();
    tweenAlpha(*group, 0, 0.5f);
    // 15 frames must land strictly inside the half-second tweens, and the 25 after them must carry
    // all of them past their end.
    frames(15);
    // stoi stops at the space before the dollar sign, so only the number is read.
    const int halfway = std::stoi(text->text);
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 350);
    frames(25);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
    EXPECT_EQ(text->color, Color::red());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(text->text, "350 $");
    EXPECT_TRUE(
        ui.buildDrawList(engine, {1080, 1920}).vertices.empty());  // the faded-out group draws nothing

    // A tween of a destroyed text ends quietly.
    tweenCount(*text, 0, 10, 1);
    // Nothing is asserted after this: the test passes if the frames run through. The text pointer
    // must not be used from here on.
    scene().destroy(&text->gameObject());
    frames(70);
}

TEST(UiTweenFormat, CountReplacesEveryPlaceholder) {
    EXPECT_EQ(formatCount("{0}", 1250), "1250");
    // The plus sign is plain text, so a negative count keeps its own sign after it.
    EXPECT_EQ(formatCount("+{0} / {0}", -3), "+-3 / -3");
    EXPECT_EQ(formatCount("LEVEL", 3), "LEVEL");
}

// Builds a screen like the game's: coin counter, level caption with a progress bar, a shop
// panel of every icon, a timer, and rounded buttons with labels.
class UiPictureTest : public UiTest {
  protected:
    UiText* label(GameObject* parent, const std::string& s, float size, Vec2 pos, Vec2 box,
                  Color c = Color::white()) {
        UiText* t = element(parent, s, pos, box)->addComponent<UiText>();
        t->text = s;
        t->fontSize = size;
        t->color = c;
        // Outline and shadow scale with the font: at size 64 both come to 5.12 units, the shadow
        // falling downwards because y points up.
        t->outlineWidth = size * 0.08f;
        t->outlineColor = Color::hex(0x1C2340);
        t->shadowOffset = {0, -size * 0.08f};
        t->shadowColor = Color{0, 0, 0, 0.35f};
        return t;
    }
    // The name serves as both object name and sprite name. It must be a known sprite, since the
    // lookup result is dereferenced without a null check.
    UiImage* sprite(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
                    Color c = Color::white()) {
        UiImage* img = image(parent, name, pos, size, c);
        img->sprite = icons::sprite(name);
        img->preserveAspect = true;
        // A sprite with a border is stretched by slices to fill its box, so keeping its aspect is
        // switched off again.
        if (img->sprite->border.x > 0) img->imageType = ImageType::Sliced, img->preserveAspect = false;
        return img;
    }
    // Places the icon at the left and shifts the label right to make room. For a 620 by 180 button
    // the icon is 126 wide, centred at x -211, and the label box is 440 wide, centred at x 45.
    GameObject* button(const std::string& text, const std::string& icon, Vec2 pos, Vec2 size, Color c) {
        UiImage* b = sprite(canvas, "ui/button", pos, size, c);
        b->gameObject().addComponent<Button>();
        GameObject* o = &b->gameObject();
        sprite(o, icon, {-size.x / 2 + size.y * 0.55f, 6}, {size.y * 0.7f, size.y * 0.7f});
        label(o, text, size.y * 0.42f, {size.y * 0.25f, 6}, {size.x - size.y, size.y});
        return o;
    }
    void build() {
        // Top: coin counter on the right, settings on the left, level caption with progress.
        GameObject* top = element(canvas, "Top", {0, -150}, {1080, 200}, {0.5f, 1});
        UiImage* pill = sprite(top, "ui/bar_bg", {300, 0}, {380, 110});
        sprite(&pill->gameObject(), "icons/coin", {-150, 0}, {120, 120});
        label(&pill->gameObject(), "1 250", 64, {40, 0}, {260, 110});
        sprite(top, "ui/circle", {-420, 0}, {130, 130}, Color::hex(0x3FA9F5));
        sprite(top, "icons/gear", {-420, 0}, {100, 100});
        label(canvas, "LEVEL 12", 110, {0, 560}, {900, 140});
        UiImage* barBg = sprite(canvas, "ui/bar_bg", {0, 450}, {700, 60});
        UiImage* fill = sprite(&barBg->gameObject(), "ui/bar_fill", {}, {690, 50}, Color::hex(0x4CD964));
        // Set after sprite() returns, because that helper may itself choose Sliced.
        fill->imageType = ImageType::Filled;
        fill->fillAmount = 0.6f;
        // The shop panel with every icon.
        UiImage* panel = sprite(canvas, "ui/panel", {0, -60}, {940, 820});
        label(&panel->gameObject(), "SHOP", 84, {0, 320}, {600, 120}, Color::hex(0xFFC928));
        const char* names[] = {"coin", "dollar", "key",  "gun",   "ball", "rope", "chest", "gear", "bag",
                               "list", "gift",   "hand", "arrow", "lock", "tick", "play",  "star", "skull"};
        // The bound must match the number of entries in names.
        for (int i = 0; i < 18; ++i) {
            // Six columns, filled row by row with integer division: i = 7 is column 1, row 1, at
            // (-198, 20).
            Vec2 at{-330.0f + 132 * (i % 6), 170.0f - 150 * (i / 6)};
            sprite(&panel->gameObject(), "ui/button", at, {120, 130}, Color::hex(0xE9EEF5));
            sprite(&panel->gameObject(), std::string("icons/") + names[i], at + Vec2{0, 6}, {96, 96});
        }
        // A radial timer and the buttons.
        sprite(&panel->gameObject(), "ui/circle", {0, -290}, {150, 150}, Color{0, 0, 0, 0.25f});
        UiImage* timer =
            sprite(&panel->gameObject(), "ui/circle", {0, -290}, {130, 130}, Color::hex(0xFF4B4B));
        timer->imageType = ImageType::Filled;
        timer->fillMethod = FillMethod::Radial360;
        timer->fillOrigin = FillOrigin::Top;
        timer->fillAmount = 0.7f;
        label(&panel->gameObject(), "x3", 60, {0, -290}, {150, 150});
        button("PLAY", "icons/play", {0, -620}, {620, 180}, Color::hex(0x4CD964));
        button("FREE", "icons/gift", {-250, -820}, {420, 140}, Color::hex(0xFFB020));
        button("NO", "icons/skull", {250, -820}, {420, 140}, Color::hex(0xFF4B4B));
    }
};

TEST_F(UiPictureTest, SampleScreenShowsItsPartsWhereTheyWereLaidOut) {
    if (!Font::defaultFont()) GTEST_SKIP() << "no UI font installed";
    build();
    const Vec2 screen{540, 960};
    Raster r(static_cast<int>(screen.x), static_cast<int>(screen.y), Color::white());
    r.gradient(Color::hex(0x7FD3FF), Color::hex(0x3A7BD5));
    rasterize(ui.buildDrawList(engine, screen), r);
    const std::string path = picturePath("snapline-ui-sample.png");
    ASSERT_TRUE(r.savePng(path));
    std::cout << "sample screen: " << path << "\n";
    // Half scale: the PLAY button's face is green, the coin in the counter gold.
    Color play = r.at(412, 780);
    // The button's centre falls at pixel (270, 790) and its right edge at 425. The label box ends
    // near 402, so x = 412 samples the bare face between the two.
    EXPECT_GT(play.g, play.r + 0.2f);
    // The counter sits 300 right of centre and the coin 150 left of that, both 150 below the top
    // edge. Halved, this gives pixel (345, 75).
    Vec2 coin{270 + (300 - 150) / 2.0f, (150) / 2.0f};
    Color c = r.at(static_cast<int>(coin.x), static_cast<int>(coin.y));
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.5f);
    EXPECT_LT(c.b, 0.45f);
}

TEST(UiIcons, SheetPicture) {
    const auto names = icons::names();
    const int cell = 136, cols = 6;
    // Rounds up so a partly filled last row gets its space: 18 names need 3 rows, 19 need 4.
    const int rows = static_cast<int>((names.size() + cols - 1) / cols);
    UiDrawList list;
    UiMesh mesh(list);
    // Flips y, since the mesh is laid out with y up while raster rows count down from the top.
    mesh.toScreen = {1, 0, 0, -1, {0, static_cast<float>(rows * cell)}};
    for (size_t i = 0; i < names.size(); ++i) {
        auto s = icons::sprite(names[i]);
        // The batch takes a raw pointer and s ends with each pass, so the shared icon must keep
        // its picture alive until rasterize has run.
        mesh.use({s->picture().get(), UiBatch::Mode::Texture});
        // Rows are counted from the bottom, so the first name lands in the top row. The offset of
        // 4 centres a 128 quad in its 136 cell.
        Vec2 lo{4.0f + cell * (i % cols), 4.0f + cell * (rows - 1 - i / cols)};
        mesh.quad(UiRect{lo, lo + Vec2{128, 128}}, s->uvMin, s->uvMax, Color::white());
    }
    Raster r(cols * cell, rows * cell, Color::hex(0x8FB8E0));
    rasterize(list, r);
    ASSERT_TRUE(r.savePng(picturePath("snapline-ui-icons.png")));
}

}  // namespace snap::test
