// Offscreen rendering for tests: one hidden ES 3.0 window (SDL's offscreen driver) for the
// whole run, an engine per test with a Renderer drawing a small picture, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace snap::test {

// Null (with the reason in why) when this machine cannot make a GL ES 3.0 context at all.
inline Window* sharedTestWindow(std::string& why) {
    static std::string error;
    // Kept until the process ends: the GL driver stays loaded, so a leak report at exit can
    // name the driver's own allocations (and the suppression list can skip them).
    static Window* window = [] {
        WindowSettings s;
        s.headless = true;
        s.width = 64;
        s.height = 64;
        return Window::create(s, error).release();
    }();
    why = error;
    return window;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    int distanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override {
        std::string why;
        window_ = sharedTestWindow(why);
        if (!window_) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << why;
        RendererSettings rs;
        rs.width = kWidth;
        rs.height = kHeight;
        rs.presentToWindow = false;
        renderer_ = &engine.addService<Renderer>(*window_, rs);
        ASSERT_TRUE(renderer_->ready()) << renderer_->error();
    }

    Vec2 screen() const { return {static_cast<float>(kWidth), static_cast<float>(kHeight)}; }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
        pixels_ = renderer_->readPixels(w_, h_);
    }
    Rgb pixel(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    Rgb pixelAt(Vec3 screenPoint) const {
        return pixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
    }
    // Saved in the build folder (build/pictures/) so a person can look at it.
    std::filesystem::path savePicture(const std::string& name) const {
        std::filesystem::path p =
            std::filesystem::path(SNAPLINE_BINARY).parent_path() / "pictures" / (name + ".png");
        renderer_->saveScreenshot(p);
        return p;
    }

    Engine engine{testConfig(SNAPLINE_CONTENT_DIR)};
    Window* window_ = nullptr;
    Renderer* renderer_ = nullptr;

  private:
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
};

}  // namespace snap::test
