// 2D geometry of the UI: rectangles in an element's own space and the affine maps that place
// them on screen. UI space is y-up in reference pixels (like the layout designers write);
// the last step of every map flips to screen pixels, y-down with the origin top-left.
#pragma once

#include "engine/base/Math.h"

namespace snap {

struct UiRect {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
    Vec2 at(Vec2 normalized) const {
        return {min.x + (max.x - min.x) * normalized.x, min.y + (max.y - min.y) * normalized.y};
    }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// p' = [a c] p + t
//      [b d]
struct UiAffine {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    UiAffine operator*(const UiAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, apply(o.t)};
    }
    float determinant() const { return a * d - b * c; }
    // Degenerate maps (an element scaled to 0) have no inverse: invertible() is false.
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    UiAffine inverse() const {
        float inv = 1.0f / determinant();
        UiAffine r{d * inv, -b * inv, -c * inv, a * inv, {}};
        r.t = r.apply(t) * -1.0f;
        return r;
    }
    static UiAffine translation(Vec2 p) { return {1, 0, 0, 1, p}; }
    static UiAffine scaling(float sx, float sy) { return {sx, 0, 0, sy, {}}; }
    // The xy shadow of a 3D rotation and scale: spins about Z and flips about X or Y alike.
    static UiAffine rotationScale(Quat r, Vec3 s) {
        Vec3 ex = r * Vec3{s.x, 0, 0};
        Vec3 ey = r * Vec3{0, s.y, 0};
        return {ex.x, ex.y, ey.x, ey.y, {}};
    }
};

}  // namespace snap
