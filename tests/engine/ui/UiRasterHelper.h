// A small CPU rasteriser for UI draw lists, so tests can look at what the UI draws without GL:
// triangles filled with interpolated colour and uv, textures sampled bilinearly, distance-field
// glyphs shaded like the renderer's shader (edge at 0.5, outline band below it).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/UiDrawList.h"

namespace snap::test {

struct Raster {
    int width = 0, height = 0;
    std::vector<Color> pixels;
    Raster(int w, int h, Color background)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, background) {}
    Color at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Vertical gradient background.
    void gradient(Color top, Color bottom);
    bool savePng(const std::string& path) const;
};

void rasterize(const UiDrawList& list, Raster& target);

// Sum of the triangle areas of a draw list, in square pixels.
float drawnArea(const UiDrawList& list);

}  // namespace snap::test
