// Easing curves: f(t) for t in [0, 1], f(0) = 0 and f(1) = 1 exactly (back and elastic overshoot
// between); t outside [0, 1] is clamped. Formulas follow Robert Penner's easing equations: back
// overshoot 1.70158 (x1.525 for InOut), elastic period 0.3 (0.45 for InOut), bounce 7.5625/2.75.
// Punch is the one curve that does not end at 1: it rises to 1 and settles back to 0 (a value
// tween with it "springs toward the end and falls back"), the shape punch tweens use.
#pragma once

#include <optional>
#include <string_view>

namespace snap {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // f(0) = f(1) = 0: peaks at 1 early, then damped swings back to 0.
    Punch,
};

// Punch shape: 0 at t = 0 and t = 1, first swing reaches exactly +1, each later swing is smaller
// (a linear fall-off to 0 at t = 1). swings: half-oscillations over [0, 1] (below 1 counts as 1).
// elasticity scales the swings back past 0 (0 = never below 0, 1 = full swing).
//   offset(t) = s(t) * envelope(t),  s(t) = sin(pi * swings * t), negative lobes * elasticity,
//   envelope = 1 up to the first peak t1 = 1 / (2 * swings), then (1 - t) / (1 - t1).
float punchOffset(float t, int swings, float elasticity);

float evaluate(Ease ease, float t);
// Designer data names eases as the enum does ("OutBack").
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace snap
