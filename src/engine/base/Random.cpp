/*
 * Turns one generator's output into numbers, points and rotations, so results depend on the order
 * of calls.
 */
#include "engine/base/Random.h"

namespace snap {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
}

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // Closed interval: draw on [0, 1] with both ends reachable.
    double u = static_cast<double>(gen_() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
    return static_cast<float>(lo + (hi - lo) * u);
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        // Rejecting cube corners keeps the density even; about half the draws pass.
        if (p.lengthSquared() <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float l = p.length();
        // Near-zero vectors are redrawn, as dividing by their length would be unreliable.
        if (l > 1e-4f) return p / l;
    }
}

Quat Random::rotationUniform() {
    // Shoemake's method: uniform over SO(3).
    float u1 = value(), u2 = range(0.0f, 2 * kPi), u3 = range(0.0f, 2 * kPi);
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)};
}

}  // namespace snap
