// Writes UI geometry into a UiDrawList: shapes given in an element's own space (y-up) are
// mapped to screen pixels by the current transform, and consecutive shapes that share an
// image and mode share one batch.
#pragma once

#include <vector>

#include "engine/render/UiDrawList.h"
#include "engine/ui/UiGeometry.h"

namespace snap {

struct UiMaterial {
    const Image* image = nullptr;
    UiBatch::Mode mode = UiBatch::Mode::Color;
    float outline = 0;
    Color outlineColor = Color::black();
    bool operator==(const UiMaterial&) const = default;
};

class UiMesh {
  public:
    explicit UiMesh(UiDrawList& out) : out_(out) {}

    UiAffine toScreen;

    void use(const UiMaterial& material);
    // Ends the current batch: whatever is drawn next starts a new one (after a 3D model).
    void close() { open_ = false; }
    // Corners counter-clockwise from lower-left, uvs likewise.
    void quad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], Color color);
    void quad(const UiRect& rect, Vec2 uvMin, Vec2 uvMax, Color color);
    // A convex polygon drawn as a fan from its first point.
    void fan(const std::vector<Vec2>& pos, const std::vector<Vec2>& uv, Color color);

  private:
    uint32_t vertex(Vec2 p, Vec2 uv, Color color);
    void addIndex(uint32_t i);
    UiDrawList& out_;
    UiMaterial current_;
    bool open_ = false;
};

}  // namespace snap
