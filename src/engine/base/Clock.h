// The game clock. Game time is scaled by timeScale and carries across scene loads; unscaled
// time is what the player lived through. Physics runs in fixed 0.02 s steps.
// Inside FixedUpdate, deltaTime() answers the fixed step, as physics code expects.
#pragma once

#include <cstdint>

namespace snap {

class Clock {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A long hitch (a debugger, a background pause) counts as at most this much game time.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    double time() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int64_t frameCount() const { return frameCount_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    double fixedTime() const { return fixedTime_; }
    // Frames per second the loop paces itself to; 0 means as fast as it can.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }
    bool inFixedStep() const { return inFixedStep_; }
    // How far game time has run into the next fixed step (0..1): what is drawn stands that far
    // between the last two physics poses.
    float stepFraction() const;

    // Starts a frame that lasted realDelta seconds of wall time.
    void beginFrame(float realDelta);
    // True while another fixed step is due this frame; advances fixed time.
    bool nextFixedStep();
    void endFixedSteps() { inFixedStep_ = false; }
    // Steps per frame are capped; time beyond the cap is dropped rather than caught up.
    static constexpr int kMaxFixedStepsPerFrame = 5;

  private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 0;
    int fixedStepsThisFrame_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace snap
