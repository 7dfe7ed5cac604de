/*
 * Turns each requested pulse into a record entry and, where a device is open, into rumble. One
 * Device holds the open handles and the SDL subsystem flags; opening tries a haptic device, then a
 * rumbling controller, then the browser. A pulse on a haptic device plays its undelayed steps at
 * once and queues the rest, which beginFrame plays as they fall due. Closing the device also
 * empties that queue, while the record stays.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

namespace snap {

namespace {

constexpr float kRumbleFull = 65535.0f;

// Clamps before the cast, because converting a float beyond the uint16_t range is undefined. The
// fraction is cut off: 0.5 gives 32767.5, so 32767.
uint16_t rumbleLevel(float strength) {
    return static_cast<uint16_t>(std::clamp(strength, 0.0f, 1.0f) * kRumbleFull);
}

double gameTime() {
    // Pulses may be recorded while no engine exists; they then carry time 0.
    return Engine::exists() ? Engine::current().clock().time() : 0.0;
}

}  // namespace

std::string_view hapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Failure:
            return "Failure";
    }
    return "?";
}

// Every SDL handle this service holds.
struct Haptics::Device {
    HapticDevice kind = HapticDevice::None;
    // SDL_INIT_* flags of the subsystems started here, so close() quits just those.
    uint32_t subsystems = 0;
    SDL_Haptic* haptic = nullptr;
    SDL_Joystick* joystick = nullptr;
    bool browser = false;  // the page's navigator.vibrate (phones' browsers that have one)

    bool openHaptic();
    bool openJoystick();
    bool openBrowser();
    void close();
};

bool Haptics::Device::openBrowser() {
#ifdef __EMSCRIPTEN__
    // The browser shares the Vibration kind with controllers, so it gets the plain buzz and not
    // the patterns.
    browser = EM_ASM_INT(
        { return typeof navigator == "object" && typeof navigator.vibrate == "function" ? 1 : 0; });
    if (browser) kind = HapticDevice::Vibration;
#endif
    return browser;
}

bool Haptics::Device::openHaptic() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    // Noted before the device is looked for: when none is usable the subsystem stays up, and
    // close() still ends it.
    subsystems |= SDL_INIT_HAPTIC;
    if (SDL_NumHaptics() < 1) return false;
    haptic = SDL_HapticOpen(0);
    if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
        kind = HapticDevice::Haptic;
        return true;
    }
    if (haptic) SDL_HapticClose(haptic);
    // playNow() goes by the handle and not by kind, so a closed one must not linger here.
    haptic = nullptr;
    return false;
}

bool Haptics::Device::openJoystick() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    subsystems |= SDL_INIT_JOYSTICK;
    // Keeps the first controller that can rumble and closes the others again.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        joystick = SDL_JoystickOpen(i);
        if (joystick && SDL_JoystickHasRumble(joystick) == SDL_TRUE) {
            kind = HapticDevice::Vibration;
            return true;
        }
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    return false;
}

// Handles are closed before their subsystems are quit. Resetting every field makes a second call
// harmless, as when the destructor follows applicationQuit().
void Haptics::Device::close() {
    if (haptic) SDL_HapticClose(haptic);
    if (joystick) SDL_JoystickClose(joystick);
    if (subsystems) SDL_QuitSubSystem(subsystems);
    haptic = nullptr;
    joystick = nullptr;
    browser = false;
    subsystems = 0;
    kind = HapticDevice::None;
}

// The Device exists from construction on, closed at first, so the methods use device_ without a
// null check.
Haptics::Haptics(HapticsSettings settings)
    : settings_(std::move(settings)), device_(std::make_unique<Device>()) {}

Haptics::~Haptics() {
    release();
}

bool Haptics::initialise() {
    release();
    if (!settings_.useDevice) return false;
    if (device_->openHaptic() || device_->openJoystick() || device_->openBrowser()) {
        log::info(device_->kind == HapticDevice::Haptic ? "haptics: pulses on the first haptic device"
                  : device_->browser                    ? "haptics: plain vibration through the browser"
                                     : "haptics: plain vibration on the first game controller");
        return true;
    }
    // Copied before close(), whose SDL calls could replace the message.
    const std::string why = SDL_GetError();
    log::info("haptics: no haptic device or rumbling controller" + (why.empty() ? "" : " (" + why + ")") +
              "; pulses are only recorded");
    device_->close();
    return false;
}

void Haptics::release() {
    device_->close();
    pending_.clear();
}

HapticDevice Haptics::device() const {
    return device_->kind;
}

void Haptics::record(HapticKind kind, bool fallback) {
    // Also guards the trim below: with a limit of 0 and an empty record it would erase one element
    // that isn't there.
    if (settings_.recordLimit == 0) return;
    // Makes room for the new entry: at 256 pulses and a limit of 256, 256 - 256 + 1 = 1 oldest
    // pulse goes.
    if (pulses_.size() >= settings_.recordLimit)
        pulses_.erase(pulses_.begin(),
                      pulses_.begin() + static_cast<long>(pulses_.size() - settings_.recordLimit + 1));
    pulses_.push_back({kind, gameTime(), fallback});
}

void Haptics::playNow(const HapticStep& step) {
    // A negative length becomes 0; cast directly, -1 would be over four billion milliseconds.
    const uint32_t ms = static_cast<uint32_t>(std::max(step.milliseconds, 0));
    if (device_->haptic) SDL_HapticRumblePlay(device_->haptic, std::clamp(step.strength, 0.0f, 1.0f), ms);
    if (device_->joystick) {
        const uint16_t level = rumbleLevel(step.strength);
        SDL_JoystickRumble(device_->joystick, level, level, ms);
    }
#ifdef __EMSCRIPTEN__
    if (device_->browser) EM_ASM({ navigator.vibrate($0); }, ms);
#endif
}

void Haptics::pulse(HapticKind kind, bool fallbackToVibration) {
    if (!enabled_) return;
    // Recorded before the device is looked at, so pulses that play nothing are listed too.
    record(kind, fallbackToVibration);
    switch (device_->kind) {
        case HapticDevice::None:
            return;
        case HapticDevice::Vibration:
            if (fallbackToVibration)
                playNow({0, settings_.plainVibrationStrength, settings_.plainVibrationMs});
            return;
        case HapticDevice::Haptic:
            break;
    }
    // One start time for the whole pattern, on the real clock and not game time. With the default
    // Success pattern the first tap plays here and the second is queued for 90 ms later.
    const auto now = std::chrono::steady_clock::now();
    for (const HapticStep& step : settings_.patterns[static_cast<size_t>(kind)]) {
        if (step.delay <= 0)
            playNow(step);
        else
            pending_.push_back({now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<float>(step.delay)),
                                step});
    }
}

void Haptics::beginFrame(Engine&) {
    if (pending_.empty()) return;
    // The same instant serves both passes; a second clock reading could erase a step that had just
    // fallen due unplayed.
    const auto now = std::chrono::steady_clock::now();
    for (const Pending& p : pending_)
        if (p.due <= now) playNow(p.step);
    std::erase_if(pending_, [now](const Pending& p) { return p.due <= now; });
}

nlohmann::json Haptics::dump() const {
    // Indexed by HapticDevice, so the order must match the enum.
    static const char* const kDeviceNames[] = {"none", "haptic", "vibration"};
    nlohmann::json pulses = nlohmann::json::array();
    for (auto& p : pulses_)
        pulses.push_back(
            {{"kind", hapticKindName(p.kind)}, {"time", p.time}, {"fallback", p.fallbackToVibration}});
    return {
        {"enabled", enabled_}, {"device", kDeviceNames[static_cast<int>(device_->kind)]}, {"pulses", pulses}};
}

std::string_view Haptics::platform() {
    return SDL_GetPlatform();
}

void Haptics::applicationQuit(Engine&) {
    release();
}

}  // namespace snap
