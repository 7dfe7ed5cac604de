#include "bot/LevelResult.h"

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

}  // namespace snap
