// Easing curves: f(t) for t in [0, 1], f(0) = 0 and f(1) = 1 (back, elastic overshoot between).
// Formulas follow Robert Penner's easing equations.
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
};

float evaluate(Ease ease, float t);
// Designer data names eases as the enum does ("OutBack").
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

}  // namespace snap
