/*
 * Checks the daily reward against a wall clock that the tests pin and shift by hand. A test stores
 * a claim time and a streak, starts the scene, then compares the status text, the buttons, the
 * stored keys and the coins. The stored values go in before start(), because the scene reads them
 * as it loads. The last test runs the whole game on a data folder and reads its output and state
 * dump.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "meta/DR_prefab.h"
#include "meta/DailyReword_SC.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

using namespace snap;

namespace {

constexpr WallClock::Seconds kNow = 1798165973;  // 2026-12-25T02:32:53Z
constexpr WallClock::Seconds kHour = 3600;

// The game scene past the tutorial with the wall clock pinned at kNow.
class Daily : public snap::test::GameSessionTest {
  protected:
    WallClock* clock = nullptr;
    void SetUp() override {
        // The lines below need engine and its store, so the base goes first. The clock is pinned
        // before start() loads the scene.
        GameSessionTest::SetUp();
        clock = &engine->addService<WallClock>();
        clock->set(kNow);
        prefs().setInt("Shop", 1);  // the shop stays closed
    }
    PrefStore& prefs() { return *engine->service<PrefStore>(); }
    // Looked up on every call, because one test may load the scene several times. Needs start()
    // first.
    DailyReword_SC& daily() { return *DailyReword_SC::instance; }
    void start() {
        play(3, 4);
        seconds(0.1);
        ASSERT_TRUE(DailyReword_SC::instance);
    }
    // A hidden button is scaled to zero, so 1 means the day's button shows. Days count from 0.
    float buttonScale(int day) {
        return daily()._DR_Prefabs[static_cast<size_t>(day)]->_Button->transform().localScale().x;
    }
    std::string status() { return daily()._TextTime->text; }
    int reward(int day) { return daily()._RewordsCount[static_cast<size_t>(day)]; }
    void press(const char* path) {
        GameObject* button = engine->find(path);
        ASSERT_NE(button, nullptr) << path;
        engine->service<UiSystem>()->click(*button);
    }
};

TEST_F(Daily, TheClockDecidesWhichDayIsReadyAndWhatTheStatusSays) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;  // lastClaimedTimeDR
        int streak;
        bool ready;
        int streakAfter;
        const char* text;
        bool timeKept;
    };
    // Negative hours give a time ahead of the clock: ago(-1) is kNow plus 3600 seconds.
    auto ago = [](double hours) {
        return WallClock::format(kNow - static_cast<WallClock::Seconds>(hours * kHour));
    };
    // Ten hours after a claim, 24 - 10 leaves 14:00:00. A claim stamped an hour ahead would leave
    // 25 hours, but the wait is held to 24. A gap of 50 hours clears the streak, while an
    // unreadable time leaves it at 2.
    const Case cases[] = {
        {"first launch", std::nullopt, 0, true, 0, "Claim your reward!", false},
        {"10 h after a claim", ago(10), 1, false, 1, "Come back in 14:00:00 for your next reward", true},
        {"30 h after a claim", ago(30), 1, true, 1, "Claim your reward!", true},
        {"50 h after a claim", ago(50), 2, true, 0, "Claim your reward!", false},
        {"the clock moved back an hour", ago(-1), 1, false, 1, "Come back in 24:00:00 for your next reward",
         true},
        {"a stored time that does not parse", std::string("12/24/2026 10:00:00 PM"), 2, true, 2,
         "Claim your reward!", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one store, so without this the previous row's time would leak into a row
        // that has none.
        prefs().deleteKey("lastClaimedTimeDR");
        if (c.stored) prefs().setString("lastClaimedTimeDR", *c.stored);
        prefs().setInt("currentStreak", c.streak);
        start();
        EXPECT_EQ(daily()._canClaimReword, c.ready);
        EXPECT_EQ(status(), c.text);
        EXPECT_EQ(prefs().getInt("currentStreak"), c.streakAfter);
        EXPECT_EQ(buttonScale(c.streakAfter), c.ready ? 1 : 0) << "the ready day's button shows, no other";
        if (c.streakAfter != 3) {
            EXPECT_EQ(buttonScale(3), 0);
        }
        EXPECT_EQ(daily()._new->activeSelf(), c.ready) << "the badge on the daily button";
        EXPECT_EQ(prefs().hasKey("lastClaimedTimeDR"), c.timeKept);

        // Claiming is tried in the waiting rows too, where the coins must not move. The 50-hour
        // row pays day 0, not day 2.
        int money = record->_Money;
        daily().ClaimeReword();
        EXPECT_EQ(record->_Money, money + (c.ready ? reward(c.streakAfter) : 0));
    }
}

TEST_F(Daily, ClaimsOnConsecutiveDaysWalkTheStreakAndWrapAfterTheLastDay) {
    start();
    // A cycle of three reaches the wrap quickly: the streak goes 1, 2, then 3 % 3 = 0.
    daily()._maxStreakCount = 3;
    int money = record->_Money;
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        EXPECT_EQ(buttonScale(day), 1);
        daily().ClaimeReword();
        EXPECT_EQ(prefs().getInt("currentStreak"), (day + 1) % 3);
        EXPECT_EQ(prefs().getString("lastClaimedTimeDR"), WallClock::format(clock->now()));
        // 25 hours is past the 24-hour wait but short of the lapse, so the streak goes on.
        clock->shift(25 * kHour);
        seconds(1.1);
    }
    EXPECT_EQ(record->_Money, money + reward(0) + reward(1) + reward(2));
    EXPECT_EQ(buttonScale(0), 1) << "day 0 is ready again";
    EXPECT_EQ(daily()._RewordsCount.size(), 7u);
    for (int day = 1; day < 7; ++day) EXPECT_GT(reward(day), reward(day - 1)) << "rewards grow day by day";
}

TEST_F(Daily, ATapRepeatedDuringTheButtonsAnimationPaysOnce) {
    start();
    int money = record->_Money;
    GameObject* claim = engine->find("DailyCanvas/Panel/Days/Day0/Claim");
    ASSERT_NE(claim, nullptr);
    auto& ui = *engine->service<UiSystem>();
    press("Canvas/DailyButton");
    seconds(0.4);
    EXPECT_TRUE(ui.click(*claim));
    seconds(0.1);
    ui.click(*claim);
    // Calling the claim directly shows that the claim itself refuses, not just the button.
    daily().ClaimeReword();
    seconds(1);
    EXPECT_EQ(record->_Money, money + reward(0));
    EXPECT_EQ(prefs().getInt("currentStreak"), 1);
}

// The whole game from the command line: a level played, a day later the reward claimed twice.
TEST(DailyRun, ADayAfterALevelTheNextRewardPaysOnceAndIsStored) {
    snap::test::TempDir dir;
    using snap::test::runGame;
    ASSERT_EQ(runGame("--headless --data-dir data --quit-after 1", dir.path).exitCode, 0);
    {
        // The block drops this handle before the game opens the same database.
        auto prefs = PrefStore::open(dir.path / "data" / "prefs.db");
        prefs->setInt("_TutorialLevel", 3);
        prefs->setInt("LevelProgress", 4);
        prefs->setInt("Level", 3);
        prefs->setInt("Shop", 1);
        ASSERT_TRUE(prefs->save());
    }
    snap::test::GameRun played = runGame("--headless --data-dir data --seed 21 --autoplay 1", dir.path);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // The output counts days from 1, so this claim is index 0, and Day1 below is the next one.
    EXPECT_NE(played.output.find("daily: day 1 for 100 coins"), std::string::npos) << played.output;

    // The temporary stream closes with this statement, so the script is complete before the game
    // reads it.
    std::ofstream(dir.path / "script.json") << R"([{"t": 4, "clock": "+25h"},
        {"t": 4.5, "click": "Canvas/DailyButton"},
        {"t": 5.2, "click": "DailyCanvas/Panel/Days/Day1/Claim"},
        {"t": 5.3, "click": "DailyCanvas/Panel/Days/Day1/Claim"}])";
    int before = PrefStore::open(dir.path / "data" / "prefs.db")->getInt("Money");
    snap::test::GameRun run = runGame(
        "--headless --data-dir data --script script.json --quit-after 7 --dump-state s.json", dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json dump = snap::test::readJsonFile(dir.path / "s.json");
    EXPECT_EQ(dump["prefs"]["currentStreak"], 2);
    // Day1 pays 150; if the second tap paid as well, the gain would be 300.
    EXPECT_EQ(dump["prefs"]["Money"], before + 150);
    EXPECT_EQ(dump["clock"]["offset_s"], 25 * 3600);
    // The claim comes about two seconds before the dump, so only the first 13 characters are
    // compared.
    EXPECT_EQ(dump["prefs"]["lastClaimedTimeDR"].get<std::string>().substr(0, 13),
              dump["clock"]["now"].get<std::string>().substr(0, 13));
}

}  // namespace
