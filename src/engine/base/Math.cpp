/*
 * Converts between the ways a rotation or transform can be written, and holds the longer matrix
 * work. lookRotation and fromTo turn directions into quaternions, eulerAngles takes them back to
 * degrees, and slerp blends them. trs lays out rotated, scaled axes as matrix columns, and
 * translation and view are built on it. Quaternions passed to slerp and the matrix builders are
 * expected to have unit length. A zero direction or a singular matrix gives identity.
 */
#include "engine/base/Math.h"

namespace snap {

Quat Quat::lookRotation(Vec3 dir, Vec3 up) {
    Vec3 f = dir.normalized();
    if (f.lengthSquared() < 1e-12f) return {};
    // Up crossed with forward gives right in this left-handed world. Its length shrinks to 0 as
    // the two line up, which is what the next tests look for.
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f);  // looking straight up or down
    // Reached when dir and up both lie along Z; X is then perpendicular to f.
    if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix; convert (Shepperd's method).
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is large, since s is four times that component
    // and divides the others. For the identity matrix the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return {};
    // For opposite directions the cross product and 1 + d both vanish, so the general formula has
    // no axis left. Any axis perpendicular to a serves for the half turn.
    if (d < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        // a lies along X, so the first cross product is nearly zero.
        if (axis.lengthSquared() < 1e-6f) axis = cross(Vec3::up(), a);
        return angleAxis(180, axis);
    }
    Vec3 c = cross(a, b);
    // Adding 1 to the cosine halves the angle without trigonometry. From right to up, c is (0, 0,
    // 1) and d is 0, which normalizes to a 90 degree turn about Z.
    return Quat{c.x, c.y, c.z, 1 + d}.normalized();
}

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Folds rounding noise just below a full turn into 0, so a tiny negative angle does not read
    // as almost 360. An angle of -30 still becomes 330.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = Ry(yaw) * Rx(pitch) * Rz(roll).
    Quat q = normalized();
    float sinPitch = 2 * (q.w * q.x - q.y * q.z);
    Vec3 e;
    // Also catches a sine rounded past 1, for which asin would return NaN.
    if (std::fabs(sinPitch) >= 0.99999f) {
        // Gimbal lock: fold roll into yaw.
        e.x = std::copysign(90.0f, sinPitch);
        // Yaw and roll now turn about the same line, so only their combination is known. It is
        // read from where the X axis lands.
        e.y = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        e.z = 0;
    } else {
        e.x = std::asin(sinPitch) * kRad2Deg;
        e.y = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        e.z = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {wrap360(e.x), wrap360(e.y), wrap360(e.z)};
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Near-equal rotations make sin(theta) almost 0, so a straight blend, normalized again,
    // replaces the division below.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding above 1 from making
    // acos return NaN.
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2 * std::acos(d) * kRad2Deg;
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    // Scale applies before rotation, and translation last. Each vector is one column of the
    // result.
    Vec3 x = r * Vec3{s.x, 0, 0}, y = r * Vec3{0, s.y, 0}, z = r * Vec3{0, 0, s.z};
    float v[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    std::copy(v, v + 16, out.m);
    return out;
}

Mat4 Mat4::translation(Vec3 t) {
    return trs(t, {}, Vec3::one());
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    // Left-handed view space (+Z forward) into OpenGL clip space (-1..1 depth).
    float tanHalf = std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 p;
    // A new Mat4 is identity, and the 1 it holds at (3, 3) would spoil w.
    std::fill(p.m, p.m + 16, 0.0f);
    p.at(0, 0) = 1 / (aspect * tanHalf);
    p.at(1, 1) = 1 / tanHalf;
    p.at(2, 2) = (f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    // Copies view depth into w for the later divide. With n = 1 and f = 3, depth 1 maps to -1 / 1
    // = -1 and depth 3 to 3 / 3 = 1.
    p.at(3, 2) = 1;
    return p;
}

Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 p;
    // The rest stays identity, so w remains 1. For l = 0 and r = 10, x = 10 gives 2 - 1 = 1.
    p.at(0, 0) = 2 / (r - l);
    p.at(1, 1) = 2 / (t - b);
    p.at(2, 2) = 2 / (f - n);
    p.at(0, 3) = -(r + l) / (r - l);
    p.at(1, 3) = -(t + b) / (t - b);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
    Quat inv = rotation.inverse();
    // Undoes the camera's own transform: inverting "rotate, then move by eye" means moving by -eye
    // first, hence the rotated offset.
    return trs(inv * -eye, inv, Vec3::one());
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    Vec4 r = *this * Vec4(p, 1);
    // Leaves the point undivided when w is practically 0, which would otherwise give infinities.
    return std::fabs(r.w) > 1e-12f && r.w != 1 ? r.xyz() / r.w : r.xyz();
}

Vec3 Mat4::transformDirection(Vec3 d) const {
    // w = 0 drops the translation. Scale still applies, so a unit vector may come back with
    // another length.
    return (*this * Vec4(d, 0)).xyz();
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion (general 4x4).
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // r is still identity here, so a matrix that cannot be inverted yields identity instead of an
    // error.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace snap
