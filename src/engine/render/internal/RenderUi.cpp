// The interface pass: the UI layer's draw list over the resolved picture. Consecutive batches
// are drawn as one run, a single call: every vertex carries its batch's mode, outline and which
// of the run's textures it samples. A run ends where the scissor changes, where a model is drawn
// between two batches, or where it would need more than kUiTextures textures. Triangles keep the list's
// order, so blending gives the same picture as one call per batch.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/UiLayer.h"
#include "engine/render/internal/RenderState.h"
#include "engine/scene/Engine.h"

namespace snap {

namespace {

constexpr float kUnclaimed = -1;  // the mode of a vertex no batch has used yet

enum UiMode { kColour = 0, kTexture = 1, kDistanceField = 2, kAlphaTexture = 3 };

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

UiMode modeOf(const UiBatch& b) {
    if (!b.image || b.mode == UiBatch::Mode::Color) return kColour;
    if (b.mode == UiBatch::Mode::DistanceField) return kDistanceField;
    return b.image->channels == 1 ? kAlphaTexture : kTexture;
}

struct Look {
    float style[4];
    Color outline;
    bool sameAs(const UiDrawVertex& v) const {
        return std::equal(style, style + 4, v.style) && outline.r == v.outlineColor.r &&
               outline.g == v.outlineColor.g && outline.b == v.outlineColor.b &&
               outline.a == v.outlineColor.a;
    }
};

bool sameClip(const UiRun& r, const UiBatch& b) {
    return r.clipX == b.clipX && r.clipY == b.clipY && r.clipW == b.clipW && r.clipH == b.clipH;
}

// The unit the run binds this texture to, adding it when there is room; -1 when there is none.
int unitIn(UiRun& r, GLuint texture) {
    for (size_t u = 0; u < kUiTextures; ++u) {
        if (r.textures[u] == texture) return static_cast<int>(u);
        if (r.textures[u] == 0) {
            r.textures[u] = texture;
            return static_cast<int>(u);
        }
    }
    return -1;
}

class RunBuilder {
  public:
    RunBuilder(RenderState& s, const UiDrawList& list) : s_(s), list_(list) {
        s.uiDrawVertices.clear();
        s.uiDrawIndices.clear();
        s.uiRuns.clear();
        s.uiDrawVertices.reserve(list.vertices.size());
        for (const UiVertex& v : list.vertices) s.uiDrawVertices.push_back({v, {kUnclaimed, 0, 0, 0}, {}});
    }

    void add(size_t batch) {
        const UiBatch& b = list_.batches[batch];
        const UiMode mode = modeOf(b);
        const GLuint texture = mode == kColour ? 0 : s_.textures.get(*b.image, s_.frame);
        if (needsNewRun(batch, b, texture)) startRun(batch, b);
        UiRun& run = s_.uiRuns.back();
        const int unit = mode == kColour ? 0 : unitIn(run, texture);
        const bool outlined = mode == kDistanceField;
        Look look{{static_cast<float>(mode), static_cast<float>(unit), 0.0f, outlined ? b.outline : 0.0f},
                  outlined ? b.outlineColor : Color{0, 0, 0, 0}};
        copies_.clear();
        for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k)
            s_.uiDrawIndices.push_back(claim(list_.indices[k], look));
        run.indexCount += b.indexCount;
    }

  private:
    bool needsNewRun(size_t batch, const UiBatch& b, GLuint texture) {
        bool modelBetween = false;
        for (; nextModel_ < list_.models.size() && list_.models[nextModel_].beforeBatch <= batch;
             ++nextModel_)
            modelBetween = true;
        if (s_.uiRuns.empty() || modelBetween || !sameClip(s_.uiRuns.back(), b)) return true;
        if (!texture) return false;
        UiRun probe = s_.uiRuns.back();
        return unitIn(probe, texture) < 0;
    }

    void startRun(size_t batch, const UiBatch& b) {
        UiRun r;
        r.firstBatch = batch;
        r.clipX = b.clipX;
        r.clipY = b.clipY;
        r.clipW = b.clipW;
        r.clipH = b.clipH;
        r.firstIndex = static_cast<uint32_t>(s_.uiDrawIndices.size());
        s_.uiRuns.push_back(r);
    }

    // The vertex with this batch's look: the list's own the first time, a copy when another
    // batch with another look already uses it.
    uint32_t claim(uint32_t index, const Look& look) {
        UiDrawVertex& v = s_.uiDrawVertices[index];
        if (v.style[0] == kUnclaimed) {
            std::copy(look.style, look.style + 4, v.style);
            v.outlineColor = look.outline;
            return index;
        }
        if (look.sameAs(v)) return index;
        auto [it, added] = copies_.try_emplace(index, static_cast<uint32_t>(s_.uiDrawVertices.size()));
        if (added) {
            UiDrawVertex copy = v;
            std::copy(look.style, look.style + 4, copy.style);
            copy.outlineColor = look.outline;
            s_.uiDrawVertices.push_back(copy);
        }
        return it->second;
    }

    RenderState& s_;
    const UiDrawList& list_;
    size_t nextModel_ = 0;
    std::unordered_map<uint32_t, uint32_t> copies_;  // this batch's copies of shared vertices
};

void bindUiBuffers(RenderState& s) {
    glBindVertexArray(s.uiVao);
    s.uiVertices.upload(s.uiDrawVertices.data(), s.uiDrawVertices.size() * sizeof(UiDrawVertex));
    s.uiIndices.upload(s.uiDrawIndices.data(), s.uiDrawIndices.size() * sizeof(uint32_t));
    const GLsizei stride = sizeof(UiDrawVertex);
    auto attribute = [&](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices.id);
    attribute(0, 2, offsetof(UiDrawVertex, vertex) + offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiDrawVertex, vertex) + offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiDrawVertex, vertex) + offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiDrawVertex, style));
    attribute(4, 4, offsetof(UiDrawVertex, outlineColor));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices.id);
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
    for (size_t u = 0; u < kUiTextures; ++u) {
        const std::string name = "uTexture" + std::to_string(u);
        glUniform1i(s.ui.uniform(name.c_str()), static_cast<GLint>(u));
    }
}

void drawRun(const UiRun& r, int screenHeight, RenderStats& stats) {
    if (r.clipW > 0 && r.clipH > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.clipX, screenHeight - r.clipY - r.clipH, r.clipW, r.clipH);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    for (size_t u = 0; u < kUiTextures && r.textures[u]; ++u) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u));
        glBindTexture(GL_TEXTURE_2D, r.textures[u]);
    }
    glActiveTexture(GL_TEXTURE0);  // the models' materials bind theirs on the first unit
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(r.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(r.indexCount / 3);
}

}  // namespace

// Runs and models in the list's order: each model goes before the batch it names.
void drawUi(RenderState& s, Engine& engine, Vec2 screen, RenderStats& stats) {
    UiLayer* layer = engine.service<UiLayer>();
    if (!layer) return;
    const auto start = std::chrono::steady_clock::now();
    const UiDrawList& list = layer->buildDrawList(engine, screen);
    stats.uiBuildMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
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
    RunBuilder runs(s, list);
    if (hasBatches) {
        for (size_t i = 0; i < list.batches.size(); ++i)
            if (list.batches[i].indexCount > 0) runs.add(i);
        bindUiBuffers(s);
    }
    prepareUiModels(s, list, screen);
    size_t nextModel = 0;
    bool uiProgram = false;
    auto modelsBefore = [&](size_t batch) {
        for (; nextModel < list.models.size() && list.models[nextModel].beforeBatch <= batch; ++nextModel) {
            drawUiModel(s, list, nextModel, screen, stats);
            uiProgram = false;
        }
    };
    for (const UiRun& r : s.uiRuns) {
        modelsBefore(r.firstBatch);
        if (!uiProgram) {
            if (nextModel > 0) endUiModels();
            useUiProgram(s, screen);
            uiProgram = true;
        }
        drawRun(r, static_cast<int>(screen.y), stats);
    }
    modelsBefore(SIZE_MAX);
    if (!list.models.empty()) endUiModels();
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace snap
