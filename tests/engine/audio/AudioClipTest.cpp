// Clip files (WAV reading and writing) and clips named by designer data.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBank.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Content.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace snap;

// Each case must fail with an error that names both the file and what is wrong with it, so that a
// bad sound can be found from the message alone.
TEST(AudioClipWav, BrokenFilesNameTheFileAndTheFault) {
    test::TempDir dir;
    const struct {
        const char* bytes;
        // Carried beside the bytes because they contain zeros, where a length taken from the C
        // string would stop too early.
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
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // readWav opens the file. Each pass overwrites the last one's file.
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

// The list holds both ends of the 16-bit range because they are not symmetric: clamping to 32767
// either way would bring -32768 back as -32767.
TEST(AudioClipWav, Int16ClipsReadBackAsTheyWereWritten) {
    test::TempDir dir;
    const AudioClip clip = AudioClip::fromInt16("steps", 22050, {0, 1000, -1000, 32767, -32768});
    ASSERT_TRUE(writeWav(clip, dir.path / "steps.wav"));
    const AudioClip back = readWav(dir.path / "steps.wav");
    EXPECT_EQ(back.name(), "steps");
    EXPECT_EQ(back.sampleRate(), 22050);
    EXPECT_EQ(back.toInt16(), std::vector<int16_t>({0, 1000, -1000, 32767, -32768}));
}

// Has a Content of its own, rooted in a temporary folder. dir must stay declared before content,
// which is built from its path.
class ClipAssets : public test::EngineTest {
  protected:
    test::TempDir dir;
    Content content{dir.path};
    // Wraps the component in a one-object template and only compiles it, so bad data has to be
    // caught before anything is instantiated. Other exception types are not caught and fail the
    // test.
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

// A synthesised clip costs nothing until its samples are read: then they are made once, and
// copies made before that make the same ones.
TEST(AudioClipDeferred, SamplesAreMadeOnFirstReadOnceAndAlike) {
    int made = 0;
    auto clip = AudioClip::deferred("tone", [&made] {
        ++made;
        return AudioClip::fromFloat("tone", 8000, {0.5f, -0.25f, 1.0f});
    });
    // Copied while the clip is still unmade, so the copy carries the recipe and not the samples.
    AudioClip copy = *clip;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_FALSE(clip->isMade());
    EXPECT_EQ(made, 0);
    // The first read that needs samples runs the recipe. The three reads after it reuse the
    // result, which is why made is still 1 below.
    EXPECT_EQ(clip->frameCount(), 3u);
    EXPECT_FLOAT_EQ(clip->sample(1), -0.25f);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 3.0 / 8000);
    EXPECT_EQ(clip->toInt16().size(), 3u);
    EXPECT_EQ(made, 1);
    // The copy runs the recipe for itself, raising made to 2, and must arrive at equal samples.
    EXPECT_EQ(copy.floatSamples(), clip->floatSamples());
    EXPECT_EQ(made, 2);
}

// prepareNextClip returns true once nothing is left to make. The count is only an upper limit,
// since clips are shared and an earlier test may have made some; it also ends the loop if true
// never comes.
TEST(AudioClipDeferred, PreparingOneClipAFrameMakesEveryRecipeAsRenderedDirectly) {
    int calls = 0;
    while (!prepareNextClip()) ASSERT_LE(++calls, static_cast<int>(synth::recipes().size()));
    for (const synth::Recipe& r : synth::recipes()) {
        auto clip = findClip(r.name);
        ASSERT_TRUE(clip->isMade()) << r.name;
        // Exact equality means that rendering a recipe twice must give identical samples, so a
        // recipe cannot depend on changing random numbers.
        EXPECT_EQ(clip->floatSamples(), synth::render(r).floatSamples()) << r.name;
    }
}

// The name under sounds/ must yield the very clip findClip hands out, not an equal copy. The cast
// only drops const so that the pointers can be compared.
TEST_F(ClipAssets, DesignerDataNamesSynthesisedClipsAndWavFiles) {
    EXPECT_EQ(content.loadAsset<AudioClip>("sounds/coin"),
              std::const_pointer_cast<AudioClip>(findClip("coin")));
    // Written to the content root, as "beep.wav" is looked up relative to it.
    ASSERT_TRUE(writeWav(AudioClip::fromInt16("beep", 8000, {0, 100, 0}), dir.path / "beep.wav"));
    auto wav = content.loadAsset<AudioClip>("beep.wav");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->frameCount(), 3u);

    // Json::array is spelled out because nlohmann reads a brace list of name and value pairs as an
    // object.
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
    // The template does not mention this field, so it shows the default.
    EXPECT_FALSE(source->playOnAwake);
}

// Each call spoils one field, so the message can only be about that one. The misspelt
// "sounds/cion" must bring up the valid "sounds/coin" as a choice.
TEST_F(ClipAssets, BadClipDataNamesTheFileFieldAndChoices) {
    const std::string unknown = errorFor({{"type", "AudioSource"}, {"clip", "sounds/cion"}});
    EXPECT_NE(unknown.find("templates/Speaker.json"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("clip"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("\"sounds/coin\""), std::string::npos) << unknown;
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"clip", 3}}).find("expected the name of a sound"),
              std::string::npos);
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"clip", "missing.wav"}}).find("readable WAV"),
              std::string::npos);
    // Numbers of the right type are checked for range as well: a volume of 2 and a pitch of 0 are
    // both refused.
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"volume", 2}}).find("from 0"), std::string::npos);
    EXPECT_NE(errorFor({{"type", "AudioSource"}, {"pitch", 0}}).find("pitch"), std::string::npos);
}
