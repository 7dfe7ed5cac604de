// The renderer service: draws each frame in present() with OpenGL ES 3.0 into an offscreen
// picture of its own (so screenshots do not depend on the window), then shows it in the
// window. Passes: shadow map of the main light, sky gradient, opaque meshes (instanced by
// mesh + material), lines, then blended meshes, sprites and particles, then the UI draw list
// of the UiLayer service when there is one. Reads the main Camera and Light and every enabled
// MeshRenderer, LineRenderer, SpriteRenderer and ParticleSystem of both scenes.
// Not here: the window and context (Window), PNG files (Screenshot).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Service.h"

namespace snap {

class Window;
struct RenderState;

struct RendererSettings {
    // Picture size in pixels; 0 follows the window's drawable size (headless: --size).
    int width = 0;
    int height = 0;
    int msaaSamples = 4;
    // Show each frame in the window (off for headless pictures).
    bool presentToWindow = true;
    Color clearColor = Color::hex(0x202830);  // behind everything when no camera is live
    int cacheKeepFrames = 600;                // GPU copies unused this long are dropped
};

// What the last frame cost; the --stats overlay shows it.
struct RenderStats {
    float frameMs = 0;  // wall time between the last two presents
    float cpuMs = 0;    // time spent in present() submitting the frame
    int drawCalls = 0;  // every pass included
    int shadowDrawCalls = 0;
    int triangles = 0;
    int instances = 0;  // mesh objects drawn
    int culled = 0;     // mesh objects outside the view
};

class Renderer : public Service {
  public:
    // Needs the window's context to be current. On failure ready() is false, error() says why
    // and present() does nothing.
    explicit Renderer(Window& window, RendererSettings settings = {});
    ~Renderer() override;

    bool ready() const;
    const std::string& error() const;
    const RendererSettings& settings() const { return settings_; }
    const RenderStats& stats() const { return stats_; }
    // The picture's size in pixels: the space of screen points, pointer events and the UI.
    Vec2 screenSize() const;

    void present(Engine& engine) override;

    // The last drawn picture, RGBA8, top row first.
    std::vector<uint8_t> readPixels(int& width, int& height) const;
    bool saveScreenshot(const std::filesystem::path& file) const;

  private:
    Window& window_;
    RendererSettings settings_;
    RenderStats stats_;
    std::unique_ptr<RenderState> state_;
};

}  // namespace snap
