#include <gtest/gtest.h>

#include "bot/LevelResult.h"

using namespace snap;

namespace {

LevelResult level(bool won, int coins) {
    LevelResult r;
    r.won = won;
    r.coins = coins;
    return r;
}

// A run's figures come from its level lines: coins earned count the levels' own coins, the daily
// rewards and the goals; a reward claimed for nothing is still a claim; a declined wheel is no
// wheel taken, and a lost level's coins count too.
TEST(AutoplaySummary, AddsUpTheLevelLinesAndNamesEachFigure) {
    LevelResult first = level(true, 300);
    first.dailyPaid = 100;
    first.missionsCollected = 2;
    first.missionsPaid = 400;
    first.spent = 500;
    LevelResult lost = level(false, 20);
    LevelResult declined = level(true, 50);
    declined.wheel = "wheel declined";
    declined.dailyPaid = 0;
    LevelResult taken = level(true, 200);
    taken.wheel = "wheel x3 paid 150";
    taken.chestRoom = "chest room: 6 chests, 160 coins";
    taken.spent = 700;

    RunSummary s = summarise({first, lost, declined, taken});
    EXPECT_EQ(s.won, 3);
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.earned, 300 + 100 + 400 + 20 + 50 + 200);
    EXPECT_EQ(s.spent, 1200);
    EXPECT_EQ(s.missions, 2);
    EXPECT_EQ(s.dailyRewards, 2);
    EXPECT_EQ(s.chestRooms, 1);
    EXPECT_EQ(s.wheels, 1);

    s.guns = 1, s.balls = 2, s.ropes = 3, s.keys = 1;
    EXPECT_EQ(formatSummary(s),
              "autoplay summary: 4 levels, 3 won, 1 lost; coins earned 1070, spent 1200; skins owned 1 gun, "
              "2 balls, 3 ropes; 1 key; 2 missions collected; 2 daily rewards claimed, 1 chest room, 1 wheel "
              "taken");
}

}  // namespace
