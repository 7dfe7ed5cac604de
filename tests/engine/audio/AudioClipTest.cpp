// The synthesised clips (each sounds, none clips, all differ) and the clip file and asset paths.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "art/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBank.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Content.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

float rms(const AudioClip& c) {
    double sum = 0;
    for (size_t i = 0; i < c.frameCount(); ++i) sum += c.sample(i) * c.sample(i);
    return c.frameCount() ? static_cast<float>(std::sqrt(sum / c.frameCount())) : 0.0f;
}

float peak(const AudioClip& c) {
    float p = 0;
    for (size_t i = 0; i < c.frameCount(); ++i) p = std::max(p, std::abs(c.sample(i)));
    return p;
}

// Radix-2 FFT, in place.
void fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2 * std::numbers::pi_v<float> / static_cast<float>(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1);
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

constexpr size_t kWindow = 1024;
constexpr int kBands = 9;     // octaves from 40 Hz up
constexpr int kSegments = 4;  // quarters of the clip

// Octave-band magnitudes of each quarter of the clip: a coarse picture of what it sounds like.
std::vector<float> fingerprint(const AudioClip& c) {
    std::vector<float> f(kBands * kSegments, 0.0f);
    const size_t n = c.frameCount();
    for (size_t start = 0; start < n; start += kWindow / 2) {
        std::vector<std::complex<float>> w(kWindow);
        for (size_t i = 0; i < kWindow; ++i) {
            const float hann = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * i / kWindow);
            w[i] = start + i < n ? c.sample(start + i) * hann : 0.0f;
        }
        fft(w);
        const int segment = std::min(kSegments - 1, static_cast<int>(kSegments * start / n));
        for (size_t bin = 1; bin < kWindow / 2; ++bin) {
            const float hz = static_cast<float>(bin) * c.sampleRate() / kWindow;
            const int band = std::clamp(static_cast<int>(std::log2(hz / 40.0f)), 0, kBands - 1);
            f[static_cast<size_t>(segment * kBands + band)] += std::norm(w[bin]);
        }
    }
    for (float& v : f) v = std::sqrt(v);
    return f;
}

float cosine(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
    return static_cast<float>(ab / std::sqrt(aa * bb));
}

// Energy-weighted mean frequency over the whole clip.
float centroidHz(const AudioClip& c) {
    const auto f = fingerprint(c);
    double weighted = 0, total = 0;
    for (int s = 0; s < kSegments; ++s)
        for (int b = 0; b < kBands; ++b) {
            const double e = f[static_cast<size_t>(s * kBands + b)];
            weighted += e * 40.0 * std::pow(2.0, b + 0.5);
            total += e;
        }
    return static_cast<float>(weighted / total);
}

std::filesystem::path buildFolder() {
    return std::filesystem::path(SNAPLINE_BINARY).parent_path();
}

}  // namespace

class GameClip : public ::testing::TestWithParam<synth::Recipe> {};

TEST_P(GameClip, SoundsWithoutClippingAndRepeatsExactly) {
    const AudioClip clip = synth::render(GetParam());
    EXPECT_EQ(clip.name(), GetParam().name);
    EXPECT_GT(clip.lengthSeconds(), 0.01);
    EXPECT_LT(clip.lengthSeconds(), 1.5);
    EXPECT_GT(rms(clip), 0.05f) << "clip is (nearly) silent";
    EXPECT_LE(peak(clip), 1.0f) << "clip clips";
    for (size_t i = 0; i < clip.frameCount(); ++i) ASSERT_TRUE(std::isfinite(clip.sample(i))) << i;
    EXPECT_EQ(synth::render(GetParam()).floatSamples(), clip.floatSamples()) << "noise must be seeded";
    // The last few milliseconds fade out: no click when the clip ends.
    EXPECT_LT(std::abs(clip.sample(clip.frameCount() - 1)), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Synth, GameClip, ::testing::ValuesIn(art::gameRecipes()),
                         [](const auto& info) { return info.param.name; });

TEST(Synth, EveryGameClipIsRecognisablyDifferent) {
    std::vector<AudioClip> clips;
    for (auto& r : art::gameRecipes()) clips.push_back(synth::render(r));
    ASSERT_EQ(clips.size(), 11u);
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j) {
            const float similarity = cosine(fingerprint(clips[i]), fingerprint(clips[j]));
            const double lengthRatio = clips[i].lengthSeconds() / clips[j].lengthSeconds();
            const bool lengthsDiffer = lengthRatio < 0.8 || lengthRatio > 1.25;
            EXPECT_TRUE(similarity < 0.9f || (similarity < 0.97f && lengthsDiffer))
                << clips[i].name() << " and " << clips[j].name() << " sound alike: similarity " << similarity
                << ", length ratio " << lengthRatio;
        }
}

TEST(Synth, ClipsHaveTheCharacterTheirNamesPromise) {
    auto clip = [](const char* n) { return *findClip(n); };
    // Thuds and thumps live low; dings, ticks and zips high.
    EXPECT_LT(centroidHz(clip("kick")), 300.0f);
    EXPECT_LT(centroidHz(clip("hit")), 800.0f);  // a thud has some noise in it
    for (const char* high : {"coin", "click", "shot", "magic", "unlock"})
        EXPECT_GT(centroidHz(clip(high)), 1000.0f) << high;
    // A tick is the shortest sound; the whoosh swells instead of starting at full level.
    for (auto& r : art::gameRecipes()) {
        if (r.name == "click") continue;
        EXPECT_GT(clip(r.name.c_str()).lengthSeconds(), clip("click").lengthSeconds()) << r.name;
    }
    const AudioClip whoosh = clip("whoosh");
    const size_t tenth = whoosh.frameCount() / 10;
    float early = 0, middle = 0;
    for (size_t i = 0; i < tenth; ++i) {
        early = std::max(early, std::abs(whoosh.sample(i)));
        middle = std::max(middle, std::abs(whoosh.sample(4 * tenth + i)));
    }
    EXPECT_LT(early, 0.5f * middle);
}

TEST(Synth, ClipsAreSharedByNameWithOrWithoutTheFolder) {
    auto a = findClip("coin");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(findClip("sounds/coin"), a);
    EXPECT_EQ(findClip("sounds/nothing"), nullptr);
    EXPECT_EQ(findClip(""), nullptr);
}

// Also leaves every clip in <build>/sounds/ to listen to (and check with `sox x.wav -n stat`).
TEST(AudioClipWav, EveryGameClipSurvivesAWavRoundTrip) {
    const auto folder = buildFolder() / "sounds";
    std::filesystem::create_directories(folder);
    for (auto& r : art::gameRecipes()) {
        const auto clip = findClip(r.name);
        const auto file = folder / (r.name + ".wav");
        ASSERT_TRUE(writeWav(*clip, file));
        const AudioClip back = readWav(file);
        EXPECT_EQ(back.sampleRate(), clip->sampleRate());
        ASSERT_EQ(back.frameCount(), clip->frameCount());
        for (size_t i = 0; i < back.frameCount(); ++i)
            ASSERT_NEAR(back.sample(i), clip->sample(i), 1.0f / 16000) << r.name << " sample " << i;
    }
}

TEST(AudioClipWav, BrokenFilesNameTheFileAndTheFault) {
    test::TempDir dir;
    const struct {
        const char* bytes;
        size_t size;
        const char* expected;
    } cases[] = {
        {"", 0, "RIFF/WAVE"},
        {"RIFF\0\0\0\0WAVEdata\0\0\0\0", 20, "\"fmt \" chunk before"},
        {"RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x44\xac\0\0\0\0\0\0\0\0\x10\0", 36, "PCM"},
        {"RIFF\0\0\0\0WAVEjunk\0\0\0\0", 20, "\"data\" chunk"},
    };
    for (auto& c : cases) {
        const auto file = dir.path / "broken.wav";
        std::ofstream(file, std::ios::binary).write(c.bytes, static_cast<std::streamsize>(c.size));
        try {
            readWav(file);
            ADD_FAILURE() << "no error for " << c.expected;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("broken.wav"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(readWav(dir.path / "missing.wav"), std::runtime_error);
}

TEST(AudioClipWav, Int16ClipsReadBackAsTheyWereWritten) {
    test::TempDir dir;
    const AudioClip clip = AudioClip::fromInt16("steps", 22050, {0, 1000, -1000, 32767, -32768});
    ASSERT_TRUE(writeWav(clip, dir.path / "steps.wav"));
    const AudioClip back = readWav(dir.path / "steps.wav");
    EXPECT_EQ(back.name(), "steps");
    EXPECT_EQ(back.sampleRate(), 22050);
    EXPECT_EQ(back.toInt16(), std::vector<int16_t>({0, 1000, -1000, 32767, -32768}));
}

class ClipAssets : public test::EngineTest {
  protected:
    test::TempDir dir;
    Content content{dir.path};
    std::string errorFor(const Json& component) {
        Json tpl = {{"root", {{"name", "Speaker"}, {"components", Json::array({component})}}}};
        try {
            content.compileTemplate(tpl, "templates/Speaker.json");
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ClipAssets, DesignerDataNamesSynthesisedClipsAndWavFiles) {
    EXPECT_EQ(content.loadAsset<AudioClip>("sounds/coin"),
              std::const_pointer_cast<AudioClip>(findClip("coin")));
    ASSERT_TRUE(writeWav(AudioClip::fromInt16("beep", 8000, {0, 100, 0}), dir.path / "beep.wav"));
    auto wav = content.loadAsset<AudioClip>("beep.wav");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->frameCount(), 3u);

    Json tpl = {{"root",
                 {{"name", "Speaker"},
                  {"components", Json::array({{{"type", "AudioSource"},
                                               {"clip", "sounds/kick"},
                                               {"volume", 0.5},
                                               {"pitch", 1.5},
                                               {"loop", true}}})}}}};
    auto* o = instantiate(*content.compileTemplate(tpl, "templates/Speaker.json"), scene());
    auto* source = o->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, findClip("kick"));
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    EXPECT_TRUE(source->loop);
    EXPECT_FALSE(source->playOnAwake);
}

TEST_F(ClipAssets, BadClipDataNamesTheFileFieldAndChoices) {
    const std::string unknown = errorFor({{"type", "AudioSource"}, {"clip", "sounds/cion"}});
    EXPECT_NE(unknown.find("templates/Speaker.json"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("clip"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("\"sounds/coin\""), std::string::npos) << unknown;
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"clip", 3}}).find("expected the name of a sound"),
              std::string::npos);
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"clip", "missing.wav"}}).find("readable WAV"),
              std::string::npos);
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"volume", 2}}).find("from 0"), std::string::npos);
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"pitch", 0}}).find("pitch"), std::string::npos);
}
