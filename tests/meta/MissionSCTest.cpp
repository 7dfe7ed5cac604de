/*
 * Checks how mission goals are drawn, shown, collected and renewed. The draw tests feed a board a
 * scripted picker or read the table of kinds, with no scene. The fixture's tests write goals and
 * counters into the record, load the scene and work the board through its buttons or rows. Three
 * collected goals store MissionClaim 0 and the time, which starts a three-minute cool-down;
 * shifting the pinned clock past it brings new goals and sets MissionClaim back to 1.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "meta/MissionPref.h"
#include "meta/MissionSC.h"
#include "support/GameFixture.h"

using namespace snap;

namespace {

constexpr WallClock::Seconds kNow = 1798165973;  // 2026-12-25T02:32:53Z
constexpr WallClock::Seconds kMinute = 60, kHour = 3600;

TEST(MissionDraw, TheThreeKindsOfOneDrawNeverRepeat) {
    MissionSC board;
    // A picker that keeps offering kinds already drawn.
    std::vector<int> offers = {3, 3, 3, 5, 5, 3, 3, 5, 7};
    size_t next = 0;
    auto pick = [&](int) { return offers[next++]; };
    EXPECT_EQ(board.drawKind(0, pick), 3);
    EXPECT_EQ(board.drawKind(1, pick), 5);
    EXPECT_EQ(board.drawKind(2, pick), 7);
    EXPECT_EQ(next, offers.size());
    // The first two kinds are remembered on the board, and the later draws are compared against
    // them.
    EXPECT_EQ(board.LastRand, 3);
    EXPECT_EQ(board.LastRand2, 5);
}

TEST(MissionDraw, EveryKindNamesACounterAndRangesTheTableAllows) {
    std::set<std::string> names;
    for (const MissionKind& k : MissionSC::kinds()) {
        SCOPED_TRACE(k.name);
        names.insert(k.name);
        // Compares addresses, so the lookup has to return the table's own entry, and two kinds
        // cannot share a name.
        EXPECT_EQ(MissionSC::kindNamed(k.name), &k);
        EXPECT_LE(k.targetMin, k.targetMax);
        // The table holds rewards in units of 50 coins: a minimum of 2 stands for 100 coins and a
        // maximum of 8 for 400.
        EXPECT_GE(k.rewardMin * 50, 100);
        EXPECT_LE(k.rewardMax * 50, 400);
    }
    EXPECT_EQ(names.size(), 9u);
    EXPECT_STREQ(MissionSC::kindNamed("Wall")->text, "Destroy the walls ");
    EXPECT_EQ(MissionSC::kindNamed("Raft"), nullptr);
}

// The game scene past the tutorial with the wall clock pinned at kNow and goals set by the test.
class Missions : public snap::test::GameSessionTest {
  protected:
    WallClock* clock = nullptr;
    PublisherSettings publisher() const override {
        PublisherSettings p = snap::test::fastPublisher();
        // Headless ads are answered as watched to the end, which the skip test relies on to get
        // its reward.
        p.ads.headlessAutoAnswer = AdAutoAnswer::Watch;
        return p;
    }
    void SetUp() override {
        GameSessionTest::SetUp();
        clock = &engine->addService<WallClock>();
        clock->set(kNow);
        prefs().setInt("Shop", 1);  // the shop stays closed
        // 1 means the goals are in play, 0 that the board is cooling down. Without it the goals a
        // test sets could be replaced when the scene loads.
        prefs().setInt("MissionClaim", 1);
    }
    PrefStore& prefs() { return *engine->service<PrefStore>(); }
    MissionSC& board() { return *MissionSC::instance; }
    MissionPref& row(int i) { return *board()._MissPref[static_cast<size_t>(i)]; }
    float scaleOf(GameObject* o) { return o->transform().localScale().x; }
    // Starts from a blank goal, so an earlier ClaimWas is gone; a test that wants a claimed goal
    // sets the flag afterwards. Call it before start(), since the rows are filled from the record.
    void goal(int i, const char* name, int need, int reward) {
        MissonSO& so = *record->_missions[static_cast<size_t>(i)];
        so = MissonSO{};
        so.Name = name;
        so.CountNeed = need;
        so.Reword = reward;
    }
    void start() {
        play(3, 4);
        seconds(0.1);
        ASSERT_TRUE(MissionSC::instance);
    }
    void press(const std::string& path) {
        GameObject* button = engine->find(path);
        ASSERT_NE(button, nullptr) << path;
        // The click itself has to be accepted, so a test that presses a button twice also requires
        // the second tap to reach it.
        EXPECT_TRUE(engine->service<UiSystem>()->click(*button)) << path;
    }
    std::vector<std::string> names() {
        std::vector<std::string> n;
        for (const auto& so : record->_missions) n.push_back(so->Name);
        return n;
    }
};

TEST_F(Missions, AGoalPastItsTargetShowsFullAndTheBoardOpensItself) {
    goal(0, "Key", 5, 200);
    goal(1, "Head", 12, 100);
    goal(2, "Boss", 2, 300);
    // Seven keys against a target of five: text and bar both stop at the target, giving 5/5 and a
    // fill of 1, not 7/5.
    record->_MissKey = 7;
    start();
    EXPECT_EQ(row(0)._BarText->text, "5/5");
    EXPECT_FLOAT_EQ(row(0)._Bar->fillAmount, 1);
    EXPECT_EQ(scaleOf(row(0)._Collect.get()), 1);
    EXPECT_EQ(scaleOf(row(0)._Skip.get()), 0);
    EXPECT_EQ(row(1)._BarText->text, "0/12");
    EXPECT_EQ(scaleOf(row(1)._Skip.get()), 1);
    EXPECT_EQ(row(0)._Name->text, "Collect Keys");
    EXPECT_TRUE(board().OpenNeed);
    EXPECT_TRUE(board().Act) << "a goal ready to collect opens the board";

    int money = record->_Money;
    press("MissionCanvas/Board/Row0/Collect");
    // No time passes between the two taps, so the button has not been hidden yet and the goal
    // itself must refuse the second payment.
    press("MissionCanvas/Board/Row0/Collect");
    seconds(1.2);
    EXPECT_EQ(record->_Money, money + 200) << "a second tap pays nothing";
    EXPECT_EQ(record->_missions[0]->ClaimWas, 1);
    EXPECT_EQ(scaleOf(row(0)._Complite.get()), 1);
    EXPECT_EQ(board()._CellCount, 1);
}

TEST_F(Missions, SkippingByVideoPaysAndFillsTheCounter) {
    goal(0, "Head", 12, 150);
    goal(1, "Knock", 6, 100);
    goal(2, "Bomb", 3, 100);
    record->_MissHead = 2;
    start();
    int money = record->_Money;
    press("Canvas/MissionButton");
    seconds(0.5);
    press("MissionCanvas/Board/Row0/Skip");
    seconds(1.5);
    EXPECT_EQ(record->_Money, money + 150);
    // A skip raises the counter from 2 to the full 12 and claims the goal in the same go, so no
    // separate collect is needed.
    EXPECT_EQ(record->_MissHead, 12);
    EXPECT_EQ(row(0)._BarText->text, "12/12");
    EXPECT_EQ(record->_missions[0]->ClaimWas, 1);
}

TEST_F(Missions, TheThirdCollectGrantsTheSkinAndTheCoolDownRenewsTheGoalsOnce) {
    goal(0, "Key", 4, 150);
    goal(1, "Level", 5, 250);
    goal(2, "Wall", 2, 100);
    record->_MissKey = 4, record->_MissLevel = 5, record->_MissWall = 2;
    record->_AllBallBauth = 0;
    // MissionWeb is the index of the prize in the ball list, so ball 7 must start out unowned for
    // the grant to show.
    record->MissionWeb = 7;
    record->_BallWebSO[7]->_BuyActiv = 0;
    int selected = record->_ActivBall;
    start();
    for (int i = 0; i < 3; ++i) row(i).Claim(true);
    EXPECT_EQ(record->_BallWebSO[7]->_BuyActiv, 1) << "the prize is owned";
    EXPECT_EQ(record->_ActivBall, selected) << "and not selected";
    EXPECT_EQ(prefs().getInt("MissionClaim"), 0);
    EXPECT_EQ(prefs().getString("lastClaimedTime"), WallClock::format(kNow));
    seconds(1.5);
    EXPECT_EQ(scaleOf(board()._TimerGO.get()), 1);
    EXPECT_EQ(board()._TimerMissions->text, "03:00");

    // The pinned clock moves only by shift(), so the seconds spent in the scene do not count: 3 -
    // 2 minutes leaves 01:00. The wait of just over a second lets the board refresh its text.
    clock->shift(2 * kMinute);
    seconds(1.1);
    EXPECT_EQ(board()._TimerMissions->text, "01:00");
    EXPECT_EQ(prefs().getInt("MissionClaim"), 0) << "still cooling down";

    // Four minutes have now passed since the third claim, one more than the cool-down.
    clock->shift(2 * kMinute);
    seconds(1.1);
    ASSERT_EQ(prefs().getInt("MissionClaim"), 1) << "the cool-down is over: new goals";
    std::vector<std::string> drawn = names();
    EXPECT_EQ(record->_missions[0]->ClaimWas, 0);
    EXPECT_EQ(record->_MissKey, 0);

    // The checker is left running in this scene; the goals stay, and so does their progress.
    record->_MissHead = 3, record->_MissKnock = 3, record->_MissKey = 3;
    clock->shift(10 * kMinute);
    seconds(2.1);
    // A second draw could happen to give the same names, so the counters are checked too: a
    // renewal resets progress, and the sum would fall below 9.
    EXPECT_EQ(names(), drawn);
    EXPECT_EQ(record->_MissHead + record->_MissKnock + record->_MissKey, 9);
}

TEST_F(Missions, WithEveryBallAndRopeOwnedThereIsNoPrizeToShowOrGrant) {
    for (auto* list : {&record->_BallWebSO, &record->_RopeWebSO})
        for (auto& item : *list) item->_BuyActiv = 1;
    // Starts from 0 so that the 2 expected below is the scene's own finding that neither list has
    // a prize left.
    record->_AllBallBauth = 0;
    record->MissionWeb = 2;
    goal(0, "Key", 4, 150);
    goal(1, "Level", 5, 250);
    goal(2, "Wall", 2, 100);
    record->_MissKey = 4, record->_MissLevel = 5, record->_MissWall = 2;
    start();
    seconds(0.5);
    // The finished goals may have opened the board already.
    if (!board().Act) board().Open();
    EXPECT_EQ(record->_AllBallBauth, 2);
    EXPECT_FALSE(board()._MeshPresent->gameObject().activeSelf());
    int ball = record->_ActivBall, rope = record->_ActiveRope;
    for (int i = 0; i < 3; ++i) row(i).Claim(true);
    EXPECT_EQ(record->_AllBallBauth, 2);
    EXPECT_EQ(record->_ActivBall, ball);
    EXPECT_EQ(record->_ActiveRope, rope);
    EXPECT_EQ(prefs().getInt("MissionClaim"), 0) << "the cool-down still follows";
}

TEST_F(Missions, ABoardFoundPastItsCoolDownOrDeadlineDrawsGoalsAtOnce) {
    struct Case {
        const char* what;
        std::string stored;
        bool renewed;
    };
    auto ago = [](WallClock::Seconds s) { return WallClock::format(kNow - s); };
    // The stored time decides: one minute into the cool-down leaves 02:00, and anything past three
    // minutes draws at once. A time that cannot be read counts as expired, so the board cannot get
    // stuck waiting.
    const Case cases[] = {
        {"within the cool-down", ago(kMinute), false},
        {"past the cool-down", ago(10 * kMinute), true},
        {"past the deadline", ago(60 * kHour), true},
        {"a stored time that does not parse", "yesterday", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three claimed goals of one kind make a renewal plain to see: the names go from one kind
        // to three and ClaimWas returns to 0.
        for (int i = 0; i < 3; ++i)
            goal(i, "Boss", 1, 300), record->_missions[static_cast<size_t>(i)]->ClaimWas = 1;
        prefs().setInt("MissionClaim", 0);
        prefs().setString("lastClaimedTime", c.stored);
        start();
        seconds(1);
        EXPECT_EQ(prefs().getInt("MissionClaim"), c.renewed ? 1 : 0);
        EXPECT_EQ(record->_missions[0]->ClaimWas, c.renewed ? 0 : 1);
        EXPECT_EQ(scaleOf(board()._TimerGO.get()), c.renewed ? 0 : 1);
        if (!c.renewed) {
            EXPECT_EQ(board()._TimerMissions->text, "02:00");
        }
        if (c.renewed) {
            std::vector<std::string> n = names();
            EXPECT_EQ(std::set<std::string>(n.begin(), n.end()).size(), 3u) << "three kinds, none twice";
        }
    }
}

TEST_F(Missions, RenewalsInOneSceneNeverRepeatAKindWithinADraw) {
    start();
    // All draws run on one board, so the kinds remembered from one draw are still there when the
    // next begins.
    for (int draw = 0; draw < 40; ++draw) {
        board().ResetMission(true);
        std::vector<std::string> n = names();
        ASSERT_EQ(std::set<std::string>(n.begin(), n.end()).size(), 3u) << "draw " << draw;
        for (const auto& so : record->_missions) {
            const MissionKind* kind = MissionSC::kindNamed(so->Name);
            ASSERT_NE(kind, nullptr);
            // The table's range counts in steps: a step of 5 with a range of 1 to 3 would allow
            // targets of 5, 10 and 15.
            EXPECT_EQ(so->CountNeed % kind->targetStep, 0);
            EXPECT_GE(so->CountNeed, kind->targetMin * kind->targetStep);
            EXPECT_LE(so->CountNeed, kind->targetMax * kind->targetStep);
            EXPECT_EQ(so->Reword % 50, 0);
        }
    }
}

}  // namespace
