/*
 * Keeps a line's points and works out the width and positions to draw, without any graphics calls.
 * The setters change the stored points, while drawnPositions() returns either those or a shifted
 * copy, so following moving objects never alters the originals. Enabling registers the component;
 * disabling or destroying removes it.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/internal/RenderRegistry.h"

namespace snap {

SNAP_COMPONENT(LineRenderer)

void LineRenderer::reflect(Fields<LineRenderer>& f) {
    f.add("material", &LineRenderer::material)
        .add("width", &LineRenderer::width, 0.0f, 100.0f)
        .add("minScreenWidth", &LineRenderer::minScreenWidth, 0.0f, 1.0f)
        .add("color", &LineRenderer::color)
        .add("positions", &LineRenderer::positions);
}

float LineRenderer::drawnWidth(float depth, float fieldOfView, float screenHeight) const {
    if (width <= 0 || screenHeight <= 0) return width;
    // The visible height at this depth over the pixel count: 10 m away at 90 degrees and 1000
    // pixels, 0.02 m each. The default 0.009 then asks for 9 pixels, so 0.18 m wins over a width
    // of 0.08.
    float metresPerPixel = 2 * std::max(depth, 0.0f) * std::tan(fieldOfView * kDeg2Rad * 0.5f) / screenHeight;
    float pixels = std::max(minScreenWidth * screenHeight, minScreenWidth > 0 ? kMinPixels : 0.0f);
    return std::max(width, pixels * metresPerPixel);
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

const std::vector<Vec3>& LineRenderer::drawnPositions(float fraction) const {
    auto shift = [fraction](const Ref<GameObject>& o) {
        if (!o) return Vec3{};
        const Transform& t = o->transform();
        // Only the offset between drawn and physical position counts; rotation is ignored.
        return t.drawnPosition(fraction) - t.position();
    };
    const Vec3 first = shift(startFollows_), last = shift(endFollows_);
    const size_t n = positions.size();
    if ((first == Vec3{} && last == Vec3{}) || n == 0) return positions;
    drawn_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The middle of three points moves by the average of both shifts; a lone point follows the
        // start.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        drawn_[i] = positions[i] + lerp(first, last, t);
    }
    // This buffer is reused, so the next call may overwrite what the reference shows.
    return drawn_;
}

void LineRenderer::OnEnable() {
    RenderRegistry<LineRenderer>::add(this);
}
void LineRenderer::OnDisable() {
    RenderRegistry<LineRenderer>::remove(this);
}
LineRenderer::~LineRenderer() {
    // Removes the pointer even if OnDisable() did not run before destruction.
    RenderRegistry<LineRenderer>::remove(this);
}

}  // namespace snap
