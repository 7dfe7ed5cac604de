/*
 * Splits each frame's scaled time into fixed steps: beginFrame adds it to an accumulator,
 * nextFixedStep is called until it returns false, and stepFraction then reads what is left.
 */
#include "engine/base/Clock.h"

#include <algorithm>

namespace snap {

void Clock::beginFrame(float realDelta) {
    unscaledDeltaTime_ = std::clamp(realDelta, 0.0f, kMaximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    fixedStepsThisFrame_ = 0;
    ++frameCount_;
}

float Clock::stepFraction() const {
    // The tolerance in nextFixedStep can leave the accumulator just below zero, hence the lower
    // clamp.
    return static_cast<float>(std::clamp(fixedAccumulator_ / kFixedDeltaTime, 0.0, 1.0));
}

bool Clock::nextFixedStep() {
    // A small tolerance so that 1/60 s frames give 5 steps every 6 frames, not 4 and a drift.
    constexpr double kEpsilon = 1e-7;
    if (fixedAccumulator_ + kEpsilon < kFixedDeltaTime) {
        inFixedStep_ = false;
        return false;
    }
    // Dropping the backlog keeps slow frames from piling up steps: a 1/3 s frame at normal speed
    // owes 16, runs 5 and forgets the rest.
    if (fixedStepsThisFrame_ == kMaxFixedStepsPerFrame) {
        fixedAccumulator_ = 0;
        inFixedStep_ = false;
        return false;
    }
    fixedAccumulator_ -= kFixedDeltaTime;
    fixedTime_ += kFixedDeltaTime;
    ++fixedStepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

}  // namespace snap
