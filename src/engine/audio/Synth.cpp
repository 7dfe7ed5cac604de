/*
 * Renders recipes into float clips and keeps the table of registered recipes. Each layer runs
 * oscillator, optional filter, then gain, envelope and tremolo, and is added into one shared
 * buffer. Normalising happens once on the finished sum, so layer gains set the balance between
 * layers while the recipe's peak sets the final level. Noise and filter state are created afresh
 * for each layer, so nothing carries over between layers or renders.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace snap::synth {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// Filter cutoffs stay below this fraction of the sample rate to keep the filter stable.
constexpr float kMaxCutoffFraction = 0.45f;

// xorshift32: tiny, seedable, the same on every platform.
class Noise {
  public:
    // Xorshift can never leave a state of zero, so a zero seed is swapped for a fixed nonzero one.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 and subtracting 1 spreads the 32-bit state over -1..1; a state of
        // 2147483648 gives 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

// Topology-preserving state-variable filter (A. Simper, "Linear Trapezoidal Integrated SVF").
class StateVariableFilter {
  public:
    float process(float x, Filter type, float cutoff, float q, float sampleRate) {
        // tan() is the costly part: recompute only when the cutoff moved.
        if (cutoff != lastCutoff_) {
            const float fc = std::min(cutoff, kMaxCutoffFraction * sampleRate);
            g_ = std::tan(std::numbers::pi_v<float> * fc / sampleRate);
            lastCutoff_ = cutoff;
        }
        const float g = g_;
        // Damping is the inverse of Q. The floor of 0.05 avoids dividing by zero and limits
        // damping to 20.
        const float k = 1.0f / std::max(q, 0.05f);
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2_;
        const float v1 = a1 * ic1_ + a2 * v3;
        const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The two integrator states move on only after v1 and v2 are computed from the old ones.
        // They carry the filter's memory between samples, so one instance must process one signal
        // in order.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (type) {
            case Filter::LowPass:
                return v2;
            case Filter::BandPass:
                return v1;
            case Filter::HighPass:
                return x - k * v1 - v2;
            case Filter::None:
                break;
        }
        return x;
    }

  private:
    float ic1_ = 0;
    float ic2_ = 0;
    float g_ = 0;
    // Negative so that the first real cutoff differs and g_ gets computed.
    float lastCutoff_ = -1;
};

// Expects phase in 0..1, one full cycle. Sine starts at 0, triangle at its top (1, falling to -1
// at 0.5) and saw at -1. Noise ignores phase and hence pitch.
float oscillator(Wave wave, float phase, Noise& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 4 * std::abs(phase - 0.5f) - 1;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Noise:
            return noise.next();
    }
    return 0;
}

// Exponential glide from a to b; u runs 0..1.
float glide(float a, float b, float u) {
    if (a == b) return a;
    // A ratio needs both ends above zero, so other pairs are blended linearly.
    if (a <= 0 || b <= 0) return a + (b - a) * u;
    // Equal steps of u multiply by equal factors: 440 to 880 passes about 622 halfway. The clamp
    // holds the end value when a pitch glide finishes before its layer does.
    return a * std::pow(b / a, std::clamp(u, 0.0f, 1.0f));
}

// Three factors multiplied together, each 1 when its time is zero, which also avoids the division.
// Decay starts once the attack is over and falls to about 0.37 after one time constant. With
// length 0.1 and release 0.01, the release factor at 0.095 is 0.5. Where phases overlap, their
// factors combine.
float envelope(const Layer& l, float t) {
    const float attack = l.attack > 0 ? std::min(1.0f, t / l.attack) : 1.0f;
    const float decay = l.decay > 0 && t > l.attack ? std::exp(-(t - l.attack) / l.decay) : 1.0f;
    const float release = l.release > 0 ? std::clamp((l.length - t) / l.release, 0.0f, 1.0f) : 1.0f;
    return attack * decay * release;
}

float tremolo(const Layer& l, float t) {
    if (l.tremoloDepth <= 0) return 1.0f;
    // Starts at full level and dips to 1 minus the depth halfway through each wobble: depth 0.4
    // moves between 1 and 0.6. It never boosts the layer.
    return 1.0f - l.tremoloDepth * 0.5f * (1.0f - std::cos(kTwoPi * l.tremoloHz * t));
}

void addLayer(const Layer& l, uint32_t seed, float sampleRate, std::vector<float>& out) {
    Noise noise(seed);
    StateVariableFilter filter;
    const size_t first = static_cast<size_t>(l.start * sampleRate);
    const size_t count = static_cast<size_t>(l.length * sampleRate);
    const float glideTime = l.glideTime > 0 ? l.glideTime : l.length;
    float phase = 0;
    // The second test stops at the buffer's end, since start and length are rounded separately
    // from the clip's total.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / sampleRate;
        float x = oscillator(l.wave, phase, noise);
        // Phase is accumulated step by step, so a gliding pitch bends the wave without jumps;
        // computing it from time and the current pitch would break continuity.
        phase += glide(l.fromHz, l.toHz, t / glideTime) / sampleRate;
        // Keeps only the fraction, the range oscillator expects, and stops float precision from
        // fading in long layers.
        phase -= std::floor(phase);
        if (l.filter != Filter::None)
            x = filter.process(x, l.filter, glide(l.cutoffFrom, l.cutoffTo, t / l.length), l.resonance,
                               sampleRate);
        // The envelope comes after the filter, so ringing from the filter fades out with the layer
        // too.
        out[first + i] += x * l.gain * envelope(l, t) * tremolo(l, t);
    }
}

// Scales quiet clips up as well as loud ones down: with peak 0.85, a loudest sample of 1.7 gives a
// factor of 0.5 and one of 0.2 gives 4.25. Silence is left alone, as it would divide by zero.
void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

float clipLength(const Recipe& r) {
    float end = 0;
    for (auto& l : r.layers) end = std::max(end, l.start + l.length);
    return end;
}

// Built on first use, so static initialisers in other source files can register recipes whatever
// order they run in.
std::vector<Recipe>& registeredRecipes() {
    static std::vector<Recipe> all;
    return all;
}

}  // namespace

AudioClip render(const Recipe& recipe) {
    const float rate = static_cast<float>(recipe.sampleRate);
    std::vector<float> samples(static_cast<size_t>(std::ceil(clipLength(recipe) * rate)), 0.0f);
    // The layer index is mixed into the seed so that noise layers in one recipe differ: seed 1
    // gives 7919, 7920 and so on. Reordering layers therefore changes their noise. Unsigned
    // overflow simply wraps.
    for (size_t i = 0; i < recipe.layers.size(); ++i)
        addLayer(recipe.layers[i], recipe.seed * 7919u + static_cast<uint32_t>(i), rate, samples);
    normalise(samples, recipe.peak);
    return AudioClip::fromFloat(recipe.name, recipe.sampleRate, std::move(samples));
}

void addRecipe(Recipe recipe) {
    for (Recipe& r : registeredRecipes())
        if (r.name == recipe.name) {
            // Replacing in place keeps the recipe's position in the table.
            r = std::move(recipe);
            return;
        }
    registeredRecipes().push_back(std::move(recipe));
}

// This is the live table, not a copy: adding a recipe while looping over it can invalidate the
// iteration.
const std::vector<Recipe>& recipes() {
    return registeredRecipes();
}

}  // namespace snap::synth
