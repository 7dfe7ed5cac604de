/*
 * Registers the settings record as a data asset and binds each of its fields to the string key it
 * is reflected under.
 */
#include "enemies/devtools/SO_TestLevel.h"

namespace snap {

SNAP_DATA_ASSET(SO_TestLevel)

void SO_TestLevel::reflect(Fields<SO_TestLevel>& f) {
    // The three counts also pass the header's limits, so changing a range there changes it here
    // too.
    f.add("_EnemyColor", &SO_TestLevel::_EnemyColor)
        .add("_WallColor", &SO_TestLevel::_WallColor)
        .add("_ObstacleColor", &SO_TestLevel::_ObstacleColor)
        .add("_EnemyCount", &SO_TestLevel::_EnemyCount, kMinEnemies, kMaxEnemies)
        .add("_ObstaclCount", &SO_TestLevel::_ObstaclCount, kMinObstacles, kMaxObstacles)
        .add("_BossNumb", &SO_TestLevel::_BossNumb, kMinBoss, kMaxBoss)
        .add("_Bomb", &SO_TestLevel::_Bomb)
        .add("_Guns", &SO_TestLevel::_Guns)
        .add("TestActive", &SO_TestLevel::TestActive);
}

}  // namespace snap
