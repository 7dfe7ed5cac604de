// One level the bot played, and the line it prints for it.
#pragma once

#include <string>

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
};
std::string formatResult(const LevelResult& r);

}  // namespace snap
