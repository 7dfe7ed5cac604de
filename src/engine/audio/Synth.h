// The clip synthesiser: every game sound is a recipe of a few layers (tones or noise), each with
// its own pitch glide, envelope, filter sweep and tremolo, summed and normalised to a peak.
// Rendering is deterministic: noise comes from a seeded generator, so a recipe always yields
// the same samples.
// Here: recipes, rendering, the table of recipes a game registers. Not here: the game's own
// recipes (src/art), clips by name (ClipBank.h), playback (Audio.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace snap::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class Filter { None, LowPass, BandPass, HighPass };

// One layer of a clip. Times are seconds from the clip's start.
struct Layer {
    Wave wave = Wave::Sine;
    float start = 0;
    float length = 0.1f;
    // Pitch glides exponentially from fromHz to toHz over glideTime (0: over the whole layer).
    float fromHz = 440;
    float toHz = 440;
    float glideTime = 0;
    // Envelope: linear attack, then exponential decay with this time constant (0: hold),
    // then a linear release over the layer's last `release` seconds.
    float attack = 0.002f;
    float decay = 0;
    float release = 0.01f;
    float gain = 0.5f;
    // State-variable filter whose cutoff glides exponentially over the layer.
    Filter filter = Filter::None;
    float cutoffFrom = 1000;
    float cutoffTo = 1000;
    float resonance = 0.7f;  // Q
    // Amplitude wobble (shimmer): depth 0..1.
    float tremoloHz = 0;
    float tremoloDepth = 0;
};

struct Recipe {
    std::string name{};
    int sampleRate = 44100;
    uint32_t seed = 1;
    // Loudest sample after normalising; below 1 so playback never clips on its own.
    float peak = 0.85f;
    std::vector<Layer> layers{};
};

// Renders a recipe; the clip lasts until its last layer ends.
AudioClip render(const Recipe& recipe);

// Registers a recipe under its name (a second one of that name replaces the first). Call before
// the first clip is asked for, e.g. from a static initialiser.
void addRecipe(Recipe recipe);
// Every registered recipe, in the order they were added.
const std::vector<Recipe>& recipes();

}  // namespace snap::synth
