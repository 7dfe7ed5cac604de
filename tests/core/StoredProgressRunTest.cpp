// The game binary started on a store holding numbers it cannot use as they are: it plays a real
// course, saves what it played, and exits 0.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"
#include "support/EngineFixture.h"
#include "support/RunGame.h"

using namespace snap::test;

namespace {

// Lets the game create its own store in a fresh directory, overwrites some rows with plain SQL,
// then runs the game again on the result. Each case is judged by the exit code, the printed output
// and the values the second run left on disk. The store is edited and read only while no game run
// is in progress, and each case has its own directory, so progress cannot leak between cases.
void editStore(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(StoredProgressRun, AStoreOfUnusableNumbersStillPlaysARealCourse) {
    struct Case {
        const char* what;
        const char* sql;
        const char* kind;  // of the level the bot plays
        int tutorialAfter, levelAfter, moneyAtLeast;
    };
    // The first case starts 47 coins below the int limit and expects at least that limit, so the
    // total must stop exactly there instead of wrapping. The second expects tutorial 1 and level
    // 0, which is what one tutorial win leaves when both bad values count as 0.
    const Case cases[] = {
        {"a level past the end and coins near the limit",
         "UPDATE prefs SET value = 3 WHERE key = '_TutorialLevel';"
         "UPDATE prefs SET value = 40 WHERE key = 'Level';"
         "UPDATE prefs SET value = 2147483600 WHERE key = 'Money';",
         "normal", 3, 6, std::numeric_limits<int>::max()},
        {"a text in the level and a negative tutorial",
         "UPDATE prefs SET value = 'ten' WHERE key = 'Level';"
         "UPDATE prefs SET value = -4 WHERE key = '_TutorialLevel';"
         "UPDATE prefs SET value = 900 WHERE key = 'Money';",
         "tutorial", 1, 0, 900},
        {"a negative level and a gun not owned",
         "UPDATE prefs SET value = 3 WHERE key = '_TutorialLevel';"
         "UPDATE prefs SET value = -3 WHERE key = 'Level';"
         "UPDATE prefs SET value = 9 WHERE key = 'Skin';",
         "normal", 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // This run has to come first: an UPDATE that matches no row still reports success, so the
        // keys must already be stored for the edits below to take effect.
        ASSERT_EQ(runGame("--headless --data-dir data --quit-after 1", dir.path).exitCode, 0);
        const std::filesystem::path store = dir.path / "data/prefs.db";
        editStore(store, c.sql);

        GameRun run = runGame("--headless --data-dir data --autoplay 1 --seed 3", dir.path);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(std::string(" ") + c.kind + " won "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("template at index"), std::string::npos) << "no empty course\n"
                                                                           << run.output;
        auto prefs = snap::PrefStore::open(store);
        EXPECT_EQ(prefs->getInt("_TutorialLevel"), c.tutorialAfter);
        EXPECT_EQ(prefs->getInt("Level"), c.levelAfter);
        EXPECT_GE(prefs->getInt("Money"), c.moneyAtLeast) << "the coins were kept";
        EXPECT_EQ(prefs->getInt("Skin"), 0) << "the only gun owned";
    }
}

}  // namespace
