// The audio service and AudioSource, heard through the loopback mixer: what plays is rendered
// into memory and measured.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipBank.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

// Tones and mixer share this rate, so at pitch 1 one clip sample fills one mix frame: 0.4 s is
// 17640 of either.
constexpr int kRate = 44100;
// Loudness below this counts as silence (the mixer's own noise floor is zero).
constexpr float kSilence = 1e-4f;

AudioSettings loopback(int voices = 8) {
    AudioSettings s;
    s.output = AudioOutput::Loopback;
    s.voices = voices;
    s.loopbackSampleRate = kRate;
    s.preloadClips = false;
    return s;
}

// A steady tone: easy to measure, full level until its last sample.
std::shared_ptr<const AudioClip> tone(float seconds, float hz = 440, float amplitude = 0.25f) {
    // Each tone starts at phase zero, so two copies started together add up exactly. Half a second
    // gives 22050 samples.
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
    return std::make_shared<AudioClip>(AudioClip::fromFloat("tone", kRate, std::move(s)));
}

// Takes the samples of all channels together. A sine of amplitude 0.25 measures about 0.18 at full
// level, well above the 0.05 used below as "heard". An empty mix gives 0 instead of dividing by
// zero.
float rms(const std::vector<float>& mix) {
    double sum = 0;
    for (float v : mix) sum += v * v;
    return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mix.size()));
}

int mixFrames(double seconds) {
    return static_cast<int>(seconds * kRate);
}

// Seconds from the start of the mix to the last 10 ms block that is not silent.
double audibleLength(const std::vector<float>& mix) {
    // Ten milliseconds are 441 frames, times the channel count because the samples are
    // interleaved. The result is the end of the last loud block, so it can be up to 10 ms off, and
    // the tests allow for that. An incomplete block at the end is ignored, and an all-silent mix
    // gives 0.
    const size_t block = kRate / 100 * Audio::kMixChannels;
    double last = 0;
    for (size_t at = 0; at + block <= mix.size(); at += block) {
        std::vector<float> part(mix.begin() + static_cast<long>(at),
                                mix.begin() + static_cast<long>(at + block));
        if (rms(part) > kSilence) last = static_cast<double>(at + block) / Audio::kMixChannels / kRate;
    }
    return last;
}

// Collects log lines for as long as it lives and then puts the previous sink back. Create it
// before the object whose messages are wanted.
struct LogCapture {
    std::vector<std::pair<log::Level, std::string>> lines;
    // Must stay below lines, since the sink installed here writes into that vector. The sink also
    // holds this object's address, so a capture must not be copied or moved.
    log::Sink previous = log::setSink([this](log::Level l, std::string_view m) { lines.emplace_back(l, m); });
    ~LogCapture() { log::setSink(previous); }
    int warnings() const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](auto& l) { return l.first == log::Level::Warning; }));
    }
};

}  // namespace

// Runs the service on its own, with no engine. Sound advances as renderMix() is called, so the
// tests measure exact stretches of audio without waiting for real time.
class AudioMix : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!audio.isLoopback()) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    Audio audio{loopback()};
};

TEST_F(AudioMix, PlayedClipIsHeardAndSilenceBeforeIt) {
    EXPECT_LT(rms(audio.renderMix(mixFrames(0.1))), kSilence);
    EXPECT_TRUE(audio.play(findClip("coin")));
    EXPECT_GT(rms(audio.renderMix(mixFrames(0.2))), 0.02f);
}

TEST_F(AudioMix, MasterVolumeZeroSilencesEverythingAndOneBringsItBack) {
    auto clip = tone(1.0f);
    audio.setMasterVolume(0);
    audio.play(clip);
    EXPECT_LT(rms(audio.renderMix(mixFrames(0.2))), kSilence);
    EXPECT_EQ(audio.playingVoices(), 1) << "muted sounds still play";
    audio.setMasterVolume(1);
    EXPECT_GT(rms(audio.renderMix(mixFrames(0.2))), 0.05f);
    // Values above 1 are clamped to 1.
    audio.setMasterVolume(7);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
}

TEST_F(AudioMix, OverlappingSoundsAddUp) {
    auto clip = tone(0.5f);
    audio.play(clip);
    const float one = rms(audio.renderMix(mixFrames(0.2)));
    // Ends the first copy, which still has 0.3 s to play and would otherwise add to the second
    // measurement.
    audio.stopAll();
    audio.play(clip);
    audio.play(clip);
    EXPECT_EQ(audio.playingVoices(), 2);
    const float two = rms(audio.renderMix(mixFrames(0.2)));
    // Two copies in phase: twice the amplitude.
    EXPECT_NEAR(two / one, 2.0f, 0.2f);
}

TEST_F(AudioMix, PitchTwoPlaysInHalfTheTime) {
    auto clip = tone(0.4f);
    audio.play(clip);
    const double normal = audibleLength(audio.renderMix(mixFrames(1.0)));
    // The first copy ended inside the one-second render, so it cannot leak into this one. At pitch
    // 2 the 17640 samples are used up in 8820 frames, or 0.2 s.
    audio.play(clip, {.pitch = 2});
    const double fast = audibleLength(audio.renderMix(mixFrames(1.0)));
    EXPECT_NEAR(normal, 0.4, 0.03);
    EXPECT_NEAR(fast / normal, 0.5, 0.08);
}

TEST_F(AudioMix, EndedVoicesAreFreeAgain) {
    auto id = audio.play(tone(0.05f));
    EXPECT_TRUE(audio.isPlaying(id));
    // Twice the clip's length, so the voice runs out. No engine frame is needed before isPlaying()
    // and playingVoices() report it.
    audio.renderMix(mixFrames(0.1));
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_EQ(audio.playingVoices(), 0);
}

TEST_F(AudioMix, SixteenBitAndFloatClipsSoundAlike) {
    const auto floatClip = tone(0.3f);
    // Made from the float clip's own samples, so the two differ by rounding alone and the levels
    // must agree within 1%.
    const auto int16Clip =
        std::make_shared<AudioClip>(AudioClip::fromInt16("tone16", kRate, floatClip->toInt16()));
    audio.play(floatClip);
    const float f = rms(audio.renderMix(mixFrames(0.2)));
    audio.stopAll();
    audio.play(int16Clip);
    const float i = rms(audio.renderMix(mixFrames(0.2)));
    EXPECT_GT(f, 0.05f);
    EXPECT_NEAR(i / f, 1.0f, 0.01f);
}

TEST_F(AudioMix, ABrokenClipIsReportedByNameAndNotPlayed) {
    LogCapture log;
    // A sample rate of 0 is what makes this clip unplayable. The log is read straight after this
    // attempt, before the empty and null clips are tried.
    auto broken = std::make_shared<AudioClip>(AudioClip::fromFloat("broken", 0, {0.1f, 0.2f}));
    EXPECT_FALSE(audio.play(broken));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().second.find("\"broken\""), std::string::npos) << log.lines.back().second;
    EXPECT_FALSE(audio.play(std::make_shared<AudioClip>()));  // empty
    EXPECT_FALSE(audio.play(nullptr));
    EXPECT_TRUE(audio.play(tone(0.1f))) << "the service carries on";
}

TEST(AudioVoices, ADeviceWithFewerSourcesThanAskedGivesWhatItHas) {
    // Asks for far more voices than a device offers. The service must settle for a smaller count
    // that is not zero.
    Audio audio{loopback(100000)};
    if (!audio.isLoopback()) GTEST_SKIP();
    EXPECT_GT(audio.voiceCount(), 0);
    EXPECT_LT(audio.voiceCount(), 100000);
}

TEST(AudioVoices, WhenAllAreBusyTheOldestOneShotIsTakenNotALoop) {
    Audio audio{loopback(3)};
    if (!audio.isLoopback()) GTEST_SKIP();
    auto clip = tone(1.0f);
    const VoiceId music = audio.play(clip, {.loop = true});
    const VoiceId first = audio.play(clip);
    const VoiceId second = audio.play(clip);
    // All three voices are taken here. The music is the oldest but it loops, so first, the oldest
    // one-shot, has to give up its voice.
    const VoiceId third = audio.play(clip);
    EXPECT_EQ(audio.playingVoices(), 3);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_FALSE(audio.isPlaying(first));
    EXPECT_TRUE(audio.isPlaying(second));
    EXPECT_TRUE(audio.isPlaying(third));
    // The stale id must not reach the sound that now owns its voice.
    audio.stop(first);
    EXPECT_TRUE(audio.isPlaying(third));
    EXPECT_EQ(audio.playingVoices(), 3);
}

TEST_F(AudioMix, LoopsOutliveTheirClipUntilStopped) {
    // The test keeps no pointer to the clip, so the service has to hold it. The 0.05 s tone goes
    // round about six times in the 0.3 s that follow.
    const VoiceId id = audio.play(tone(0.05f), {.loop = true});
    audio.renderMix(mixFrames(0.3));
    EXPECT_TRUE(audio.isPlaying(id));
    EXPECT_GT(rms(audio.renderMix(mixFrames(0.1))), 0.05f);
    audio.stop(id);
    EXPECT_LT(rms(audio.renderMix(mixFrames(0.1))), kSilence);
}

TEST_F(AudioMix, BackgroundPauseHoldsVoicesAndResumesThem) {
    // Here because applicationPause() takes an engine; the Audio under test is not one of its
    // services.
    Engine engine(test::testConfig());
    const VoiceId id = audio.play(tone(0.3f));
    audio.renderMix(mixFrames(0.1));
    audio.applicationPause(engine, true);
    // Only 0.2 s of the clip is left. Rendering 0.5 s would have finished it if the pause merely
    // muted the voice, so isPlaying() afterwards shows that it was held.
    EXPECT_LT(rms(audio.renderMix(mixFrames(0.5))), kSilence);
    EXPECT_TRUE(audio.isPlaying(id));
    audio.applicationPause(engine, false);
    // The remaining 0.2 s play after the pause.
    EXPECT_NEAR(audibleLength(audio.renderMix(mixFrames(0.5))), 0.2, 0.03);
}

// ---- Without a device ------------------------------------------------------------------------

TEST(AudioSilent, NoDeviceRunsSilentlyAndSaysSoOnce) {
    // Has to exist before the Audio, because the warning is expected as soon as the service is
    // constructed.
    LogCapture log;
    AudioSettings settings;
    settings.preloadClips = false;
    Audio audio{settings};
    if (audio.available()) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_NE(log.lines.back().second.find("silently"), std::string::npos) << log.lines.back().second;
    EXPECT_FALSE(audio.play(findClip("coin")));
    // play() did not hand out this id, and stopping it must be harmless.
    audio.stop(VoiceId{0, 1});
    audio.setMasterVolume(0.5f);
    EXPECT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_EQ(audio.playingVoices(), 0);
    // 100 frames of two interleaved channels make 200 samples. Without a device the mix keeps its
    // normal size and is all zeros.
    EXPECT_EQ(audio.renderMix(100), std::vector<float>(200, 0.0f));
    EXPECT_EQ(log.warnings(), 1) << "silence is reported once, not per sound";
}

// What the game played is on record whether or not anyone could hear it.
TEST(AudioRecord, PlaysAreRecordedHeardOrNot) {
    Engine engine(test::testConfig());
    AudioSettings silent;
    silent.output = AudioOutput::None;
    silent.preloadClips = false;
    Audio& audio = engine.addService<Audio>(silent);
    audio.setMasterVolume(0);
    // Moves the clock off its starting point, so a record with its time left at zero would not
    // match.
    engine.frame(0.5f);
    audio.play(findClip("coin"), {.volume = 0.5f, .pitch = 1.2f});
    // A null clip leaves no entry, which is why one play is expected from two calls.
    audio.play(nullptr);
    const auto& plays = audio.plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "coin");
    EXPECT_DOUBLE_EQ(plays[0].time, engine.clock().time());
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.2f);
    const auto dump = audio.dump();
    EXPECT_EQ(dump["output"], "none");
    EXPECT_EQ(dump["masterVolume"], 0.0f);
    EXPECT_EQ(dump["plays"][0]["clip"], "coin");
}

TEST(AudioSilent, OutputOffIsQuietAboutIt) {
    LogCapture log;
    AudioSettings settings;
    // Silence chosen in the settings is not worth a warning, unlike a device that could not be
    // found.
    settings.output = AudioOutput::None;
    settings.preloadClips = false;
    Audio audio{settings};
    EXPECT_FALSE(audio.available());
    EXPECT_EQ(log.warnings(), 0);
    EXPECT_FALSE(audio.play(tone(0.1f)));
}

// ---- AudioSource -----------------------------------------------------------------------------

class AudioSourceTest : public test::EngineTest {
  protected:
    void SetUp() override {
        if (!audio.isLoopback()) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
    // Initialised once the base class has built the engine and before SetUp() runs, so SetUp() can
    // already ask it about loopback.
    Audio& audio = engine.addService<Audio>(loopback());
    AudioSource* speaker(std::shared_ptr<const AudioClip> clip, bool playOnAwake = false) {
        GameObject* o = scene().createObject("Speaker");
        // Kept inactive while the fields are set. On an active object the component would wake as
        // it is added, before it had its clip and playOnAwake flag.
        o->setActive(false);
        auto* s = o->addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        o->setActive(true);
        return s;
    }
};

TEST_F(AudioSourceTest, OneShotsOverlapWhilePlayRestarts) {
    auto clip = tone(0.5f);
    AudioSource* s = speaker(clip);
    s->playOneShot(clip);
    s->playOneShot(clip);
    EXPECT_EQ(audio.playingVoices(), 2);
    s->play();
    s->play();
    // Two one-shots and one voice for play() make 3. stop() below ends the one-shots too, which
    // brings the count to 0.
    EXPECT_EQ(audio.playingVoices(), 3) << "a second play() replaces the first, one-shots stay";
    s->stop();
    EXPECT_EQ(audio.playingVoices(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeScaleAndPitchReachTheMix) {
    auto clip = tone(0.4f);
    AudioSource* s = speaker(clip);
    s->playOneShot(clip, 0.5f);
    const float half = rms(audio.renderMix(mixFrames(0.1)));
    // Stops the half-volume copy, so that both measurements cover the first 0.1 s of a single
    // sound.
    s->stop();
    s->playOneShot(clip);
    const float full = rms(audio.renderMix(mixFrames(0.1)));
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
    s->stop();

    s->pitch = 2;
    s->playOneShot(clip);
    EXPECT_NEAR(audibleLength(audio.renderMix(mixFrames(0.6))), 0.2, 0.03);
}

TEST_F(AudioSourceTest, PitchChangedWhilePlayingAppliesToSoundsInFlight) {
    auto clip = tone(0.4f);
    AudioSource* s = speaker(clip);
    s->playOneShot(clip);
    audio.renderMix(mixFrames(0.2));  // half played
    s->pitch = 2;
    // The frame passes the new pitch on to voices already playing. The remaining 0.2 s of tone
    // then lasts 0.1 s.
    frames(1);
    EXPECT_NEAR(audibleLength(audio.renderMix(mixFrames(0.5))), 0.1, 0.03);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAndDestroyStops) {
    AudioSource* s = speaker(tone(1.0f), true);
    EXPECT_TRUE(s->isPlaying());
    scene().destroy(&s->gameObject());
    // The object's destruction takes effect during this frame and must silence the source, whose
    // tone still has most of its second left.
    frames(1);
    EXPECT_EQ(audio.playingVoices(), 0);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
    AudioSource* s = speaker(tone(0.05f));
    s->loop = true;
    s->play();
    audio.renderMix(mixFrames(0.3));
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, AClipDroppedWhilePlayingPlaysToTheEndAndIsFreedAfter) {
    auto clip = tone(0.3f);
    std::weak_ptr<const AudioClip> watch = clip;
    // Moves the test's only strong reference into the call, and the source has no clip of its own.
    // From here the service alone keeps the clip alive, and watch shows when it lets go.
    speaker(nullptr)->playOneShot(std::move(clip));
    EXPECT_GT(rms(audio.renderMix(mixFrames(0.2))), 0.05f);
    audio.renderMix(mixFrames(0.2));
    frames(60);  // the service hands ended voices' clips back now and then
    EXPECT_TRUE(watch.expired());
}

TEST(AudioSourceWithoutService, CallsDoNothing) {
    // No Audio service is added to this engine, so each call below must find none and return
    // quietly.
    Engine engine(test::testConfig());
    auto* s = engine.scene().createObject("Speaker")->addComponent<AudioSource>();
    s->clip = tone(0.1f);
    s->play();
    s->playOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    s->stop();
}

TEST(AudioHeadless, LoopbackFollowingTheClockEndsVoicesOnGameTime) {
    AudioSettings settings = loopback();
    // The mixer now advances with the engine's clock, and this test does not call renderMix().
    // Twelve frames make 0.2 s, short of the 0.25 s tone; six more reach 0.3 s, past its end.
    settings.loopbackFollowsClock = true;
    Engine engine(test::testConfig());
    Audio& audio = engine.addService<Audio>(settings);
    if (!audio.isLoopback()) GTEST_SKIP();
    const VoiceId id = audio.play(tone(0.25f));
    for (int i = 0; i < 12; ++i) engine.frame(1.0f / 60);
    EXPECT_TRUE(audio.isPlaying(id));
    for (int i = 0; i < 6; ++i) engine.frame(1.0f / 60);
    EXPECT_FALSE(audio.isPlaying(id));
}
