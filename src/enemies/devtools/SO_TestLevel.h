// The test level's settings: its colours, how much of each chunk it keeps, its boss and whether
// the game scene builds it instead of the player's own level. One record for the whole run (a
// data asset), so a choice survives every reload of the game scene; it is never saved to the
// preference store, so a new run starts on the player's own levels.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Reflect.h"

namespace snap {

inline constexpr const char* kTestLevelRecordPath = "data/SO_TestLevel.json";

struct SO_TestLevel {
    static constexpr int kMinEnemies = 1, kMaxEnemies = 7;
    static constexpr int kMinObstacles = 1, kMaxObstacles = 10;  // tenths of a chunk's obstacles
    static constexpr int kMinBoss = 0, kMaxBoss = 3;

    Color _EnemyColor = Color::white();
    Color _WallColor = Color::white();
    Color _ObstacleColor = Color::white();
    int _EnemyCount = 2;
    int _ObstaclCount = 10;
    int _BossNumb = 0;
    bool _Bomb = true;
    bool _Guns = false;
    bool TestActive = false;

    static void reflect(Fields<SO_TestLevel>& f);
};

}  // namespace snap
