// A sprite: a rectangle of an Image, with an optional nine-slice border, used by UI images and
// world-space sprite renderers alike. Designer data names sprites as assets ("icons/coin").
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/UiDrawList.h"

namespace snap {

struct Sprite {
    std::string name;
    std::shared_ptr<Image> image;
    Vec2 uvMin{0, 0};  // top-left of the sprite's rectangle in the image, 0..1
    Vec2 uvMax{1, 1};
    // Nine-slice border in source pixels: left, bottom, right, top (0 = plain stretch).
    Vec4 border;
    float pixelsPerUnit = 100;  // world-space size: pixel width / pixelsPerUnit metres
    Vec2 pixelSize() const {
        return image ? Vec2{(uvMax.x - uvMin.x) * image->width, (uvMax.y - uvMin.y) * image->height} : Vec2{};
    }
};

}  // namespace snap
