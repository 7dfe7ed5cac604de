/*
 * Drives the save store through whole runs of the game on a temporary directory, so that the next
 * run can read what one run wrote. Each launch builds a new engine, loads the player record again
 * and hands that same record object to a new SaveLoadSystem. The tests change the record directly
 * and look at the preference keys, or relaunch and look at the record. They step at least one
 * frame after a launch before checking loaded values.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/SaveLoadSystem.h"
#include "engine/scene/Content.h"
#include "engine/store/PrefStore.h"
#include "publisher/BrennoxSDK.h"
#include "support/GameFixture.h"

using namespace snap;
using snap::test::TempDir;

namespace {

class SaveStore : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<Engine> engine;
    PrefStore* prefs = nullptr;
    std::shared_ptr<PlayerSo> record;

    // A fresh run: engine, store, publisher and a save store on the authored record.
    SaveLoadSystem* launch(bool scenBool = true) {
        // The old engine goes first, so two never work on the directory at once. Pointers taken
        // from the earlier run must not be used after this.
        engine.reset();
        engine = snap::test::launchGame(dir.path);
        prefs = engine->service<PrefStore>();
        record = engine->content().loadAsset<PlayerSo>("data/PlayerSo.json");
        GameObject* go = engine->scene().createObject("SaveLoad");
        auto* s = go->addComponent<SaveLoadSystem>();
        s->_Player_SO = record;
        s->ScenBool = scenBool;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1 / 60.0f);
    }
    void TearDown() override { engine.reset(); }
};

TEST_F(SaveStore, FirstLaunchKeepsTheAuthoredRecordAndStillLoadsTheGame) {
    SaveLoadSystem* s = launch(false);
    frames(1);
    EXPECT_EQ(record->_TutorialLevel, 0);
    EXPECT_EQ(record->_Shop_SO[0]->_BuyActiv, 1);
    EXPECT_EQ(record->_missions[2]->Name, "Level");
    EXPECT_FALSE(prefs->hasKey("Level")) << "nothing is written on a first launch";
    EXPECT_EQ(engine->clock().targetFrameRate(), 60);
    // 150 frames of 1/60 s are 2.5 s, past the hand-over at about 2 s.
    frames(150);
    EXPECT_EQ(engine->scene().buildIndex(), 1) << "the loader hands over after about 2 s";
    EXPECT_TRUE(SaveLoadSystem::instance) << "the save store survives the scene load";
    EXPECT_GT(s->barFill(), 0.0f);
    EXPECT_LE(s->barFill(), 1.0f);
}

TEST_F(SaveStore, SaveAndLoadRoundTripEveryKeyAndKeepEntryZero) {
    SaveLoadSystem* s = launch();
    record->_Money = 1234;
    record->_Level = 4;
    record->_RopeWebSO[7]->_BuyActiv = 1;
    record->_Shop_SO[17]->ChestSelect = 1;
    record->_missions[2]->Name = "Boss";
    record->_Shop_SO[0]->_BuyActiv = 0;  // entry 0 is never stored: the next run has it as authored
    s->Save();
    EXPECT_EQ(prefs->getString("Mis32Name"), "Boss");
    EXPECT_FALSE(prefs->hasKey("Miss3Name")) << "the third mission's name has its own key";
    EXPECT_FALSE(prefs->hasKey("Raft0"));
    // 105 keys in total, so a key added to or dropped from Save() shows up here.
    EXPECT_EQ(prefs->keys().size(), 9u + 17 * 3 + 11 * 2 + 11 + 12u);

    // Next run reads a store an earlier version wrote, without "Rope7".
    prefs->deleteKey("Rope7");
    // The deletion must be stored before launch() tears down this engine and opens the directory
    // again.
    prefs->save();
    launch(false);
    frames(1);
    EXPECT_EQ(record->_Money, 1234);
    EXPECT_EQ(record->_Level, 4);
    EXPECT_EQ(record->_RopeWebSO[7]->_BuyActiv, 0) << "a missing key reads as 0";
    EXPECT_EQ(record->_Shop_SO[17]->ChestSelect, 1);
    EXPECT_EQ(record->_missions[2]->Name, "Boss");
    EXPECT_EQ(record->_Shop_SO[0]->_BuyActiv, 1) << "entry 0 keeps its authored flags";
}

TEST_F(SaveStore, TimerFollowsTheRemoteConfigurationOnlyWhenReady) {
    struct Case {
        const char* file;  // remote_config.json, or null for none
        int expected;
    };
    // Type_ctrl 1 and 0 both let inter_timer through; type 2, or a timer that is not a number,
    // leaves the default of 30.
    const Case cases[] = {{nullptr, 30},
                          {R"({"Type_ctrl": "1", "inter_timer": "45"})", 45},
                          {R"({"Type_ctrl": "0", "inter_timer": "12"})", 12},
                          {R"({"Type_ctrl": "2", "inter_timer": "12"})", 30},
                          {R"({"Type_ctrl": "1", "inter_timer": "soon"})", 30}};
    for (const Case& c : cases) {
        // The cases share one directory, so the file of the previous case has to go; removing a
        // file that is not there is no error.
        std::filesystem::remove(dir.path / "remote_config.json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // launch() runs.
        if (c.file) std::ofstream(dir.path / "remote_config.json") << c.file;
        SaveLoadSystem* s = launch();
        frames(1);
        EXPECT_EQ(s->TimerGA, 30) << "not ready yet";
        frames(70);
        s->UpdateKey();
        EXPECT_EQ(s->TimerGA, c.expected) << (c.file ? c.file : "no file");
    }
}

TEST_F(SaveStore, SavesWhenTheApplicationGoesAway) {
    launch();
    frames(1);
    record->_Money = 77;
    engine->applicationPause(true);
    EXPECT_EQ(prefs->getInt("Money"), 77);
    // A new amount before each event, so a value saved by the event before cannot pass the next
    // check.
    record->_Money = 78;
    engine->applicationFocus(false);
    EXPECT_EQ(prefs->getInt("Money"), 78);
    record->_Money = 79;
    engine->applicationQuit();
    // Reads the file through a second store, so the value must have left the engine's own one.
    auto reopened = PrefStore::open(dir.path / "prefs.db");
    EXPECT_EQ(reopened->getInt("Money"), 79);
}

}  // namespace
