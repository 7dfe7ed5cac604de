/*
 * Checks how pictures leave the renderer and how PNG files come back in. One test draws two
 * coloured bands on request, saves them and decodes the file with stb_image to compare size and
 * row order. Others write PNG files directly, load one as a material texture, and compare the
 * picture size with the window's. The tests that draw share one hidden window and are skipped when
 * no GL context can be made; the last one provokes that failure in a child process.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiLayer.h"
#include "engine/scene/Content.h"

using namespace snap;
using namespace snap::test;

namespace {

// A red band over the top 10 rows and a green one over the bottom 10.
class Bands : public UiLayer {
  public:
    const UiDrawList& buildDrawList(Engine&, Vec2 s) override {
        list_.clear();
        band(0, 10, Color::red());
        // y counts down from the top, so the rows just before s.y are the bottom of the picture.
        band(s.y - 10, s.y, Color::hex(0x00ff00));
        width_ = s.x;
        return list_;
    }

  private:
    void band(float y0, float y1, Color c) {
        // Indices count from the start of the whole list. The second band has b = 4 and uses 4, 5,
        // 6 and 4, 6, 7.
        uint32_t b = static_cast<uint32_t>(list_.vertices.size());
        list_.vertices.insert(
            list_.vertices.end(),
            {{{0, y0}, {}, c}, {{width_, y0}, {}, c}, {{width_, y1}, {}, c}, {{0, y1}, {}, c}});
        list_.indices.insert(list_.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        // The six indices were just appended, so the band's range starts six before the end: at 0
        // for the first band and at 6 for the second.
        list_.batches.push_back({nullptr, UiBatch::Mode::Color, 0, Color::black(), 0, 0, 0, 0,
                                 static_cast<uint32_t>(list_.indices.size() - 6), 6});
    }
    UiDrawList list_;
    // buildDrawList stores the real width after adding the bands, so the first list uses this
    // value, wide enough to reach past the right edge of the picture.
    float width_ = 10000;
};

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // Rows run from the top with four bytes per pixel: at(500, 2) in a picture 1080 wide starts at
    // byte (2 * 1080 + 500) * 4 = 10640. Nothing checks the range, so the tests assert the size
    // first.
    Rgb at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

Png readPng(const std::filesystem::path& p) {
    Png out;
    int n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which at() depends on; n receives
    // the file's own count. When decoding fails the result is null and px stays empty.
    stbi_uc* d = stbi_load(p.string().c_str(), &out.w, &out.h, &n, 4);
    if (d) out.px.assign(d, d + static_cast<size_t>(out.w) * out.h * 4);
    stbi_image_free(d);
    return out;
}

TEST(RenderScreenshots, HeadlessPicturesAreDrawnOnRequestAtTheirOwnSizeTopRowFirst) {
    std::string why;
    Window* window = sharedTestWindow(why);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << why;
    TempDir dir;
    Engine engine{testConfig()};
    RendererSettings rs;
    // Far larger than the 64 x 64 test window, so a picture that took its size from the window
    // would fail the size checks.
    rs.width = 1080;
    rs.height = 1920;
    rs.presentToWindow = false;
    // frame() then runs the engine without drawing, so there is no picture to save until drawNow
    // is called.
    rs.drawEveryFrame = false;
    auto& renderer = engine.addService<Renderer>(*window, rs);
    auto& bands = engine.addService<Bands>();
    engine.exposeService<UiLayer>(bands);
    engine.frame(1.0f / 60);
    EXPECT_EQ(renderer.stats().drawCalls, 0) << "nothing drawn until asked";
    EXPECT_FALSE(renderer.saveScreenshot(dir.path / "early.png"));

    renderer.drawNow(engine);
    std::filesystem::path file = dir.path / "screen" / "XS" / "0.png";  // folders are made as needed
    ASSERT_TRUE(saveScreenshot(file));
    Png png = readPng(file);
    ASSERT_EQ(png.w, 1080);
    ASSERT_EQ(png.h, 1920);
    EXPECT_LE(png.at(500, 2).distanceTo({255, 0, 0}), 3) << "the UI's top band is the file's first rows";
    // Row 1917 belongs to the green band, rows 1910 to 1919. An upside-down file would have red
    // here.
    EXPECT_LE(png.at(500, 1917).distanceTo({0, 255, 0}), 3);
    EXPECT_EQ(png.px[3], 255) << "pictures are opaque";
}

TEST(RenderScreenshots, UnwritablePlacesAreReportedNotFatal) {
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    std::vector<std::string> lines;
    auto old = snap::log::setSink([&](snap::log::Level, std::string_view m) { lines.emplace_back(m); });
    // On Linux no folder can be made under /proc, not even by root, so this fails on any account.
    // The second call fails because its pixel data is empty for a 4 x 4 picture.
    EXPECT_FALSE(writePng("/proc/no-such-place/shot.png", 4, 4, px));
    EXPECT_FALSE(writePng("shot.png", 4, 4, {}));
    snap::log::setSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("/proc/no-such-place/shot.png"), std::string::npos) << lines[0];
}

TEST(RenderScreenshots, MaterialTexturesLoadFromPngFiles) {
    TempDir dir;
    std::vector<uint8_t> px;
    // Blue rises by 30 per pixel, so each of the six can be told apart. The last one has 150; with
    // the rows swapped it would be 60.
    for (int i = 0; i < 6; ++i) px.insert(px.end(), {10, 20, static_cast<uint8_t>(30 * i), 255});
    ASSERT_TRUE(writePng(dir.path / "textures" / "wood.png", 3, 2, px));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded. The alpha 80 is 128 of 255, about one half.
    std::ofstream(dir.path / "Wood.json")
        << R"({"type": "Material", "texture": "textures/wood.png", "color": "#ffffff80"})";
    Engine engine{testConfig(dir.path)};
    auto m = engine.content().loadAsset<Material>("Wood.json");
    ASSERT_TRUE(m->texture);
    EXPECT_EQ(m->texture->width, 3);
    EXPECT_EQ(m->texture->height, 2);
    EXPECT_EQ(m->texture->pixels[5 * 4 + 2], 150) << "the last pixel of the bottom row";
    EXPECT_TRUE(m->blended()) << "alpha below 1 draws blended";
}

TEST(RenderScreenshots, PicturesFollowTheWindowWhenNoSizeIsSet) {
    std::string why;
    Window* window = sharedTestWindow(why);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << why;
    Engine engine{testConfig()};
    RendererSettings rs;
    rs.presentToWindow = false;
    auto& renderer = engine.addService<Renderer>(*window, rs);
    engine.frame(1.0f / 60);
    // The size is asked of the window rather than taken as 64, since drawable pixels can differ
    // from the size requested.
    IntSize d = window->drawableSize();
    EXPECT_EQ(renderer.screenSize(), (Vec2{static_cast<float>(d.width), static_cast<float>(d.height)}));
    EXPECT_EQ(Camera::screenSize(), renderer.screenSize()) << "rays and the UI see the size drawn";
    int w = 0, h = 0;
    renderer.readPixels(w, h);
    EXPECT_EQ(w, d.width);
    EXPECT_EQ(h, d.height);
}

// Runs in a fresh copy of the test program, where Mesa cannot find its drivers.
TEST(RenderScreenshotsDeathTest, NoContextGivesAClearMessageAndNoCrash) {
    // The child starts the program anew instead of just forking, so it does not inherit a driver
    // that earlier tests have loaded, and the variables set below still take effect.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes when the child exits with 0, which means no window was made, and its error output
    // holds the message. The flush matters because _Exit does not write out buffered streams.
    EXPECT_EXIT(
        {
            setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
            setenv("EGL_LOG_LEVEL", "fatal", 1);
            std::string error;
            WindowSettings s;
            s.headless = true;
            auto w = Window::create(s, error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::fflush(stderr);
            std::_Exit(w ? 1 : 0);  // no exit-time leak report about the library's half-made state
        },
        ::testing::ExitedWithCode(0), "could not open an OpenGL ES 3.0 window");
}

}  // namespace
