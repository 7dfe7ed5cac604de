/*
 * Plays whole runs of the game over one temporary directory: one run changes the player record and
 * saves it, and a later engine on the same prefs.db shows what was kept. Between runs the file can
 * be edited with SQL to plant damaged or out-of-range values. The record is filled from the file
 * at the first frame, so a test that wants loaded values launches, runs a frame and only then
 * looks. The engine, the store pointer and the record are shared through the fixture and replaced
 * at each launch.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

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
    // Outlives each engine of a test, which is what makes a second launch the next run of the same
    // game.
    TempDir dir;
    std::unique_ptr<Engine> engine;
    // Fetched from the engine, so it must not be used between engine.reset() and the next
    // launch().
    PrefStore* prefs = nullptr;
    std::shared_ptr<PlayerSo> record;

    // A fresh run: engine, store, publisher and a save store on the authored record.
    SaveLoadSystem* launch(bool scenBool = true) {
        // The old engine has to go first: assignment alone would start the new one while the old
        // was still alive on the same directory.
        engine.reset();
        engine = snap::test::launchGame(dir.path);
        prefs = engine->service<PrefStore>();
        record = engine->content().loadAsset<PlayerSo>("data/PlayerSo.json");
        GameObject* go = engine->scene().createObject("SaveLoad");
        auto* s = go->addComponent<SaveLoadSystem>();
        // Must be set before the first frame, when the stored values are read into it.
        s->_Player_SO = record;
        s->ScenBool = scenBool;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1 / 60.0f);
    }
    void TearDown() override { engine.reset(); }

    // A player well into the game, saved, with the engine closed so the file can be edited.
    void saveProgress() {
        // No frame runs here, so the file is not read and the record starts from its authored
        // values, whatever an earlier case left behind. A direct Save() writes even so, unlike the
        // pause and quit paths before the first frame.
        SaveLoadSystem* s = launch();
        record->_TutorialLevel = 3;
        record->_Level = 4;
        record->_LevelProgress = 15;
        record->_Money = 1234;
        record->_Shop_SO[5]->_BuyActiv = 1;
        record->ActivSkin = 5;
        record->_MissKey = 2;
        record->_missions[1]->Name = "Boss";
        s->Save();
        engine.reset();
    }
    // Edits the store's file the way a damaged disk or another program might.
    void editFile(const std::string& sql) {
        sqlite3* db = nullptr;
        // Call this with the engine closed, as saveProgress() leaves it. A failed ASSERT returns
        // from this helper only; the calling test carries on.
        ASSERT_EQ(sqlite3_open((dir.path / "prefs.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // After a statement that succeeded the pointer is still null, which sqlite3_free accepts.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The keys the save store reported after its last load.
    static std::vector<std::string> repairedKeys(const SaveLoadSystem& s) {
        std::vector<std::string> keys;
        for (const SaveLoadSystem::Repair& r : s.repaired()) keys.push_back(r.key);
        return keys;
    }
};

TEST_F(SaveStore, FirstLaunchKeepsTheAuthoredRecordAndStillLoadsTheGame) {
    SaveLoadSystem* s = launch(false);
    frames(1);
    EXPECT_EQ(record->_TutorialLevel, 0);
    EXPECT_EQ(record->_Shop_SO[0]->_BuyActiv, 1);
    EXPECT_EQ(record->_missions[2]->Name, "Level");
    EXPECT_FALSE(prefs->hasKey("Level")) << "nothing is written on a first launch";
    EXPECT_EQ(engine->clock().targetFrameRate(), 60);
    // With the frame above this makes 151 frames at 60 a second, about 2.5 s, enough to pass the
    // loader's wait.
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
    // The terms add up to 105, so a key added to or dropped from the save shows here even if no
    // other check names it.
    EXPECT_EQ(prefs->keys().size(), 9u + 17 * 3 + 11 * 2 + 11 + 12u);

    // Next run reads a store an earlier version wrote, without "Rope7".
    prefs->deleteKey("Rope7");
    // The deletion has to reach the file before launch() discards this engine and its store.
    prefs->save();
    launch(false);
    frames(1);
    EXPECT_EQ(record->_Money, 1234);
    EXPECT_EQ(record->_Level, 4);
    EXPECT_EQ(record->_RopeWebSO[7]->_BuyActiv, 0) << "a missing key keeps its authored value";
    EXPECT_EQ(record->_Shop_SO[17]->ChestSelect, 1);
    EXPECT_EQ(record->_missions[2]->Name, "Boss");
    EXPECT_EQ(record->_Shop_SO[0]->_BuyActiv, 1) << "entry 0 keeps its authored flags";
}

// A damaged row costs that key alone: it starts from its authored value, is reported, and the next
// save writes every other key back exactly as it was.
TEST_F(SaveStore, OneUnreadableRowCostsOnlyItsOwnKey) {
    // `authored` is what the key must hold in the file once the damaged row has been loaded and
    // saved again.
    struct Case {
        const char* what;
        const char* sql;
        const char* key;
        nlohmann::json authored;
    };
    // 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0, the same as the
    // authored level. Only the list of repaired keys tells a proper rejection from a silent wrap.
    const Case cases[] = {
        {"text in an integer row", "UPDATE prefs SET value = 'ten' WHERE key = 'Level'", "Level", 0},
        {"a number over 32 bits", "UPDATE prefs SET value = 4294967296 WHERE key = 'Level'", "Level", 0},
        {"a text row where a number belongs", "UPDATE prefs SET kind = 2, value = '4' WHERE key = 'Level'",
         "Level", 0},
        {"a float row for the coins", "UPDATE prefs SET kind = 1, value = 12.5 WHERE key = 'Money'", "Money",
         0},
        {"an unknown kind for a count", "UPDATE prefs SET kind = 9 WHERE key = 'MissKey'", "MissKey", 0},
        {"a number for a mission name", "UPDATE prefs SET kind = 0, value = 7 WHERE key = 'Miss2Name'",
         "Miss2Name", "Head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closed before its directory is removed, so that no open store is left on deleted files.
        engine.reset();
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        saveProgress();
        // Taken before the damage, so it holds every key as the good save wrote it.
        nlohmann::json expected = PrefStore::open(dir.path / "prefs.db")->dump();
        editFile(c.sql);

        SaveLoadSystem* s = launch(false);
        frames(1);
        EXPECT_EQ(repairedKeys(*s), std::vector<std::string>{c.key});
        s->Save();
        // The one difference allowed in the whole store; a neighbouring key lost or reset by the
        // repair fails the comparison.
        expected[c.key] = c.authored;
        EXPECT_EQ(prefs->dump(), expected);

        s = launch(false);
        frames(1);
        EXPECT_TRUE(s->repaired().empty()) << "the save wrote the key back whole";
    }
}

// Stored numbers the game cannot use are held to what it can, before anything reads them.
TEST_F(SaveStore, StoredNumbersAreHeldToWhatTheGameCanUse) {
    using Read = std::function<int(const PlayerSo&)>;
    // `stored` is planted in the file, `read` picks the matching field out of the loaded record,
    // and `used` is what that field must then hold.
    struct Case {
        const char* key;
        int stored;
        Read read;
        int used;
    };
    // The bounds show in pairs: a tutorial level of -1 rises to 0 and 9 falls to 3. A chosen skin
    // must also be owned: saveProgress() buys gun 5, so 5 stays, while 7 falls back to 0.
    const Case cases[] = {
        {"_TutorialLevel", -1, [](const PlayerSo& p) { return p._TutorialLevel; }, 0},
        {"_TutorialLevel", 9, [](const PlayerSo& p) { return p._TutorialLevel; }, 3},
        {"Level", -7, [](const PlayerSo& p) { return p._Level; }, 0},
        {"Money", -2147483000, [](const PlayerSo& p) { return p._Money; }, 0},
        {"KeyHave", 12, [](const PlayerSo& p) { return p._KeyHave; }, 3},
        {"Skin", 7, [](const PlayerSo& p) { return p.ActivSkin; }, 0},  // gun 7 is not owned
        {"Skin", 5, [](const PlayerSo& p) { return p.ActivSkin; }, 5},  // gun 5 is
        {"SkinBall", 12, [](const PlayerSo& p) { return p._ActivBall; }, 0},
        {"SkinRope", -3, [](const PlayerSo& p) { return p._ActiveRope; }, 0},
        {"Raft4", 5, [](const PlayerSo& p) { return p._Shop_SO[4]->_BuyActiv; }, 1},
        {"Miss1Reword", -100, [](const PlayerSo& p) { return p._missions[0]->Reword; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Rewrites the keys on every pass, so the value planted by the previous case is gone
        // without clearing the directory.
        saveProgress();
        editFile("UPDATE prefs SET value = " + std::to_string(c.stored) + " WHERE key = '" + c.key + "'");
        SaveLoadSystem* s = launch(false);
        frames(1);
        EXPECT_EQ(c.read(*record), c.used);
        // A value already in range, such as skin 5, must not be reported as a repair.
        EXPECT_EQ(repairedKeys(*s).size(), c.stored == c.used ? 0u : 1u);
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(record->_Money, c.key == std::string("Money") ? 0 : 1234) << "the rest is kept";
    }
}

TEST_F(SaveStore, TimerFollowsTheRemoteConfigurationOnlyWhenReady) {
    struct Case {
        const char* file;  // remote_config.json, or null for none
        int expected;
    };
    // Types "0" and "1" both let the timer through. Type "2", or a timer that is not a number,
    // leaves the default of 30.
    const Case cases[] = {{nullptr, 30},
                          {R"({"Type_ctrl": "1", "inter_timer": "45"})", 45},
                          {R"({"Type_ctrl": "0", "inter_timer": "12"})", 12},
                          {R"({"Type_ctrl": "2", "inter_timer": "12"})", 30},
                          {R"({"Type_ctrl": "1", "inter_timer": "soon"})", 30}};
    for (const Case& c : cases) {
        // Clears the previous case's file; when there is none, remove() just returns false.
        std::filesystem::remove(dir.path / "remote_config.json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // launch() starts the services.
        if (c.file) std::ofstream(dir.path / "remote_config.json") << c.file;
        SaveLoadSystem* s = launch();
        frames(1);
        EXPECT_EQ(s->TimerGA, 30) << "not ready yet";
        // 71 frames in all, a little under 1.2 s, give the configuration time to become ready;
        // UpdateKey() then takes the timer from it.
        frames(70);
        s->UpdateKey();
        EXPECT_EQ(s->TimerGA, c.expected) << (c.file ? c.file : "no file");
    }
}

// The game closed before its first frame (a quit signal at launch): the record was never read,
// so nothing is written over the saved progress.
TEST_F(SaveStore, AQuitBeforeTheRecordIsReadLeavesTheSaveAlone) {
    saveProgress();
    launch(false);
    // Both ways out are tried before any frame has run. The record still holds authored values
    // here, and writing them would replace the 1234 coins.
    engine->applicationPause(true);
    engine->applicationQuit();
    EXPECT_EQ(prefs->getInt("Money"), 1234);
    frames(1);
    EXPECT_EQ(record->_Money, 1234) << "read at the first frame";
    // Now that the record has been read, quitting may save it, and the file must still hold the
    // same coins.
    engine->applicationQuit();
    EXPECT_EQ(PrefStore::open(dir.path / "prefs.db")->getInt("Money"), 1234);
}

TEST_F(SaveStore, SavesWhenTheApplicationGoesAway) {
    launch();
    frames(1);
    // Each event gets its own amount, 77, 78 and 79, so a check cannot pass on what an earlier
    // event saved.
    record->_Money = 77;
    engine->applicationPause(true);
    EXPECT_EQ(prefs->getInt("Money"), 77);
    record->_Money = 78;
    engine->applicationFocus(false);
    EXPECT_EQ(prefs->getInt("Money"), 78);
    record->_Money = 79;
    engine->applicationQuit();
    // Read through a second store on the same file, which shows that the last amount reached the
    // disk and not just the running store.
    auto reopened = PrefStore::open(dir.path / "prefs.db");
    EXPECT_EQ(reopened->getInt("Money"), 79);
}

}  // namespace
