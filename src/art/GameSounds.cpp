#include "art/GameSounds.h"

#include <cmath>
#include <initializer_list>

// Each recipe is designer data: tweak the numbers, run the clip tests (they leave every clip in
// <build>/sounds/*.wav) and listen. docs/SOUND.md says what each one is meant to sound like.
namespace snap::art {

namespace {

using synth::Filter;
using synth::Layer;
using synth::Recipe;
using synth::Wave;

// Equal-tempered pitch of a MIDI note (69 = A4 = 440 Hz).
float midiHz(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// MIDI notes used below.
constexpr int kC5 = 72, kE5 = 76, kG5 = 79, kB5 = 83, kC6 = 84, kE6 = 88, kG6 = 91, kC7 = 96, kE7 = 100;

// The same layer once per note, each starting `step` seconds after the previous one.
void arpeggio(std::vector<Layer>& out, Layer base, std::initializer_list<int> notes, float step,
              float hzScale = 1.0f) {
    for (int n : notes) {
        base.fromHz = base.toHz = midiHz(n) * hzScale;
        out.push_back(base);
        base.start += step;
    }
}

// Web shot: a fast falling zip over a burst of bright noise.
Recipe shot() {
    Recipe r{.name = "shot", .seed = 11};
    r.layers = {
        {.wave = Wave::Sine,
         .length = 0.12f,
         .fromHz = 3200,
         .toHz = 600,
         .glideTime = 0.09f,
         .decay = 0.05f,
         .gain = 0.6f},
        {.wave = Wave::Triangle, .length = 0.1f, .fromHz = 1400, .toHz = 300, .decay = 0.04f, .gain = 0.25f},
        {.wave = Wave::Noise,
         .length = 0.09f,
         .attack = 0.001f,
         .decay = 0.025f,
         .gain = 0.5f,
         .filter = Filter::BandPass,
         .cutoffFrom = 6000,
         .cutoffTo = 1500,
         .resonance = 1.2f},
    };
    return r;
}

// Hit: a short dull thud, mostly dark noise (a body landing) over a small falling sine.
Recipe hit() {
    Recipe r{.name = "hit", .seed = 23};
    r.layers = {
        {.wave = Wave::Noise,
         .length = 0.16f,
         .attack = 0.001f,
         .decay = 0.045f,
         .gain = 0.9f,
         .filter = Filter::LowPass,
         .cutoffFrom = 1800,
         .cutoffTo = 250,
         .resonance = 0.9f},
        {.wave = Wave::Sine,
         .length = 0.18f,
         .fromHz = 130,
         .toHz = 70,
         .glideTime = 0.08f,
         .decay = 0.05f,
         .gain = 0.5f},
    };
    return r;
}

// Coin: a bright two-note ding, B5 then a ringing E6.
Recipe coin() {
    Recipe r{.name = "coin", .seed = 31};
    const Layer first{.wave = Wave::Square,
                      .length = 0.09f,
                      .release = 0.005f,
                      .gain = 0.3f,
                      .filter = Filter::LowPass,
                      .cutoffFrom = 5000,
                      .cutoffTo = 5000};
    Layer second = first;
    second.start = 0.08f;
    second.length = 0.45f;
    second.decay = 0.15f;
    second.release = 0.05f;
    arpeggio(r.layers, first, {kB5}, 0);
    arpeggio(r.layers, second, {kE6}, 0);
    Layer sparkle{.wave = Wave::Sine, .start = 0.08f, .length = 0.3f, .decay = 0.08f, .gain = 0.15f};
    arpeggio(r.layers, sparkle, {kE6}, 0, 2.0f);
    return r;
}

// Whoosh: noise through a band-pass whose centre sweeps upwards, swelling and fading.
Recipe whoosh() {
    Recipe r{.name = "whoosh", .seed = 47};
    r.layers = {
        {.wave = Wave::Noise,
         .length = 0.6f,
         .attack = 0.25f,
         .release = 0.3f,
         .gain = 1.0f,
         .filter = Filter::BandPass,
         .cutoffFrom = 300,
         .cutoffTo = 3500,
         .resonance = 1.5f},
        {.wave = Wave::Noise,
         .length = 0.55f,
         .attack = 0.2f,
         .release = 0.3f,
         .gain = 0.4f,
         .filter = Filter::LowPass,
         .cutoffFrom = 200,
         .cutoffTo = 900},
    };
    return r;
}

// Kick: a punchy low thump, a sine dropping fast from 200 Hz with a click on top; longer and
// deeper than the hit.
Recipe kick() {
    Recipe r{.name = "kick", .seed = 59};
    r.layers = {
        {.wave = Wave::Sine,
         .length = 0.4f,
         .fromHz = 200,
         .toHz = 42,
         .glideTime = 0.07f,
         .attack = 0.001f,
         .decay = 0.15f,
         .gain = 1.0f},
        {.wave = Wave::Triangle,
         .length = 0.3f,
         .fromHz = 100,
         .toHz = 42,
         .glideTime = 0.07f,
         .decay = 0.1f,
         .gain = 0.3f},
        {.wave = Wave::Noise,
         .length = 0.012f,
         .attack = 0.0005f,
         .decay = 0.004f,
         .release = 0.002f,
         .gain = 0.4f,
         .filter = Filter::HighPass,
         .cutoffFrom = 2000,
         .cutoffTo = 2000},
    };
    return r;
}

// Magic burst: a quick rising shimmering arpeggio with detuned twins and a glittering noise.
Recipe magic() {
    Recipe r{.name = "magic", .seed = 71};
    const Layer note{.wave = Wave::Triangle,
                     .length = 0.5f,
                     .decay = 0.18f,
                     .release = 0.1f,
                     .gain = 0.35f,
                     .tremoloHz = 18,
                     .tremoloDepth = 0.35f};
    const float step = 0.06f;
    arpeggio(r.layers, note, {kC6, kE6, kG6, kC7, kE7}, step);
    Layer twin = note;
    twin.wave = Wave::Sine;
    twin.gain = 0.2f;
    // Six cents sharp: the beating against the triangle is the shimmer.
    arpeggio(r.layers, twin, {kC6, kE6, kG6, kC7, kE7}, step, 1.0035f);
    r.layers.push_back({.wave = Wave::Noise,
                        .length = 0.8f,
                        .attack = 0.02f,
                        .decay = 0.3f,
                        .release = 0.2f,
                        .gain = 0.25f,
                        .filter = Filter::BandPass,
                        .cutoffFrom = 7000,
                        .cutoffTo = 10000,
                        .resonance = 4.0f,
                        .tremoloHz = 25,
                        .tremoloDepth = 0.8f});
    return r;
}

// Fanfare: brassy C-E-G run into a held C major chord.
Recipe fanfare() {
    Recipe r{.name = "fanfare", .seed = 83};
    const Layer brass{.wave = Wave::Saw,
                      .length = 0.13f,
                      .attack = 0.01f,
                      .release = 0.02f,
                      .gain = 0.25f,
                      .filter = Filter::LowPass,
                      .cutoffFrom = 2500,
                      .cutoffTo = 1800,
                      .resonance = 0.8f};
    const float step = 0.12f;
    arpeggio(r.layers, brass, {kC5, kE5, kG5}, step);
    Layer chord = brass;
    chord.start = 3 * step;
    chord.length = 0.65f;
    chord.decay = 0.5f;
    chord.release = 0.15f;
    chord.cutoffTo = 1000;
    arpeggio(r.layers, chord, {kC5, kE5, kG5, kC6}, 0);
    return r;
}

// Unlock: a rising bell chime; each bell has the inharmonic partials that make it ring.
Recipe unlock() {
    Recipe r{.name = "unlock", .seed = 97};
    const float step = 0.08f;
    const Layer bell{.wave = Wave::Sine, .length = 0.65f, .decay = 0.25f, .release = 0.1f, .gain = 0.4f};
    arpeggio(r.layers, bell, {kG5, kC6, kE6, kG6}, step);
    Layer partial = bell;
    partial.gain = 0.12f;
    partial.decay = 0.08f;
    arpeggio(r.layers, partial, {kG5, kC6, kE6, kG6}, step, 2.76f);
    partial.gain = 0.05f;
    partial.decay = 0.04f;
    arpeggio(r.layers, partial, {kG5, kC6, kE6, kG6}, step, 5.4f);
    return r;
}

// Click: a tiny UI tick.
Recipe click() {
    Recipe r{.name = "click", .seed = 101};
    r.layers = {
        {.wave = Wave::Sine,
         .length = 0.02f,
         .fromHz = 2800,
         .toHz = 2800,
         .attack = 0.0005f,
         .decay = 0.004f,
         .release = 0.003f,
         .gain = 0.6f},
        {.wave = Wave::Noise,
         .length = 0.008f,
         .attack = 0.0002f,
         .decay = 0.002f,
         .release = 0.002f,
         .gain = 0.4f,
         .filter = Filter::HighPass,
         .cutoffFrom = 3000,
         .cutoffTo = 3000},
    };
    return r;
}

// Dollar: a quick rising blip, lighter than the coin's ding.
Recipe dollar() {
    Recipe r{.name = "dollar", .seed = 107};
    r.layers = {
        {.wave = Wave::Triangle,
         .length = 0.11f,
         .fromHz = 880,
         .toHz = 1760,
         .glideTime = 0.06f,
         .attack = 0.002f,
         .decay = 0.05f,
         .release = 0.02f,
         .gain = 0.5f},
        {.wave = Wave::Sine,
         .start = 0.05f,
         .length = 0.12f,
         .fromHz = 2637,
         .toHz = 2637,
         .decay = 0.05f,
         .release = 0.03f,
         .gain = 0.2f},
    };
    return r;
}

// Dead: a falling, buzzing groan as an enemy goes down.
Recipe dead() {
    Recipe r{.name = "dead", .seed = 113};
    r.layers = {
        {.wave = Wave::Saw,
         .length = 0.5f,
         .fromHz = 320,
         .toHz = 70,
         .attack = 0.005f,
         .decay = 0.3f,
         .release = 0.08f,
         .gain = 0.45f,
         .filter = Filter::LowPass,
         .cutoffFrom = 2200,
         .cutoffTo = 400},
    };
    return r;
}

}  // namespace

const std::vector<Recipe>& gameRecipes() {
    static const std::vector<Recipe> recipes = {shot(),    hit(),    coin(),  whoosh(), kick(), magic(),
                                                fanfare(), unlock(), click(), dollar(), dead()};
    return recipes;
}

namespace {

// Every clip the designer data names as "sounds/<name>" is one of these.
const bool kRegistered = [] {
    for (const Recipe& r : gameRecipes()) synth::addRecipe(r);
    return true;
}();

}  // namespace

}  // namespace snap::art
