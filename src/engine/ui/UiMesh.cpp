/*
 * Appends vertices and indices to the draw list and starts a new batch when the material changes.
 * Points pass through toScreen as they are added, so the transform must be set before a shape is
 * drawn. Indices are counted into the last batch, which is why a batch has to be open before the
 * first one.
 */
#include "engine/ui/UiMesh.h"

namespace snap {

void UiMesh::use(const UiMaterial& m) {
    // Before the first call no batch exists although current_ already equals a default material,
    // so open_ is tested too.
    if (open_ && m == current_) return;
    current_ = m;
    open_ = true;
    UiBatch b;
    b.image = m.image;
    b.mode = m.mode;
    b.outline = m.outline;
    b.outlineColor = m.outlineColor;
    b.firstIndex = static_cast<uint32_t>(out_.indices.size());
    out_.batches.push_back(b);
}

uint32_t UiMesh::vertex(Vec2 p, Vec2 uv, Color color) {
    out_.vertices.push_back({toScreen.apply(p), uv, color});
    return static_cast<uint32_t>(out_.vertices.size() - 1);
}

void UiMesh::addIndex(uint32_t i) {
    if (!open_) use(current_);
    out_.indices.push_back(i);
    ++out_.batches.back().indexCount;
}

void UiMesh::quad(const Vec2 (&pos)[4], const Vec2 (&uv)[4], Color color) {
    if (!open_) use(current_);
    uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = vertex(pos[i], uv[i], color);
    for (int i : {0, 1, 2, 0, 2, 3}) addIndex(v[i]);
}

void UiMesh::quad(const UiRect& r, Vec2 uvMin, Vec2 uvMax, Color color) {
    // uvMin is the image's top-left: the rect's top edge takes uvMin.y.
    const Vec2 pos[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const Vec2 uv[4] = {{uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}, uvMin};
    quad(pos, uv, color);
}

void UiMesh::fan(const std::vector<Vec2>& pos, const std::vector<Vec2>& uv, Color color) {
    if (pos.size() < 3) return;
    if (!open_) use(current_);
    std::vector<uint32_t> v;
    v.reserve(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) v.push_back(vertex(pos[i], uv[i], color));
    // Neighbouring triangles share the first point: five points give (0,1,2), (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < v.size(); ++i)
        for (uint32_t k : {v[0], v[i], v[i + 1]}) addIndex(k);
}

}  // namespace snap
