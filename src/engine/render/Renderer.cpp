/*
 * Draws one frame at a time into an offscreen target and can copy it to the window or read it back
 * as pixels. The constructor builds the shader programs and GL objects in RenderState, and its
 * ready flag gates all later drawing. drawNow() sizes the targets, draws the world, resolves the
 * multisampled picture and lays the UI over the result, so its steps depend on their order.
 * Screenshots read that same resolved picture, so they need an earlier drawNow().
 */
#include "engine/render/Renderer.h"

#include <chrono>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/internal/RenderShaders.h"
#include "engine/render/internal/RenderState.h"
#include "engine/scene/Engine.h"

namespace snap {

namespace {

// Frame timing for the stats overlay, on the steady clock in nanoseconds.
constexpr double kTicksPerSecond = 1e9;
uint64_t nowTicks() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

std::string glDescription() {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " | " + str(GL_RENDERER);
}

constexpr int64_t kEvictEveryFrames = 120;
constexpr int kMaxPictureSide = 8192;

// Stops at the first program that fails, leaving the reason in s.error. Programs built before that
// stay in the state until the destructor releases them.
bool buildPrograms(RenderState& s) {
    struct Entry {
        gl::Program* program;
        const char* name;
        const char* vs;
        const char* fs;
    };
    const Entry entries[] = {{&s.mesh, "mesh", shaders::kMeshVs, shaders::kMeshFs},
                             {&s.shadow, "shadow", shaders::kShadowVs, shaders::kShadowFs},
                             {&s.sky, "sky", shaders::kSkyVs, shaders::kSkyFs},
                             {&s.effect, "effect", shaders::kEffectVs, shaders::kEffectFs},
                             {&s.ui, "ui", shaders::kUiVs, shaders::kUiFs}};
    for (const Entry& e : entries) {
        *e.program = gl::buildProgram(e.name, e.vs, e.fs, s.error);
        if (!e.program->id) return false;
    }
    return true;
}

// OpenGL ES requires identical source and destination rectangles when the source is multisampled,
// so this copy never scales. Fitting the window is a separate blit in drawNow().
void resolve(const gl::Target& t) {
    if (t.samples <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolveFbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

Renderer::Renderer(Window& window, RendererSettings settings)
    : window_(window), settings_(settings), state_(std::make_unique<RenderState>()) {
    RenderState& s = *state_;
    if (!buildPrograms(s)) {
        log::error("renderer: " + s.error);
        return;
    }
    setupMeshPipeline(s);
    glGenVertexArrays(1, &s.uiVao);
    // glGetError returns a recorded flag, so this one check covers the preceding setup calls too.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        s.error = "OpenGL ES reported error " + std::to_string(err) + " while the renderer started";
        log::error("renderer: " + s.error);
        return;
    }
    s.ready = true;
    log::info("renderer: " + glDescription());
}

Renderer::~Renderer() {
    Camera::setScreenSize({0, 0});  // later engines without a renderer use their configured size
    // The GL deletions below need the context to be current still.
    RenderState& s = *state_;
    destroyMeshes(s);
    s.textures.clear();
    for (gl::Program* p : {&s.mesh, &s.shadow, &s.sky, &s.effect, &s.ui}) gl::destroy(*p);
    gl::destroy(s.target);
    gl::destroy(s.shadowMap);
    for (gl::StreamBuffer* b : {&s.instances, &s.effects, &s.uiVertices, &s.uiIndices, &s.uiInstances})
        gl::destroy(*b);
    for (GLuint* vao : {&s.emptyVao, &s.effectVao, &s.uiVao})
        if (*vao) glDeleteVertexArrays(1, vao);
}

bool Renderer::ready() const {
    return state_->ready;
}
const std::string& Renderer::error() const {
    return state_->error;
}

// The configured size counts only if both sides are positive: 800 by 0 follows the window. The
// lower bound of 1 keeps a window without area from asking for an empty picture.
Vec2 Renderer::screenSize() const {
    if (settings_.width > 0 && settings_.height > 0)
        return {static_cast<float>(settings_.width), static_cast<float>(settings_.height)};
    IntSize d = window_.drawableSize();
    return {static_cast<float>(std::max(d.width, 1)), static_cast<float>(std::max(d.height, 1))};
}

namespace {

// Recreates the picture only when its size changes; the sample count comes from settings that stay
// fixed after construction. A light without shadows leaves the old map in place, so going from
// 2048 to none and back to 2048 allocates nothing.
bool ensureTargets(RenderState& s, int w, int h, int samples, const Light* light) {
    if (s.target.width != w || s.target.height != h) {
        if (!gl::createTarget(s.target, w, h, samples, s.error)) return false;
    }
    int want = light && light->shadows ? light->shadowMapSize : 0;
    if (want > 0 && s.shadowMap.size != want) {
        if (!gl::createShadowMap(s.shadowMap, want, s.error)) return false;
    }
    return true;
}

void drawWorld(RenderState& s, const Camera& cam, Vec2 screen, RenderStats& stats) {
    const uint64_t start = nowTicks();
    computeView(s, cam, screen);
    computeShadowView(s);
    gatherScene(s, stats);
    stats.gatherMs = static_cast<float>((nowTicks() - start) * 1000.0 / kTicksPerSecond);
    if (s.fv.shadows) {
        drawShadowPass(s, stats);
        // The shadow pass draws into another target, so the picture's framebuffer and viewport
        // must be restored before the sky.
        glBindFramebuffer(GL_FRAMEBUFFER, s.target.drawFbo);
        glViewport(0, 0, s.target.width, s.target.height);
    }
    drawSky(s, stats);
    drawMeshBatches(s, s.opaque, false, stats);
    // Blended meshes mix with what is already in the picture, so they follow the opaque ones.
    drawMeshBatches(s, s.blended, true, stats);
    buildEffects(s);
    drawEffects(s, stats);
}

}  // namespace

void Renderer::present(Engine& engine) {
    if (settings_.drawEveryFrame) drawNow(engine);
}

void Renderer::drawNow(Engine& engine) {
    RenderState& s = *state_;
    if (!s.ready) return;
    const uint64_t start = nowTicks();
    const double freq = kTicksPerSecond;
    RenderStats stats;
    // lastPresent is zero on the first frame, which leaves frameMs at 0 instead of measuring from
    // the clock's epoch.
    if (s.lastPresent) stats.frameMs = static_cast<float>((start - s.lastPresent) / freq * 1000.0);
    s.lastPresent = start;
    ++s.frame;

    Vec2 screen = screenSize();
    int w = std::min(static_cast<int>(screen.x), kMaxPictureSide),
        h = std::min(static_cast<int>(screen.y), kMaxPictureSide);
    screen = {static_cast<float>(w), static_cast<float>(h)};
    Camera::setScreenSize(screen);
    if (!ensureTargets(s, w, h, settings_.msaaSamples, Light::main())) {
        log::error("renderer: " + s.error + "; drawing stops");
        // Clearing ready makes the failure permanent: later calls return at the top, so the error
        // is logged once and not every frame.
        s.ready = false;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.target.drawFbo);
    glViewport(0, 0, w, h);
    // glClear obeys the depth mask, so depth would keep its old values if writes were still off
    // from earlier drawing.
    glDepthMask(GL_TRUE);
    const Color& cc = settings_.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.fv.stepFraction = engine.clock().stepFraction();
    // Without a main camera the picture keeps the clear color, and the UI is still drawn over it.
    if (Camera* cam = Camera::main()) drawWorld(s, *cam, screen, stats);
    auto msSince = [&](uint64_t t) { return static_cast<float>((nowTicks() - t) / freq * 1000.0); };
    // Taken before the resolve so that cpuMs leaves it out; the UI time is added further down.
    stats.cpuMs = msSince(start);
    resolve(s.target);
    glBindFramebuffer(GL_FRAMEBUFFER, s.target.resolveFbo);
    glViewport(0, 0, w, h);
    const uint64_t uiStart = nowTicks();
    const int worldDrawCalls = stats.drawCalls;
    drawUi(s, engine, screen, stats);
    // The counter runs across all passes, so the UI share is a difference: 40 calls before and 52
    // after give 12.
    stats.uiDrawCalls = stats.drawCalls - worldDrawCalls;
    stats.cpuMs += msSince(uiStart);
    if (settings_.presentToWindow && !window_.headless()) {
        IntSize d = window_.drawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The source is single-sampled here, so the blit may stretch the picture to the window's
        // drawable size with linear filtering.
        glBlitFramebuffer(0, 0, w, h, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        window_.swapBuffers();
    }
    // Eviction runs on every 120th frame only, so an unused copy can outlive cacheKeepFrames by up
    // to 119 frames.
    if (s.frame % kEvictEveryFrames == 0) {
        s.textures.evictUnused(s.frame, settings_.cacheKeepFrames);
        evictMeshes(s, settings_.cacheKeepFrames);
    }
    stats.presentMs = msSince(start);
    stats_ = stats;
}

// Before the first draw the size is 0 by 0 and the result is empty. If the renderer is not ready,
// the buffer comes back zero-filled.
std::vector<uint8_t> Renderer::readPixels(int& width, int& height) const {
    const RenderState& s = *state_;
    width = s.target.width;
    height = s.target.height;
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!s.ready || px.empty()) return px;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // glReadPixels delivers the bottom row first, while callers expect the top row first.
    flipRows(px, width, height);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the picture is opaque
    return px;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    std::vector<uint8_t> px = readPixels(w, h);
    if (w == 0 || h == 0) {
        log::error("screenshot " + file.string() + ": nothing has been drawn yet");
        return false;
    }
    return writePng(file, w, h, px);
}

}  // namespace snap
