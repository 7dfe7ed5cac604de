#include "engine/render/LineRenderer.h"

#include <cassert>

#include "engine/render/internal/RenderRegistry.h"

namespace snap {

SNAP_COMPONENT(LineRenderer)

void LineRenderer::reflect(Fields<LineRenderer>& f) {
    f.add("material", &LineRenderer::material)
        .add("width", &LineRenderer::width, 0.0f, 100.0f)
        .add("color", &LineRenderer::color)
        .add("positions", &LineRenderer::positions);
}

void LineRenderer::setPositionCount(int count) {
    count = std::max(count, 0);
    Vec3 fill = positions.empty() ? Vec3{} : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::setPosition(int index, Vec3 p) {
    assert(index >= 0 && index < positionCount() && "LineRenderer::setPosition: call setPositionCount first");
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::OnEnable() {
    RenderRegistry<LineRenderer>::add(this);
}
void LineRenderer::OnDisable() {
    RenderRegistry<LineRenderer>::remove(this);
}
LineRenderer::~LineRenderer() {
    RenderRegistry<LineRenderer>::remove(this);
}

}  // namespace snap
