// What the UI pass hands the renderer: textured, coloured triangles in screen pixels (origin
// top-left), in drawing order, batched by image, and small lit 3D models placed between the
// batches. Images are CPU pixel buffers that the renderer uploads when it first sees them or
// when their version changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace snap {

class Mesh;
struct Material;

// Pixels in memory: RGBA8 (channels 4) or a single channel (channels 1, e.g. a glyph atlas of
// signed distances). Bump version after changing pixels.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
    const uint64_t id = nextId();

  private:
    static uint64_t nextId();
};

struct UiVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;
    Color color;  // premultiplied by nothing: plain RGBA, alpha blended
};

struct UiBatch {
    enum class Mode : uint8_t { Color, Texture, DistanceField };
    const Image* image = nullptr;  // null: untextured
    Mode mode = Mode::Color;
    // DistanceField only: outline width and colour, in distance units (0 = none).
    float outline = 0;
    Color outlineColor = Color::black();
    // Scissor in screen pixels; width 0 means none.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// A mesh drawn over what the UI drew before it, with its own cleared depth so it neither cuts
// into the 3D scene nor into other models. Lit by the renderer's fixed UI light.
struct UiModelDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // paints every sub-mesh; null: each sub-mesh's own
    // Mesh space to screen pixels: x right, y down, z toward the viewer.
    Mat4 model;
    float alpha = 1;  // fades the whole model (blended when below 1)
    // Drawn after every batch before this index and before the rest.
    uint32_t beforeBatch = 0;
    // Scissor in screen pixels; width 0 means none.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiModelDraw> models;  // in drawing order
    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        models.clear();
    }
};

}  // namespace snap
