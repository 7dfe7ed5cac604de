/*
 * Works out the scale from reference resolution to screen, and the drawing order of canvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace snap {

float CanvasScaling::scaleFactor(Vec2 screen) const {
    // Keeps the divisions and logarithms below defined when a size is zero or negative.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    if (fitInside) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float byWidth = std::log2(screen.x / referenceResolution.x);
    float byHeight = std::log2(screen.y / referenceResolution.y);
    // At 0.5, a 2160x960 screen against 1080x1920 blends 1 and -1 to 0, so the factor is 1;
    // averaging the plain ratios would give 1.25.
    return std::exp2(lerp(byWidth, byHeight, clamp01(matchWidthOrHeight)));
}

bool Canvas::drawsBelow(const Canvas& a, const Canvas& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.sortOrder < b.sortOrder;
}

void Canvas::reflect(Fields<Canvas>& f) {
    f.add("layer", &Canvas::layer)
        .add("sortOrder", &Canvas::sortOrder)
        .add("referenceResolution", &Canvas::referenceResolution)
        .add("matchWidthOrHeight", &Canvas::matchWidthOrHeight, 0.0f, 1.0f)
        .add("fitInside", &Canvas::fitInside);
}

SNAP_COMPONENT(Canvas)

}  // namespace snap
