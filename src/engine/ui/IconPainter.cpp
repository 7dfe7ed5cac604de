/*
 * Builds shapes as distance functions and paints them onto a float canvas. Each builder returns a
 * closure that owns copies of its inputs, so shapes can be combined freely and outlive their
 * parts. The painting methods fill, gradient and shadow go through paint(), which evaluates the
 * shape at every pixel centre and blends the colour over what is there, so call order is stacking
 * order. image() finally converts the canvas to 8-bit pixels.
 */
#include "engine/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

namespace snap::icons {

float len(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

Sdf circle(Vec2 c, float r) {
    return [=](Vec2 p) { return len(p - c) - r; };
}
Sdf box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // q is measured from the centre of the rounded corner. With half 0.3 and radius 0.1, a
        // point 0.4 to the right of the centre has q.x = 0.2, and the result is 0.2 - 0.1 = 0.1
        // outside.
        Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
        Vec2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return len(o) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf capsule(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float l2 = dot2(ba, ba);
        // When both ends coincide there is no direction to project on, so the capsule becomes a
        // circle around a.
        float h = l2 > 1e-12f ? clamp01(dot2(pa, ba) / l2) : 0;
        return len(pa - ba * h) - r;
    };
}
// Takes the distance to the nearest edge and flips the sign at each edge crossed, so inside comes
// out negative. It needs at least one point, and neighbouring points must differ, since each edge
// is divided by its squared length.
Sdf polygon(std::vector<Vec2> v, float round) {
    return [v = std::move(v), round](Vec2 p) {
        float d = dot2(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * clamp01(dot2(w, e) / dot2(e, e));
            d = std::min(d, dot2(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}
Sdf ring(Vec2 c, float r, float halfWidth) {
    return [=](Vec2 p) { return std::fabs(len(p - c) - r) - halfWidth; };
}
Sdf star(Vec2 c, float outer, float inner, int points, float round) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which is up because y points down. Five points give ten corners,
        // 36 degrees apart, alternating outer and inner.
        float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 ? inner : outer;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return polygon(std::move(v), round);
}
Sdf unite(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, so this keeps what lies in a and not in b.
    return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Sdf grow(Sdf a, float by) {
    return [=](Vec2 p) { return a(p) - by; };
}
Sdf moved(Sdf a, Vec2 by) {
    return [=](Vec2 p) { return a(p - by); };
}

void Painter::paint(const Sdf& shape, const std::function<Color(Vec2)>& color, float softness) {
    const float aa = 1.0f / unit() + softness;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec2 p = at(x, y);
            float d = shape(p);
            if (d > aa) continue;
            // Coverage is one half on the edge. On a 128-pixel canvas without softness it reaches
            // 1 at 1/256 inside and 0 at 1/256 outside.
            float cover = clamp01(0.5f - d / aa);
            Color c = color(p);
            float a = c.a * cover;
            Color& dst = px[static_cast<size_t>(y) * w + x];
            dst = Color{c.r * a, c.g * a, c.b * a, a} + dst * (1 - a);
        }
}

void Painter::fill(const Sdf& shape, Color c) {
    paint(shape, [c](Vec2) { return c; });
}

void Painter::gradient(const Sdf& shape, Color top, Color bottom, float y0, float y1) {
    // y0 and y1 must differ; beyond them the end colours hold.
    paint(shape, [=](Vec2 p) { return lerp(top, bottom, clamp01((p.y - y0) / (y1 - y0))); });
}

void Painter::shadow(const Sdf& shape, Vec2 offset, float blur, float alpha) {
    paint(
        moved(shape, offset),
        [alpha](Vec2) {
            return Color{0, 0, 0, alpha};
        },
        blur);
}

void Painter::outlined(const Sdf& shape, Color body, Color edge, float width) {
    // Back to front: each layer covers the middle of the one before, leaving the edge colour as a
    // rim.
    shadow(grow(shape, width));
    fill(grow(shape, width), edge);
    fill(shape, body);
}

std::shared_ptr<Image> Painter::image() const {
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->channels = 4;
    img->pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        const Color& c = px[i];
        // Undoes the premultiplication; a clear pixel gets 0 instead of a division by zero.
        float inv = c.a > 1e-6f ? 1.0f / c.a : 0;
        const float ch[4] = {c.r * inv, c.g * inv, c.b * inv, c.a};
        for (int k = 0; k < 4; ++k)
            img->pixels[i * 4 + k] = static_cast<uint8_t>(std::lround(clamp01(ch[k]) * 255));
    }
    return img;
}

}  // namespace snap::icons
