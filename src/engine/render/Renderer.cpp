#include "engine/render/Renderer.h"

#include <chrono>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiLayer.h"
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

// Every index must name a vertex and every batch must lie inside the index list; a list
// that breaks this is skipped whole rather than letting the GPU read past the buffers.
bool validUiList(const UiDrawList& list) {
    const uint32_t vertexCount = static_cast<uint32_t>(list.vertices.size());
    for (uint32_t i : list.indices)
        if (i >= vertexCount) return false;
    for (const UiBatch& b : list.batches)
        if (static_cast<size_t>(b.firstIndex) + b.indexCount > list.indices.size()) return false;
    return true;
}

int uiMode(const UiBatch& b) {
    if (!b.image || b.mode == UiBatch::Mode::Color) return 0;
    return b.mode == UiBatch::Mode::Texture ? 1 : 2;
}

void bindUiBuffers(RenderState& s, const UiDrawList& list) {
    glBindVertexArray(s.uiVao);
    s.uiVertices.upload(list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    s.uiIndices.upload(list.indices.data(), list.indices.size() * sizeof(uint32_t));
    const GLsizei stride = sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices.id);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices.id);
}

void drawUiBatch(RenderState& s, const UiBatch& b, int screenHeight, RenderStats& stats) {
    const gl::Program& p = s.ui;
    if (b.clipW > 0 && b.clipH > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.clipX, screenHeight - b.clipY - b.clipH, b.clipW, b.clipH);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    int mode = uiMode(b);
    glUniform1i(p.uniform("uMode"), mode);
    if (mode != 0) {
        glBindTexture(GL_TEXTURE_2D, s.textures.get(*b.image, s.frame));
        glUniform1i(p.uniform("uSingleChannel"), b.image->channels == 1 ? 1 : 0);
        glUniform1f(p.uniform("uOutline"), b.outline);
        glUniform4f(p.uniform("uOutlineColor"), b.outlineColor.r, b.outlineColor.g, b.outlineColor.b,
                    b.outlineColor.a);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(b.indexCount / 3);
}

void useUiProgram(RenderState& s, Vec2 screen) {
    glBindVertexArray(s.uiVao);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.ui.id);
    glUniform2f(s.ui.uniform("uScreen"), screen.x, screen.y);
    glUniform1i(s.ui.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
}

// Batches and models in the list's order: each model goes before the batch it names.
void drawUi(RenderState& s, Engine& engine, Vec2 screen, RenderStats& stats) {
    UiLayer* layer = engine.service<UiLayer>();
    if (!layer) return;
    const UiDrawList& list = layer->buildDrawList(engine, screen);
    const bool hasBatches = !list.batches.empty() && !list.indices.empty();
    if (!hasBatches && list.models.empty()) return;
    if (!validUiList(list)) {
        if (s.warnedBrokenUi) return;
        s.warnedBrokenUi = true;
        log::error(
            "renderer: the UI draw list has an index or batch outside its buffers; the UI is not drawn while "
            "it stays broken");
        return;
    }
    if (hasBatches) bindUiBuffers(s, list);
    prepareUiModels(s, list, screen);
    size_t nextModel = 0;
    bool uiProgram = false;
    auto modelsBefore = [&](size_t batch) {
        for (; nextModel < list.models.size() && list.models[nextModel].beforeBatch <= batch; ++nextModel) {
            drawUiModel(s, list, nextModel, screen, stats);
            uiProgram = false;
        }
    };
    for (size_t i = 0; i < list.batches.size(); ++i) {
        modelsBefore(i);
        const UiBatch& b = list.batches[i];
        if (b.indexCount == 0) continue;
        if (!uiProgram) {
            if (nextModel > 0) endUiModels();
            useUiProgram(s, screen);
            uiProgram = true;
        }
        drawUiBatch(s, b, static_cast<int>(screen.y), stats);
    }
    modelsBefore(SIZE_MAX);
    if (!list.models.empty()) endUiModels();
    glDisable(GL_SCISSOR_TEST);
}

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

Vec2 Renderer::screenSize() const {
    if (settings_.width > 0 && settings_.height > 0)
        return {static_cast<float>(settings_.width), static_cast<float>(settings_.height)};
    IntSize d = window_.drawableSize();
    return {static_cast<float>(std::max(d.width, 1)), static_cast<float>(std::max(d.height, 1))};
}

namespace {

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
        glBindFramebuffer(GL_FRAMEBUFFER, s.target.drawFbo);
        glViewport(0, 0, s.target.width, s.target.height);
    }
    drawSky(s, stats);
    drawMeshBatches(s, s.opaque, false, stats);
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
        s.ready = false;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.target.drawFbo);
    glViewport(0, 0, w, h);
    glDepthMask(GL_TRUE);
    const Color& cc = settings_.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.fv.stepFraction = engine.clock().stepFraction();
    if (Camera* cam = Camera::main()) drawWorld(s, *cam, screen, stats);
    auto msSince = [&](uint64_t t) { return static_cast<float>((nowTicks() - t) / freq * 1000.0); };
    stats.cpuMs = msSince(start);
    resolve(s.target);
    glBindFramebuffer(GL_FRAMEBUFFER, s.target.resolveFbo);
    glViewport(0, 0, w, h);
    const uint64_t uiStart = nowTicks();
    const int worldDrawCalls = stats.drawCalls;
    drawUi(s, engine, screen, stats);
    stats.uiDrawCalls = stats.drawCalls - worldDrawCalls;
    stats.cpuMs += msSince(uiStart);
    if (settings_.presentToWindow && !window_.headless()) {
        IntSize d = window_.drawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        window_.swapBuffers();
    }
    if (s.frame % kEvictEveryFrames == 0) {
        s.textures.evictUnused(s.frame, settings_.cacheKeepFrames);
        evictMeshes(s, settings_.cacheKeepFrames);
    }
    stats.presentMs = msSince(start);
    stats_ = stats;
}

std::vector<uint8_t> Renderer::readPixels(int& width, int& height) const {
    const RenderState& s = *state_;
    width = s.target.width;
    height = s.target.height;
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!s.ready || px.empty()) return px;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.target.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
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
