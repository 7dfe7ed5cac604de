// Vector, quaternion, colour and matrix types shared by every service and the game.
// Left-handed world like the course: +X right, +Y up, +Z forward (along the course).
// Angles in the public API are degrees; rotations compose as q = yaw(Y) * pitch(X) * roll(Z).
// Matrices are column-major (OpenGL order). Not here: anything that needs a library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace snap {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// lerp with t clamped to [0, 1], as the game's smoothing code expects.
inline float lerpClamped(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

// Integer sums and products that stop at the int range instead of wrapping: a count or a coin
// total near its limit stays at the limit.
inline constexpr int saturatedAdd(int a, int b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline constexpr int saturatedMul(int a, int b) {
    const int64_t product = int64_t{a} * b;
    return static_cast<int>(
        std::clamp<int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline float moveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares components exactly, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    // i must be 0, 1 or 2 for x, y or z; the members have to stay in this order.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    // Skips the square root, which is enough for comparing lengths or testing for nearly zero.
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    Vec3 normalized() const {
        float l = length();
        // A vector too short to have a usable direction becomes zero rather than NaN, and
        // lookRotation tests for that zero.
        return l > 1e-8f ? *this / l : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
inline constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters, since swapping the arguments flips the sign. In this world's axes, cross(up,
// forward) is right.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, unlike dot, which sums the products into one number.
inline constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerpClamped(Vec3 a, Vec3 b, float t) {
    return lerp(a, b, clamp01(t));
}
inline Vec3 moveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float l = d.length();
    // The length test guards the division when the points coincide and maxDelta is negative. From
    // zero towards (3, 4, 0) with maxDelta 2.5, the length is 5 and the result is (1.5, 2, 0).
    return l <= maxDelta || l < 1e-9f ? target : cur + d / l * maxDelta;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // transformPoint passes w = 1 so that translation applies, and transformDirection passes 0 so
    // that it does not.
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in [0, 1].
struct Color {
    // A default colour is opaque white, which leaves another colour unchanged when multiplied with
    // it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Results are not clamped: lerp needs the negative differences this gives when a channel
    // falls.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha is scaled too; withAlpha sets it separately.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // From 0xRRGGBB, as designers write colours.
    static constexpr Color hex(uint32_t rgb, float alpha = 1) {
        // 0xFF8000 gives red 255 / 255 = 1, green 128 / 255, about 0.502, and blue 0. Bits above
        // the low 24 are ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
};
inline Color lerp(Color a, Color b, float t) {
    return a + (b - a) * t;
}

struct Quat {
    // w = 1 makes the default the identity rotation, so an empty initializer means "no rotation".
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }

    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        // A quaternion stores half the angle. 90 degrees about up gives roughly (0, 0.707, 0,
        // 0.707), which turns forward to right. The axis need not be unit length, but must not be
        // zero.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y).
    static Quat euler(Vec3 deg) {
        // The rightmost factor acts first. eulerAngles relies on this exact order, so the two have
        // to change together.
        return angleAxis(deg.y, Vec3::up()) * angleAxis(deg.x, Vec3::right()) *
               angleAxis(deg.z, Vec3::forward());
    }
    static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
    // Rotation whose forward (+Z) looks along dir with the given up.
    static Quat lookRotation(Vec3 dir, Vec3 up = Vec3::up());
    // Takes the direction of from onto that of to by the shortest turn. Lengths are ignored, and a
    // zero vector gives identity.
    static Quat fromTo(Vec3 from, Vec3 to);

    // Euler angles in degrees, each in [0, 360), the inverse of euler().
    Vec3 eulerAngles() const;

    // Composes so that (a * b) * v equals a * (b * v): the right operand rotates first.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v with two cross products instead of building a matrix. The quaternion must be unit
    // length, or the result is not a pure rotation.
    Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = cross(q, v) * 2.0f;
        return v + t * w + cross(q, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    constexpr Quat inverse() const { return conjugate(); }  // unit quaternions only
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // Falls back to identity when the length is too small to divide by.
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // q and -q compare unequal although they rotate alike; angleBetween gives 0 for such a pair,
    // up to rounding.
    constexpr bool operator==(const Quat&) const = default;
};
// For unit quaternions this is the cosine of half the angle between them, up to sign, which slerp
// and angleBetween build on.
inline constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Turns at an even rate from a to b. t is not clamped, and both inputs should be unit length.
Quat slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

// Column-major 4x4: m[col * 4 + row].
struct Mat4 {
    // Starts as identity; orthographic and the fallback in inverse depend on that.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 translation(Vec3 t);
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // View matrix of a camera at eye looking along its rotation's +Z (left-handed).
    static Mat4 view(Vec3 eye, Quat rotation);

    // Converts row and column to storage order, so at(0, 3), the x translation, is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    // The right-hand matrix applies first to a vector, as with quaternions.
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;  // divides by w
    Vec3 transformDirection(Vec3 d) const;
    Mat4 inverse() const;
    // Reads the fourth column, which holds the position trs was given.
    Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
};

// An axis-aligned box.
struct Bounds {
    // min should not exceed max on any axis, or extents turn negative. Both default to zero, a box
    // of no size at the origin.
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    // Half the size on each axis: a span from -1 to 3 has center 1 and extent 2.
    Vec3 extents() const { return (max - min) * 0.5f; }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    // Because direction has unit length, d is a distance from origin; negative values lie behind
    // it.
    Vec3 at(float d) const { return origin + direction * d; }
};

}  // namespace snap
