// One chunk of the test level: a stop of enemies, obstacles, other props, a TNT and a gunner
// group, authored with more of each than a level needs. At creation it shuffles its lists, keeps
// as many enemies and obstacles as the test-level settings ask for (and the TNT and the gunners
// by chance, when they are allowed), and scatters what its kind says: the enemies (0) or the
// obstacles (1) move a little and turn about the vertical, so no two builds look alike.
#pragma once

#include <memory>
#include <vector>

#include "enemies/devtools/SO_TestLevel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class Random;

struct CHankSettings {
    // Draws from 0 to 99: at or below these the enemy list keeps one fewer, the TNT goes, and
    // the gunner group goes.
    static constexpr int kEnemyFewer = 70, kTntGoes = 70, kGunsGo = 40;
    static constexpr float kJitterMove = 0.5f;   // metres, along x and z, either way
    static constexpr float kJitterTurn = 25.0f;  // degrees about the vertical, either way
    static constexpr int kJitterEnemies = 0, kJitterObstacles = 1;
};

class CHank : public Component {
  public:
    std::vector<Ref<GameObject>> _GOEnemy;
    std::vector<Ref<GameObject>> _Obstacl;
    std::vector<Ref<GameObject>> _Staff;
    Ref<GameObject> _TNT;
    Ref<GameObject> _Guns;
    std::shared_ptr<SO_TestLevel> _So_test;
    int _Tip = 0;

    static void reflect(Fields<CHank>& f);
    void Awake() override;

    // Swaps each element i, from the first on, with one drawn from i to the end.
    static void shuffle(std::vector<Ref<GameObject>>& list, Random& random);
    // The highest index kept: a list keeps the elements 0 to this (all when it is past the end).
    static int lastEnemyKept(int enemyCount, int draw);
    static int lastObstacleKept(int obstacleCount, int listLength);

  private:
    void cut(std::vector<Ref<GameObject>>& list, int last);
    void remove(Ref<GameObject>& object);
    void jitter(std::vector<Ref<GameObject>>& list, Random& random);
};

}  // namespace snap
