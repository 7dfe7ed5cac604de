// Haptic feedback: short pulses of a kind (light, medium or heavy impact, success, failure).
// initialise() opens SDL's first haptic device and plays each kind as a pattern of rumble steps
// (on phones the device is the vibrator); where only a game controller's rumble exists, pulses
// fall back to one plain vibration when the caller allows it. With no device at all (desktops,
// headless runs, tests) a stand-in plays nothing. Whatever the device, every pulse asked for while
// enabled is recorded with its kind and game time, so tests and the state dump can read it.
// Not here: rich haptic effects (sine, ramp, custom waveforms), per-device tuning.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/scene/Service.h"

namespace snap {

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, Success, Failure };
inline constexpr size_t kHapticKindCount = 5;
std::string_view hapticKindName(HapticKind kind);

// One rumble of a pattern, `delay` seconds after the pulse was asked for.
struct HapticStep {
    float delay = 0;
    float strength = 0.5f;  // 0..1
    int milliseconds = 20;
};

struct HapticsSettings {
    // false: never touch a device (headless runs, tests); pulses are only recorded.
    bool useDevice = true;
    // Pattern of each kind, indexed by HapticKind.
    std::array<std::vector<HapticStep>, kHapticKindCount> patterns = {{
        {{0, 0.35f, 12}},                                     // LightImpact
        {{0, 0.6f, 20}},                                      // MediumImpact
        {{0, 1.0f, 30}},                                      // HeavyImpact
        {{0, 0.5f, 15}, {0.09f, 0.8f, 25}},                   // Success: two taps, the second firmer
        {{0, 0.8f, 25}, {0.1f, 0.8f, 25}, {0.2f, 0.5f, 40}},  // Failure: three, fading
    }};
    // The fallback: one buzz of this length at this strength, whatever the kind.
    int plainVibrationMs = 30;
    float plainVibrationStrength = 1.0f;
    // The record keeps this many latest pulses.
    size_t recordLimit = 256;
};

enum class HapticDevice { None, Haptic, Vibration };

struct HapticPulse {
    HapticKind kind = HapticKind::LightImpact;
    double time = 0;  // game time when asked for
    bool fallbackToVibration = true;
};

class Haptics : public Service {
  public:
    explicit Haptics(HapticsSettings settings = {});
    ~Haptics() override;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Opens the first device; returns false (and keeps the stand-in) when there is none.
    // Calling it again re-opens.
    bool initialise();
    // Closes the device; pulses are still recorded afterwards.
    void release();
    HapticDevice device() const;

    // Off: pulses are neither played nor recorded.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Plays a pulse of `kind`. Where the device can only vibrate, it vibrates plainly if
    // fallbackToVibration is set and stays still otherwise.
    void pulse(HapticKind kind, bool fallbackToVibration = true);

    // Every pulse asked for while enabled, oldest first (the newest recordLimit of them).
    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    void clearPulses() { pulses_.clear(); }
    // Enabled flag, device and the pulse record, for the state dump.
    nlohmann::json dump() const;

    // The operating system as SDL names it ("Android", "iOS", "Linux", ...): phones differ in
    // which pulse kind feels right, and game code may not ask SDL itself.
    static std::string_view platform();

    // Plays the later steps of patterns as they fall due.
    void beginFrame(Engine& engine) override;
    void applicationQuit(Engine& engine) override;

  private:
    struct Device;
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Pending {
        TimePoint due;
        HapticStep step;
    };
    void record(HapticKind kind, bool fallback);
    void playNow(const HapticStep& step);

    HapticsSettings settings_;
    std::unique_ptr<Device> device_;
    std::vector<HapticPulse> pulses_;
    std::vector<Pending> pending_;
    bool enabled_ = true;
};

}  // namespace snap
