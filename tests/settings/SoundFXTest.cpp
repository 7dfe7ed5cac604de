/*
 * Checks the sound player against a loopback audio device and a haptics service that records
 * pulses without a device. SoundFX_Void() plays a clip and pulses if the static _Vibrat is true,
 * while the rope and bulk entries play at a varied pitch and never pulse. The tests set the flag
 * directly, so no settings panel is needed.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipBank.h"
#include "engine/platform/Haptics.h"
#include "settings/SettingsSC.h"
#include "settings/SoundFX.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

class SoundPlayer : public snap::test::EngineTest {
  protected:
    Audio& audio = engine.addService<Audio>(AudioSettings{.output = AudioOutput::Loopback});
    Haptics& haptics = engine.addService<Haptics>(HapticsSettings{.useDevice = false});
    SoundFX* fx = nullptr;

    void SetUp() override {
        GameObject* o = scene().createObject("Sound");
        fx = o->addComponent<SoundFX>();
        fx->_AS_Main = scene().createObject("Main", &o->transform())->addComponent<AudioSource>();
        fx->_AS_Rope = scene().createObject("Rope", &o->transform())->addComponent<AudioSource>();
        fx->_AC_Bulk = findClip("hit");
        fx->_Rope = findClip("whoosh");
        // Lets the new components start before a test plays through them.
        frames(1);
        SettingsSC::_Vibrat = true;
    }
    void TearDown() override { SettingsSC::_Vibrat = true; }
};

TEST_F(SoundPlayer, MainEntryPulsesOnlyWhileHapticsAreOn) {
    fx->SoundFX_Void(fx->_AC_Bulk);
    ASSERT_EQ(haptics.pulses().size(), 1u) << "the first sounds pulse before the settings ran";
    EXPECT_EQ(haptics.pulses()[0].kind, HapticKind::Success) << "success on platforms other than Android";
    SettingsSC::_Vibrat = false;
    fx->SoundFX_Void(fx->_AC_Bulk);
    EXPECT_EQ(haptics.pulses().size(), 1u);
    EXPECT_EQ(audio.plays().size(), 2u) << "the sound plays either way";
}

TEST_F(SoundPlayer, SoundsOverlapAndPitchesFollowTheirRules) {
    fx->SoundFX_Void(fx->_AC_Bulk);
    fx->SoundFX_Void(fx->_AC_Bulk);
    EXPECT_TRUE(fx->_AS_Main->isPlaying());
    EXPECT_EQ(audio.plays().size(), 2u) << "a new sound never cuts one already playing";
    // One call could land in range by luck, so the bounds are checked over fifty rounds.
    for (int i = 0; i < 50; ++i) {
        fx->SoundRope();
        EXPECT_GE(fx->_AS_Rope->pitch, 0.7f);
        EXPECT_LE(fx->_AS_Rope->pitch, 3.0f);
        fx->SFX_BulkVoid(fx->_AC_Bulk);
        EXPECT_GE(fx->_AS_Main->pitch, 0.8f);
        EXPECT_LE(fx->_AS_Main->pitch, 1.0f);
    }
    float kept = fx->_AS_Main->pitch;
    fx->SoundFX_Void(fx->_AC_Bulk);
    EXPECT_EQ(fx->_AS_Main->pitch, kept) << "the bulk pitch stays for later sounds";
    // Two calls before the loop and one after it make three; the hundred rope and bulk calls
    // between them add none.
    EXPECT_EQ(haptics.pulses().size(), 3u) << "only the main entry pulses";
}

}  // namespace
