/*
 * Follows a settings choice from the stored key to what it controls: the master volume for sound,
 * the static flag _Vibrat for haptics, and the face and label of each toggle. Most tests build the
 * panel by hand, store values first and then launch, because the panel applies them in its first
 * frame. The later ones load the real game scene and run the whole game twice on one data folder.
 * As _Vibrat is static it outlives a test's engine, so the fixture sets it back afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/SaveLoadSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/ClipBank.h"
#include "engine/base/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/scene/Content.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "publisher/PublisherLog.h"
#include "settings/SettingsSC.h"
#include "settings/SoundFX.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

using namespace snap;
using snap::test::TempDir;

namespace {

// The panel on its own: two toggle images with distinct off/on sprites and a panel root, over
// a loopback audio device, a recording haptics stand-in and a store in a test folder.
class SettingsPanel : public snap::test::EngineTest {
  protected:
    // Must stay declared above prefs, whose initializer already uses this path; members are built
    // in the order they are declared.
    TempDir dir;
    Audio& audio = engine.addService<Audio>(AudioSettings{.output = AudioOutput::Loopback});
    Haptics& haptics = engine.addService<Haptics>(HapticsSettings{.useDevice = false});
    PrefStore& prefs = engine.adoptService(PrefStore::open(dir.path / "prefs.db"));
    // The sprites are empty and told apart by pointer alone, so each needs its own object. In the
    // pairs below, index 0 is the off face and index 1 the on face.
    std::shared_ptr<Sprite> designer = std::make_shared<Sprite>();
    SettingsSC::Sprites soundFaces{std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    SettingsSC::Sprites hapticFaces{std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    SettingsSC* panel = nullptr;

    // Tests here leave the flag false, and a later test in the same process would otherwise start
    // with haptics off.
    void TearDown() override { SettingsSC::_Vibrat = true; }

    // Builds the panel and runs its first frame.
    void launch() {
        // The fields are filled in after addComponent(), so the panel can read them no earlier
        // than the frame run at the end.
        GameObject* gear = scene().createObject("Gear");
        panel = gear->addComponent<SettingsSC>();
        panel->SoundOnsprite = soundFaces;
        panel->HapticOnsprite = hapticFaces;
        panel->Sound = toggleImage("Sound");
        panel->Hapti = toggleImage("Haptic");
        panel->SoundState = stateLabel("SoundState");
        panel->HaptiState = stateLabel("HapticState");
        panel->_BG = scene().createObject("BG");
        frames(1);
    }
    // Starts with a face that belongs to neither pair, so a test can tell a toggle the panel left
    // alone from one it set.
    UiImage* toggleImage(const char* name) {
        UiImage* image = scene().createObject(name)->addComponent<UiImage>();
        image->sprite = designer;
        return image;
    }
    // The question mark is neither ON nor OFF, so a label the panel never wrote cannot pass.
    UiText* stateLabel(const char* name) {
        UiText* label = scene().createObject(name)->addComponent<UiText>();
        label->text = "?";
        return label;
    }
    // Call before launch(). Leaving it out keeps both keys absent, which is what the panel takes
    // for a first launch.
    void store(int sound, int haptic) {
        prefs.setInt("SoundOn", sound);
        prefs.setInt("HapticOn", haptic);
    }
    // The toggle's face and its state label both say on or off.
    bool shows(const Ref<UiImage>& image, const SettingsSC::Sprites& faces, bool on) {
        // The label is chosen by comparing the image with the sound toggle; another image counts
        // as the haptic one. Both faces must be present, since the pair is indexed with 0 or 1
        // unchecked.
        const Ref<UiText>& label = image.get() == panel->Sound.get() ? panel->SoundState : panel->HaptiState;
        return image->sprite == faces[on ? 1 : 0] && label->text == (on ? "ON" : "OFF");
    }
};

TEST_F(SettingsPanel, FirstLaunchStoresBothOnAndLeavesTheDefaultsStanding) {
    SettingsSC::_Vibrat = false;  // whatever the gate holds is left alone on the first launch
    // A stored choice sets the volume to 0 or 1, so 0.5 survives only if the first launch does not
    // touch it.
    audio.setMasterVolume(0.5f);
    launch();
    // The fallback of -1 stands for a missing key, so these checks prove the values were written
    // and not merely assumed.
    EXPECT_EQ(prefs.getInt("SoundOn", -1), 1);
    EXPECT_EQ(prefs.getInt("HapticOn", -1), 1);
    EXPECT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_FALSE(SettingsSC::_Vibrat);
    EXPECT_EQ(panel->Sound->sprite, designer) << "the designer's face stays";
    EXPECT_EQ(panel->Hapti->sprite, designer);
    EXPECT_EQ(panel->SoundState->text, "ON") << "both are on, and say so";
    EXPECT_EQ(panel->HaptiState->text, "ON");
    EXPECT_EQ(panel->_BG->transform().localScale(), Vec3::zero()) << "the panel starts closed";
    EXPECT_FALSE(panel->Act);
}

TEST_F(SettingsPanel, StoredChoicesApplyFromTheFirstFrame) {
    struct Case {
        int sound, haptic;
    };
    // The last case shows that a nonzero number counts as on: 7 and 3 give full volume and haptics
    // enabled, just as 1 and 1 do.
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{0, 0}, Case{1, 1}, Case{7, 3}}) {
        SCOPED_TRACE("SoundOn " + std::to_string(c.sound) + ", HapticOn " + std::to_string(c.haptic));
        store(c.sound, c.haptic);
        // Volume and flag start out wrong for the case at hand, 0.5 and the reverse of the stored
        // choice, so a panel that applied nothing would fail.
        audio.setMasterVolume(0.5f);
        SettingsSC::_Vibrat = c.haptic == 0;
        launch();
        EXPECT_EQ(audio.masterVolume(), c.sound ? 1.0f : 0.0f);
        EXPECT_EQ(SettingsSC::_Vibrat, c.haptic != 0);
        EXPECT_TRUE(shows(panel->Sound, soundFaces, c.sound != 0));
        EXPECT_TRUE(shows(panel->Hapti, hapticFaces, c.haptic != 0));
        // Removes the old panel, and the frame lets the removal finish before the next round
        // builds another. The toggle images and labels are separate objects and stay; launch()
        // makes new ones.
        scene().destroy(&panel->gameObject());
        frames(1);
    }
}

TEST_F(SettingsPanel, TogglesWriteTheirKeyFlipTheFaceAndDip) {
    store(1, 1);
    launch();
    panel->StateVoid("Sound");
    EXPECT_EQ(prefs.getInt("SoundOn", -1), 0);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    EXPECT_TRUE(shows(panel->Sound, soundFaces, false));
    EXPECT_TRUE(shows(panel->Hapti, hapticFaces, true)) << "the other toggle is untouched";
    frames(6);
    EXPECT_LT(panel->Sound->transform().localScale().x, 1.0f) << "the toggle dips when pressed";
    // Pressed while the first dip is still under way. No frame runs before the scale is checked,
    // so the press itself has to put it back to 1; otherwise quick presses would each start from
    // an already shrunken toggle.
    panel->StateVoid("Sound");
    EXPECT_EQ(prefs.getInt("SoundOn", -1), 1);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_TRUE(shows(panel->Sound, soundFaces, true));
    EXPECT_EQ(panel->Sound->transform().localScale(), Vec3::one()) << "a new press restarts the dip from 1";

    panel->StateVoid("Haptic");
    EXPECT_EQ(prefs.getInt("HapticOn", -1), 0);
    EXPECT_FALSE(SettingsSC::_Vibrat);
    EXPECT_TRUE(shows(panel->Hapti, hapticFaces, false));

    // Names are matched exactly, including case. The keys keep the values of the last valid
    // presses, 1 for sound and 0 for haptics.
    panel->StateVoid("sound");
    panel->StateVoid("");
    EXPECT_EQ(prefs.getInt("SoundOn", -1), 1) << "only \"Sound\" and \"Haptic\" act";
    EXPECT_EQ(prefs.getInt("HapticOn", -1), 0);
    frames(40);
    EXPECT_EQ(panel->Sound->transform().localScale(), Vec3::one()) << "the dip settles back";
}

TEST_F(SettingsPanel, HapticsOffSilencesThePulseOfEveryLaterSound) {
    store(1, 1);
    launch();
    // Wires just what SoundFX_Void() uses here, the main source and a clip. Panel and player are
    // not linked to each other; they meet in the static flag that one writes and the other reads.
    GameObject* o = scene().createObject("Sound");
    SoundFX* fx = o->addComponent<SoundFX>();
    fx->_AS_Main = scene().createObject("Main", &o->transform())->addComponent<AudioSource>();
    fx->_AC_Bulk = findClip("hit");
    frames(1);
    fx->SoundFX_Void(fx->_AC_Bulk);
    ASSERT_EQ(haptics.pulses().size(), 1u);
    panel->StateVoid("Haptic");
    // One pulse and one play came before, so these three calls bring the plays to 4 while the
    // pulses stay at 1.
    for (int i = 0; i < 3; ++i) fx->SoundFX_Void(fx->_AC_Bulk);
    EXPECT_EQ(haptics.pulses().size(), 1u) << "no pulse once haptics are off";
    EXPECT_EQ(audio.plays().size(), 4u) << "the sounds still play";
    panel->StateVoid("Haptic");
    fx->SoundFX_Void(fx->_AC_Bulk);
    EXPECT_EQ(haptics.pulses().size(), 2u) << "back on: the next sound pulses";
}

TEST_F(SettingsPanel, TheGearOpensAndClosesThePanel) {
    launch();
    Transform& bg = panel->_BG->transform();
    panel->OnSetiings();
    EXPECT_TRUE(panel->Act);
    // 30 frames are 0.5 s, past the 0.35 s the panel needs. Act flips with the press itself, ahead
    // of the movement.
    frames(30);
    EXPECT_NEAR(bg.localScale().x, 1, 1e-4) << "open after 0.35 s";
    panel->OnSetiings();
    EXPECT_FALSE(panel->Act);
    frames(30);
    EXPECT_NEAR(bg.localScale().x, 0, 1e-4);
    panel->OnSetiings();
    // After 5 frames, about 0.08 s, the opening is still running. The closing press has to replace
    // it, or the two would both write the scale and the panel could end up open.
    frames(5);
    panel->OnSetiings();  // closed again half-way through opening
    frames(30);
    EXPECT_FALSE(panel->Act);
    EXPECT_NEAR(bg.localScale().x, 0, 1e-4) << "the last press decides";
}

TEST_F(SettingsPanel, AToggleShortOfItsTwoFacesIsReportedAndStillWorks) {
    std::vector<std::string> warnings;
    log::Sink previous = log::setSink([&](log::Level level, std::string_view m) {
        if (level == log::Level::Warning) warnings.emplace_back(m);
    });
    // Leaves just the off face. Sound is stored as off, so the launch can still show a correct
    // face, and the missing one matters only once the toggle is pressed.
    soundFaces.resize(1);
    store(0, 1);
    launch();
    // Restored before the first ASSERT, which returns from the test on failure and would leave a
    // sink pointing at a dead list.
    log::setSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("SoundOnsprite"), std::string::npos) << warnings[0];
    EXPECT_EQ(panel->Sound->sprite, soundFaces[0]);
    panel->StateVoid("Sound");
    EXPECT_EQ(audio.masterVolume(), 1.0f) << "the choice still applies";
    // Compared directly and not through shows(), which would read the on face that is no longer
    // there.
    EXPECT_EQ(panel->Sound->sprite, soundFaces[0]) << "the face it has stays";
}

// The real game scene: the panel's consent button follows the publisher layer's region.
TEST(SettingsInGame, TheConsentButtonShowsOnlyInAConsentRegion) {
    for (bool region : {true, false}) {
        SCOPED_TRACE(region ? "in a consent region" : "outside");
        TempDir dir;
        PublisherSettings publisher = snap::test::fastPublisher();
        publisher.crossPromo.consentRegion = region;
        auto engine = snap::test::launchGame(dir.path, publisher);
        engine->addService<Input>();
        engine->exposeService<UiLayer>(engine->addService<UiSystem>());
        // The save object and its player record are in place before scene 1 loads, so the scene
        // starts with them available.
        GameObject* keeper = engine->persistentScene().createObject("SaveLoad");
        SaveLoadSystem* save = keeper->addComponent<SaveLoadSystem>();
        save->_Player_SO = engine->content().loadAsset<PlayerSo>(kPlayerRecordPath);
        save->ScenBool = true;
        engine->loadSceneNow(1);
        for (int i = 0; i < 3; ++i) engine->frame(1 / 60.0f);
        // Outside a consent region the button is inactive, so the lookup has to include inactive
        // objects to tell a hidden button from a missing one.
        GameObject* button = engine->scene().findIncludingInactive("SettingsCanvas/BG/Panel/ConsentButton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeSelf(), region);
        SettingsSC* panel = engine->scene().findObjectOfType<SettingsSC>();
        ASSERT_NE(panel, nullptr) << "the gear carries the panel";
        if (region) {
            // Counted beforehand because the launch may have logged such a call already; the press
            // must add exactly one.
            size_t before = BrennoxSDK::instance->calls().named("CrossPromo.ShowGdpr").size();
            panel->GDRP();
            EXPECT_EQ(BrennoxSDK::instance->calls().named("CrossPromo.ShowGdpr").size(), before + 1);
        }
    }
}

// Two runs of the game on one data folder: the first clicks the gear and the sound toggle by
// name, the second starts muted from the store.
TEST(SettingsInGame, SoundOffSurvivesARestart) {
    TempDir dir;
    // The toggle is clicked half a second after the gear, once the 0.35 s opening is over. The
    // game quits at 4 s, leaving time for the choice to take effect.
    std::ofstream(dir.path / "mute.json") << R"([{"t": 3, "click": "SettingsButton"},
        {"t": 3.5, "click": "SoundToggle"}])";
    // Both runs use the temporary folder as their base, so the relative data folder is the same
    // one each time and the dumps can be read back from there.
    auto run = snap::test::runGame(
        "--headless --data-dir data --script mute.json --quit-after 4 --dump-state a.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json first = snap::test::readJsonFile(dir.path / "a.json");
    EXPECT_EQ(first["prefs"]["SoundOn"], 0);
    EXPECT_EQ(first["prefs"]["HapticOn"], 1);
    EXPECT_EQ(first["audio"]["masterVolume"], 0.0);

    // No script this time: with nothing clicked, the silence can come only from the stored key.
    run = snap::test::runGame("--headless --data-dir data --quit-after 3 --dump-state b.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json second = snap::test::readJsonFile(dir.path / "b.json");
    EXPECT_EQ(second["prefs"]["SoundOn"], 0);
    EXPECT_EQ(second["audio"]["masterVolume"], 0.0) << "muted from the store at the next launch";
}

}  // namespace
