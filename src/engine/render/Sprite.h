// A sprite: a rectangle of an Image, with an optional nine-slice border, used by UI images and
// world-space sprite renderers alike. Designer data names sprites as assets ("icons/coin").
// A sprite painted in code may leave its image empty and say how to paint it: the first look at
// its pixels or size (picture(), pixelSize()) paints it, so sprites nothing shows cost nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/UiDrawList.h"

namespace snap {

struct Sprite {
    std::string name;
    // The pixels, or null until paint fills them. Read them through picture().
    mutable std::shared_ptr<Image> image;
    // Makes the pixels on first use; cleared once it has run.
    mutable std::function<std::shared_ptr<Image>()> paint;
    Vec2 uvMin{0, 0};  // top-left of the sprite's rectangle in the image, 0..1
    Vec2 uvMax{1, 1};
    // Nine-slice border in source pixels: left, bottom, right, top (0 = plain stretch).
    Vec4 border;
    float pixelsPerUnit = 100;  // world-space size: pixel width / pixelsPerUnit metres
    // The image, painted now if it has not been yet; null for a sprite with neither.
    const std::shared_ptr<Image>& picture() const {
        if (!image && paint) {
            image = paint();
            paint = nullptr;
        }
        return image;
    }
    Vec2 pixelSize() const {
        const Image* im = picture().get();
        return im ? Vec2{(uvMax.x - uvMin.x) * im->width, (uvMax.y - uvMin.y) * im->height} : Vec2{};
    }
};

}  // namespace snap
