// One level the bot played, and the line it prints for it.
#pragma once

#include <string>
#include <vector>

namespace snap {

enum class LevelKind { Normal, Bonus, Boss, Tutorial };
const char* levelKindName(LevelKind kind);

struct LevelResult {
    int index = 0;  // 1-based, in this run
    int level = 0;  // the level number the player sees (tutorial levels: 1 to 3)
    LevelKind kind = LevelKind::Normal;
    bool won = false;
    double seconds = 0;  // game time
    int knockOuts = 0, headshots = 0, coins = 0;
    std::string shop;                 // a skin bought before the level: "shop: gun 4 for 500 coins"
    std::string daily;                // the daily reward claimed before it: "daily: day 2 for 150 coins"
    std::string missions;             // goals collected before it: "missions: 2 collected for 400 coins"
    std::string wheel;                // a bonus level's wheel: "wheel x3 paid 450", "wheel declined"
    std::string chestRoom;            // "chest room: 6 chests, 160 coins, super prize gun 7"
    int chests = 0, chestsBurst = 0;  // treasure chests on the course, and how many burst
    std::string reason;               // why a lost level was lost
    // The same in numbers, for the run's summary.
    int spent = 0;       // coins the shop took
    int dailyPaid = -1;  // -1: no daily reward claimed
    int missionsCollected = 0, missionsPaid = 0;
};
std::string formatResult(const LevelResult& r);

// What a whole run did, once its last level is played.
struct RunSummary {
    int won = 0, lost = 0;
    int earned = 0, spent = 0;           // coins: the levels' (chests, wheel and pickups among them), daily
                                         // rewards and goals; what the shop took
    int guns = 0, balls = 0, ropes = 0;  // skins owned at the end
    int keys = 0;                        // keys held at the end
    int missions = 0, dailyRewards = 0, chestRooms = 0, wheels = 0;
};
RunSummary summarise(const std::vector<LevelResult>& results);
// "autoplay summary: 13 levels, 13 won, 0 lost; coins earned 5123, spent 3300; skins owned 5 guns,
// 3 balls, 3 ropes; 1 key; 4 missions collected; 3 daily rewards claimed, 1 chest room, 1 wheel
// taken"
std::string formatSummary(const RunSummary& s);

}  // namespace snap
