// The icon painter: antialiased distance shapes painted into an RGBA canvas, the way a game
// draws its icons and interface sprites in code instead of shipping image files. Shapes live in a
// unit square with y down and are negative inside. Painting is source-over on premultiplied
// colour; image() hands back the straight-alpha pixels a Sprite shows.
// Not here: which icons exist (a game registers them, Icons.h), files on disk.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"

namespace snap::icons {

using Sdf = std::function<float(Vec2)>;

float len(Vec2 v);
float dot2(Vec2 a, Vec2 b);

Sdf circle(Vec2 c, float r);
// A box of half extents `half` with corners rounded by `radius`.
Sdf box(Vec2 c, Vec2 half, float radius = 0);
Sdf capsule(Vec2 a, Vec2 b, float r);
Sdf polygon(std::vector<Vec2> v, float round = 0);
Sdf ring(Vec2 c, float r, float halfWidth);
Sdf star(Vec2 c, float outer, float inner, int points, float round = 0);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);
Sdf moved(Sdf a, Vec2 by);

// A float RGBA canvas with source-over painting.
struct Painter {
    int w, h;
    std::vector<Color> px;  // premultiplied
    Painter(int width, int height)
        : w(width), h(height), px(static_cast<size_t>(width) * height, Color::clear()) {}

    // Unit square mapped onto the canvas's shorter side.
    float unit() const { return static_cast<float>(std::min(w, h)); }
    Vec2 at(int x, int y) const { return {(x + 0.5f) / unit(), (y + 0.5f) / unit()}; }

    void paint(const Sdf& shape, const std::function<Color(Vec2)>& color, float softness = 0);
    void fill(const Sdf& shape, Color c);
    // Vertical gradient from top colour at y0 to bottom colour at y1.
    void gradient(const Sdf& shape, Color top, Color bottom, float y0, float y1);
    // Soft drop shadow of a shape.
    void shadow(const Sdf& shape, Vec2 offset = {0, 0.035f}, float blur = 0.04f, float alpha = 0.28f);
    // Shape with a dark outline and a soft shadow: the casual look of every icon.
    void outlined(const Sdf& shape, Color body, Color edge, float width = 0.035f);

    std::shared_ptr<Image> image() const;
};

}  // namespace snap::icons
