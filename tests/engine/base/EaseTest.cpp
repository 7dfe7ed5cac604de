/*
 * Holds the easing curves to formulas kept apart from the implementation, then checks what those
 * cannot show. references() pairs a curve with a double-precision function, and the first test
 * compares the two at points strictly between 0 and 1. The second walks the same table but uses
 * just the curve, demanding exact ends and clamping. Ease::Punch is absent from the table because
 * it returns to 0 instead of ending at 1, so it and punchOffset have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ease.h"

using namespace snap;

namespace {

// Robert Penner's equations as he wrote them, (t, b, c, d) -> value, in double precision, with
// b = 0, c = 1, d = 1. Written out here so the table does not lean on Ease.cpp.
constexpr double kPiD = 3.14159265358979323846;
constexpr double kS = 1.70158;

// Four parabolas joined where the value is 1. As 7.5625 is 2.75 squared, an edge k / 2.75 from a
// centre rises by k squared: 0.25 + .75, 0.0625 + .9375 and 0.015625 + .984375 each make 1. For t
// = 0.5 the second applies and gives 0.765625.
double outBounceRef(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + .75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + .9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + .984375;
}

// p is the period and s a quarter of it, so at a shifted t of 0 the sine is -1; this makes the in
// curve end at 1 and the two in-out halves meet at 0.5.
double elasticRef(double t, bool in, bool out) {
    if (t == 0) return 0;
    if (in && out) {
        double p = .3 * 1.5, s = p / 4;
        t *= 2;
        if (t < 1) {
            t -= 1;
            return -.5 * (std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPiD) / p));
        }
        t -= 1;
        return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPiD) / p) * .5 + 1;
    }
    double p = .3, s = p / 4;
    if (in) {
        t -= 1;
        return -(std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPiD) / p));
    }
    return std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPiD) / p) + 1;
}

struct Reference {
    Ease ease;
    std::function<double(double)> f;
};

std::vector<Reference> references() {
    // The second half changes sign with the parity of n, because t - 2 is negative there: t = 0.75
    // shifts to -0.5, giving -.5 * (.25 - 2) = 0.875 for n = 2 and .5 * (-.125 + 2) = 0.9375 for n
    // = 3. The table entries copy this lambda, since they outlive it.
    auto inOutPow = [](double t, int n) {
        t *= 2;
        if (t < 1) return .5 * std::pow(t, n);
        t -= 2;
        return n % 2 ? .5 * (std::pow(t, n) + 2) : -.5 * (std::pow(t, n) - 2);
    };
    return {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutQuad, [](double t) { return -t * (t - 2); }},
        {Ease::InOutQuad, [=](double t) { return inOutPow(t, 2); }},
        {Ease::InCubic, [](double t) { return t * t * t; }},
        {Ease::OutCubic, [](double t) { return std::pow(t - 1, 3) + 1; }},
        {Ease::InOutCubic, [=](double t) { return inOutPow(t, 3); }},
        {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
        {Ease::OutQuart, [](double t) { return -(std::pow(t - 1, 4) - 1); }},
        {Ease::InOutQuart, [=](double t) { return inOutPow(t, 4); }},
        {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
        {Ease::OutQuint, [](double t) { return std::pow(t - 1, 5) + 1; }},
        {Ease::InOutQuint, [=](double t) { return inOutPow(t, 5); }},
        {Ease::InSine, [](double t) { return -std::cos(t * (kPiD / 2)) + 1; }},
        {Ease::OutSine, [](double t) { return std::sin(t * (kPiD / 2)); }},
        {Ease::InOutSine, [](double t) { return -.5 * (std::cos(kPiD * t) - 1); }},
        {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
        {Ease::OutExpo, [](double t) { return t == 1 ? 1 : -std::pow(2, -10 * t) + 1; }},
        {Ease::InOutExpo,
         [](double t) {
             t *= 2;
             return t < 1 ? .5 * std::pow(2, 10 * (t - 1)) : .5 * (-std::pow(2, -10 * (t - 1)) + 2);
         }},
        {Ease::InCirc, [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
        {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {Ease::InOutCirc,
         [](double t) {
             t *= 2;
             if (t < 1) return -.5 * (std::sqrt(1 - t * t) - 1);
             t -= 2;
             return .5 * (std::sqrt(1 - t * t) + 1);
         }},
        {Ease::InBack, [](double t) { return t * t * ((kS + 1) * t - kS); }},
        {Ease::OutBack,
         [](double t) {
             t -= 1;
             return t * t * ((kS + 1) * t + kS) + 1;
         }},
        {Ease::InOutBack,
         [](double t) {
             double s = kS * 1.525;
             t *= 2;
             if (t < 1) return .5 * (t * t * ((s + 1) * t - s));
             t -= 2;
             return .5 * (t * t * ((s + 1) * t + s) + 2);
         }},
        {Ease::InElastic, [](double t) { return elasticRef(t, true, false); }},
        {Ease::OutElastic, [](double t) { return elasticRef(t, false, true); }},
        {Ease::InOutElastic, [](double t) { return elasticRef(t, true, true); }},
        {Ease::InBounce, [](double t) { return 1 - outBounceRef(1 - t); }},
        {Ease::OutBounce, [](double t) { return outBounceRef(t); }},
        {Ease::InOutBounce,
         [](double t) {
             return t < .5 ? (1 - outBounceRef(1 - 2 * t)) * .5 : outBounceRef(2 * t - 1) * .5 + .5;
         }},
    };
}

}  // namespace

TEST(Ease, MatchesPennersEquationsInside) {
    const double samples[] = {0.01, 0.1, 0.2, 0.25, 0.3, 0.37, 0.5, 0.55, 0.63, 0.75, 0.8, 0.9, 0.99};
    for (const Reference& r : references()) {
        for (double t : samples) {
            EXPECT_NEAR(evaluate(r.ease, static_cast<float>(t)), r.f(t), 2e-5)
                << easeName(r.ease) << " at t = " << t;
        }
    }
}

// Equality is exact, so evaluating the plain OutElastic formula at 1 would not pass.
TEST(Ease, EveryCurveEndsExactlyAndClampsOutside) {
    for (const Reference& r : references()) {
        EXPECT_EQ(evaluate(r.ease, 0), 0.0f) << easeName(r.ease);
        EXPECT_EQ(evaluate(r.ease, 1), 1.0f) << easeName(r.ease);
        EXPECT_EQ(evaluate(r.ease, -0.5f), 0.0f) << easeName(r.ease);
        EXPECT_EQ(evaluate(r.ease, 1.5f), 1.0f) << easeName(r.ease);
    }
}

// Clamping applies to t, not to the result. By the reference formulas the three values are about
// -0.080, 1.080 and 1.25, so a clamp on the output would break these curves.
TEST(Ease, OvershootingCurvesLeaveTheUnitRange) {
    EXPECT_LT(evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    // Relies on the enumerators running without gaps from 0 to Punch; one added after Punch would
    // go unchecked.
    for (int i = 0; i <= static_cast<int>(Ease::Punch); ++i) {
        auto e = static_cast<Ease>(i);
        std::string_view name = easeName(e);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(easeFromName(name), e) << name;
    }
    EXPECT_EQ(easeFromName("OutBack"), Ease::OutBack);
    for (const char* bad : {"", "outback", "OutBack ", "EaseOutBack", "Bounce"})
        EXPECT_FALSE(easeFromName(bad).has_value()) << '"' << bad << '"';
}

TEST(PunchShape, StartsAndEndsAtZeroAndFirstSwingReachesOne) {
    struct Case {
        int swings;
        float elasticity;
    };
    for (Case c : {Case{1, 1}, Case{3, 1}, Case{10, 1}, Case{10, 0}, Case{4, 0.5f}}) {
        SCOPED_TRACE("swings " + std::to_string(c.swings) + " elasticity " + std::to_string(c.elasticity));
        EXPECT_EQ(punchOffset(0, c.swings, c.elasticity), 0.0f);
        EXPECT_EQ(punchOffset(1, c.swings, c.elasticity), 0.0f);
        // The first peak lies half a swing in: t = 0.5 for one swing, 0.05 for ten.
        float firstPeak = 1.0f / (2 * c.swings);
        EXPECT_NEAR(punchOffset(firstPeak, c.swings, c.elasticity), 1.0f, 1e-5f);
        EXPECT_GT(punchOffset(firstPeak * 0.2f, c.swings, c.elasticity), 0.0f) << "moves toward the target";
        // Both start at 0, so lowest stays exactly 0 unless a sample goes negative. With one swing
        // and elasticity 1, neither branch below asserts anything about the sign.
        float lowest = 0, highest = 0;
        for (int i = 1; i < 1000; ++i) {
            float v = punchOffset(i / 1000.0f, c.swings, c.elasticity);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_LE(highest, 1.0f + 1e-6f);
        if (c.elasticity == 0) {
            EXPECT_EQ(lowest, 0.0f) << "never swings back past the start";
        } else if (c.swings > 1) {
            EXPECT_LT(lowest, 0.0f);
        }
    }
}

TEST(PunchShape, PunchEaseRisesAndFallsBack) {
    EXPECT_EQ(evaluate(Ease::Punch, 0), 0.0f);
    EXPECT_EQ(evaluate(Ease::Punch, 1), 0.0f);
    float peak = 0;
    // Samples 0.01 apart can miss the exact top, hence the loose 0.02 below.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, evaluate(Ease::Punch, i / 100.0f));
    EXPECT_NEAR(peak, 1.0f, 0.02f);
}
