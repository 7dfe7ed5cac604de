/*
 * Turns the bot's per-level records into log text and run totals. summarise folds the results into
 * a RunSummary and formatSummary prints that as one line, while formatResult prints a single
 * level. summarise leaves the skin and key counts at zero, since the results don't carry them, so
 * they have to be filled in before formatSummary.
 */
#include "bot/LevelResult.h"

#include <algorithm>

#include <cstdio>

namespace snap {

const char* levelKindName(LevelKind kind) {
    switch (kind) {
        case LevelKind::Normal:
            return "normal";
        case LevelKind::Bonus:
            return "bonus";
        case LevelKind::Boss:
            return "boss";
        case LevelKind::Tutorial:
            return "tutorial";
    }
    return "normal";
}

std::string formatResult(const LevelResult& r) {
    // snprintf cuts the fixed part off at 199 characters; the optional texts are joined on as
    // strings, so this limit doesn't touch them.
    char line[200];
    std::snprintf(line, sizeof line,
                  "autoplay %d: level %d %s %s %.1f s, %d knock-outs, %d headshots, %d coins", r.index,
                  r.level, levelKindName(r.kind), r.won ? "won" : "lost", r.seconds, r.knockOuts, r.headshots,
                  r.coins);
    std::string out = line;
    if (!r.daily.empty()) out += ", " + r.daily;
    if (!r.missions.empty()) out += ", " + r.missions;
    if (!r.shop.empty()) out += ", " + r.shop;
    if (!r.wheel.empty()) out += ", " + r.wheel;
    if (!r.chestRoom.empty()) out += ", " + r.chestRoom;
    if (r.chests > 0) out += ", chests " + std::to_string(r.chestsBurst) + "/" + std::to_string(r.chests);
    return r.reason.empty() ? out : out + " (" + r.reason + ")";
}

RunSummary summarise(const std::vector<LevelResult>& results) {
    RunSummary s;
    for (const LevelResult& r : results) {
        (r.won ? s.won : s.lost) += 1;
        // dailyPaid is -1 when nothing was claimed, so it is clamped: 100 coins, no claim and 50
        // for goals add 150, not 149.
        s.earned += r.coins + std::max(r.dailyPaid, 0) + r.missionsPaid;
        s.spent += r.spent;
        s.missions += r.missionsCollected;
        // A reward that paid 0 still counts as claimed.
        s.dailyRewards += r.dailyPaid >= 0;
        s.chestRooms += !r.chestRoom.empty();
        // The text is compared exactly, so the wording for a declined wheel must match wherever it
        // is set.
        s.wheels += !r.wheel.empty() && r.wheel != "wheel declined";
    }
    return s;
}

std::string formatSummary(const RunSummary& s) {
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "autoplay summary: " + count(s.won + s.lost, "level", "levels") + ", " + std::to_string(s.won) +
           " won, " + std::to_string(s.lost) + " lost; coins earned " + std::to_string(s.earned) +
           ", spent " + std::to_string(s.spent) + "; skins owned " + count(s.guns, "gun", "guns") + ", " +
           count(s.balls, "ball", "balls") + ", " + count(s.ropes, "rope", "ropes") + "; " +
           count(s.keys, "key", "keys") + "; " + count(s.missions, "mission", "missions") + " collected; " +
           count(s.dailyRewards, "daily reward", "daily rewards") + " claimed, " +
           count(s.chestRooms, "chest room", "chest rooms") + ", " + count(s.wheels, "wheel", "wheels") +
           " taken";
}

}  // namespace snap
