/*
 * Maps a curve and a progress t to an eased value, and converts curves to and from their names.
 * evaluate settles the end points first and hands what lies between to inner, which picks the
 * formula. That order matters because some formulas miss 0 or 1 slightly at the ends. The
 * piecewise in-out curves join two half-size halves at 0.5. No state is kept, so calls may come in
 * any order.
 */
#include "engine/base/Ease.h"

#include <array>
#include <cmath>

#include "engine/base/Math.h"

namespace snap {
namespace {

// Penner's constants.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutFactor = 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;
constexpr float kBounceScale = 7.5625f;
constexpr float kBounceDivisor = 2.75f;
// The punch ease: swings and back-swing share of the curve behind Ease::Punch.
constexpr int kPunchEaseSwings = 5;
constexpr float kPunchEaseElasticity = 0.5f;

// Must stay in the order of the Ease enum, because the lookups cast between index and enum value.
// The assert below catches a wrong count but not two swapped names.
constexpr std::array<std::string_view, 32> kNames = {
    "Linear",    "InQuad",    "OutQuad",     "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart",  "InQuint",   "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",    "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce", "InOutBounce", "Punch",
};
static_assert(kNames.size() == static_cast<size_t>(Ease::Punch) + 1, "a name for every ease");

// Polynomial eases of degree n.
float inPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float outPow(float t, int n) {
    return 1 - std::pow(1 - t, static_cast<float>(n));
}
float inOutPow(float t, int n) {
    float nf = static_cast<float>(n);
    // The factor 2^(n-1) brings this half to 0.5 at t = 0.5. For n = 2, t = 0.25 gives 2 * 0.0625
    // = 0.125, and t = 0.75 gives the mirrored 0.875.
    if (t < 0.5f) return std::pow(2.0f, nf - 1) * std::pow(t, nf);
    return 1 - std::pow(-2 * t + 2, nf) / 2;
}

float inExpo(float t) {
    // At t = 0 this would be 2^-10, about 0.001, so the exact start comes from evaluate.
    return std::pow(2.0f, 10 * (t - 1));
}
float outExpo(float t) {
    return 1 - std::pow(2.0f, -10 * t);
}
float inOutExpo(float t) {
    if (t < 0.5f) return std::pow(2.0f, 20 * t - 10) / 2;
    return 1 - std::pow(2.0f, -20 * t + 10) / 2;
}

float inCirc(float t) {
    return 1 - std::sqrt(1 - t * t);
}
float outCirc(float t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
float inOutCirc(float t) {
    if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    float u = -2 * t + 2;
    return (std::sqrt(1 - u * u) + 1) / 2;
}

float inBack(float t) {
    constexpr float s = kBackOvershoot;
    // Negative while t is below s / (s + 1), about 0.63: that is the pull back before the move.
    return t * t * ((s + 1) * t - s);
}
float outBack(float t) {
    constexpr float s = kBackOvershoot;
    float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
float inOutBack(float t) {
    constexpr float s = kBackOvershoot * kBackInOutFactor;
    float u = 2 * t;
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    u -= 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

// Penner's elastic with amplitude 1: the phase shift is period / 4.
float elasticWave(float u, float period) {
    // The shift makes the wave -1 at u = 0, so outElastic starts at -1 + 1 = 0 and inElastic ends
    // at 1.
    return std::sin((u - period / 4) * 2 * kPi / period);
}
float inElastic(float t) {
    float u = t - 1;
    return -std::pow(2.0f, 10 * u) * elasticWave(u, kElasticPeriod);
}
float outElastic(float t) {
    return std::pow(2.0f, -10 * t) * elasticWave(t, kElasticPeriod) + 1;
}
float inOutElastic(float t) {
    // u runs from -1 to 1, and the wave is strongest in the middle, where both branches give 0.5.
    float u = 2 * t - 1;
    if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * elasticWave(u, kElasticInOutPeriod);
    return 0.5f * std::pow(2.0f, -10 * u) * elasticWave(u, kElasticInOutPeriod) + 1;
}

// Four parabolas, each moved to its own lowest point and raised, that meet at 1 where one bounce
// ends and the next begins. For t = 0.5 the second applies: t becomes about -0.045, and the result
// is 0.0156 + 0.75 = 0.7656.
float outBounce(float t) {
    constexpr float k = kBounceScale, d = kBounceDivisor;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
float inBounce(float t) {
    // Runs the same bounces backwards and upside down, so a change to outBounce carries over to
    // all three bounce curves.
    return 1 - outBounce(1 - t);
}
float inOutBounce(float t) {
    if (t < 0.5f) return (1 - outBounce(1 - 2 * t)) / 2;
    return (1 + outBounce(2 * t - 1)) / 2;
}

// The curve strictly inside (0, 1).
float inner(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return inPow(t, 2);
        case Ease::OutQuad:
            return outPow(t, 2);
        case Ease::InOutQuad:
            return inOutPow(t, 2);
        case Ease::InCubic:
            return inPow(t, 3);
        case Ease::OutCubic:
            return outPow(t, 3);
        case Ease::InOutCubic:
            return inOutPow(t, 3);
        case Ease::InQuart:
            return inPow(t, 4);
        case Ease::OutQuart:
            return outPow(t, 4);
        case Ease::InOutQuart:
            return inOutPow(t, 4);
        case Ease::InQuint:
            return inPow(t, 5);
        case Ease::OutQuint:
            return outPow(t, 5);
        case Ease::InOutQuint:
            return inOutPow(t, 5);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return outExpo(t);
        case Ease::InOutExpo:
            return inOutExpo(t);
        case Ease::InCirc:
            return inCirc(t);
        case Ease::OutCirc:
            return outCirc(t);
        case Ease::InOutCirc:
            return inOutCirc(t);
        case Ease::InBack:
            return inBack(t);
        case Ease::OutBack:
            return outBack(t);
        case Ease::InOutBack:
            return inOutBack(t);
        case Ease::InElastic:
            return inElastic(t);
        case Ease::OutElastic:
            return outElastic(t);
        case Ease::InOutElastic:
            return inOutElastic(t);
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOutBounce(t);
        case Ease::Punch:
            return punchOffset(t, kPunchEaseSwings, kPunchEaseElasticity);
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

}  // namespace

float evaluate(Ease ease, float t) {
    // The ends are written out so every curve starts and stops exactly.
    if (t <= 0) return 0;
    // Punch has to come back to rest at 0, so it cannot share the end value of the other curves.
    if (t >= 1) return ease == Ease::Punch ? 0 : 1;
    return inner(ease, t);
}

// With 5 swings and elasticity 0.5, t = 0.1 is the first peak and gives 1. At t = 0.3 the sine is
// -1, halved to -0.5, and the envelope is 0.7 / 0.9, so the result is about -0.39.
float punchOffset(float t, int swings, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float n = static_cast<float>(std::max(swings, 1));
    float s = std::sin(kPi * n * t);
    if (s < 0) s *= clamp01(elasticity);
    float firstPeak = 1 / (2 * n);
    // Fading starts after the first peak; a fade from t = 0 would keep that peak below 1.
    float envelope = t <= firstPeak ? 1 : (1 - t) / (1 - firstPeak);
    return s * envelope;
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The match is exact, including case, and an unknown name yields nullopt so the caller can
    // choose what to do.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view easeName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // The range check keeps a value cast from a bad number from reading past the table.
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace snap
