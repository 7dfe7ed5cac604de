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

#include "engine/base/Math.h"
#include "engine/scene/Service.h"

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
    // Off: present() draws nothing and pictures are drawn on request with drawNow(), so a
    // headless run pays for rendering only in the frames it captures.
    bool drawEveryFrame = true;
    Color clearColor = Color::hex(0x202830);  // behind everything when no camera is live
    int cacheKeepFrames = 600;                // GPU copies unused this long are dropped
};

// What the last frame cost; the --stats overlay shows it.
struct RenderStats {
    float frameMs = 0;    // wall time between the last two presents
    float cpuMs = 0;      // gathering and issuing the GL calls of the 3D and UI passes
    float presentMs = 0;  // all of the draw, with multisample resolve, UI and swap
    float gatherMs = 0;   // our own share: culling and batching the scene, before any GL call
    float uiBuildMs = 0;  // our own share of the interface pass: laying it out into a draw list
    int drawCalls = 0;    // every pass included
    int shadowDrawCalls = 0;
    int uiDrawCalls = 0;  // the interface pass, its models included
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

    // Draws the frame when drawEveryFrame is set.
    void present(Engine& engine) override;
    // Draws the current state of the scenes right now (and shows it when presentToWindow).
    void drawNow(Engine& engine);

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
