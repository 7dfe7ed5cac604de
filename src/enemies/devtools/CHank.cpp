/*
 * Thins out and varies a chunk of level once, in Awake. Shuffling comes first, so that cutting a
 * list's tail afterwards drops random members; the scatter comes last and so touches only what was
 * kept. The draws share the engine's generator, so their order shapes the result.
 */
#include "enemies/devtools/CHank.h"

#include "engine/base/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace snap {

SNAP_COMPONENT(CHank)

using S = CHankSettings;

void CHank::reflect(Fields<CHank>& f) {
    f.add("_GOEnemy", &CHank::_GOEnemy)
        .add("_Obstacl", &CHank::_Obstacl)
        .add("_Staff", &CHank::_Staff)
        .add("_TNT", &CHank::_TNT)
        .add("_Guns", &CHank::_Guns)
        .add("_So_test", &CHank::_So_test)
        .add("_Tip", &CHank::_Tip);
}

void CHank::shuffle(std::vector<Ref<GameObject>>& list, Random& random) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(random.range(i, n))]);
}

// The result is an index, so one element more than its value stays: a count of 5 gives 4 (five
// kept) on a draw of 70, and 5 (six kept) on 71.
int CHank::lastEnemyKept(int enemyCount, int draw) {
    return draw <= S::kEnemyFewer ? enemyCount - 1 : enemyCount;
}

// 7 tenths of 12 give 84 / 10 = 8, which keeps nine; 10 tenths give 12, past the end, which keeps
// all twelve.
int CHank::lastObstacleKept(int obstacleCount, int listLength) {
    // The whole part of count / 10 of the length, in whole numbers so that 10 tenths are exact.
    return obstacleCount * listLength / 10;
}

void CHank::remove(Ref<GameObject>& object) {
    if (!object) return;
    object->setActive(false);  // nothing of it starts this frame
    scene().destroy(object.get());
    object = {};
}

void CHank::cut(std::vector<Ref<GameObject>>& list, int last) {
    // The size is made signed before the subtraction, so an empty list yields -1 rather than a
    // huge number.
    while (static_cast<int>(list.size()) - 1 > last) {
        remove(list.back());
        list.pop_back();
    }
}

void CHank::jitter(std::vector<Ref<GameObject>>& list, Random& random) {
    for (Ref<GameObject>& o : list) {
        if (!o) continue;
        Transform& t = o->transform();
        float x = random.range(-S::kJitterMove, S::kJitterMove);
        float z = random.range(-S::kJitterMove, S::kJitterMove);
        t.setLocalPosition(t.localPosition() + Vec3{x, 0, z});
        float turn = random.range(-S::kJitterTurn, S::kJitterTurn);
        // Multiplying from the left turns the object about its parent's vertical, whatever its own
        // tilt.
        t.setLocalRotation(Quat::euler({0, turn, 0}) * t.localRotation());
    }
}

void CHank::Awake() {
    Random& random = engine().random();
    shuffle(_GOEnemy, random);
    shuffle(_Obstacl, random);
    shuffle(_Staff, random);
    // Without settings a chunk stays as it was authored.
    if (_So_test) {
        const SO_TestLevel& s = *_So_test;
        cut(_GOEnemy, lastEnemyKept(s._EnemyCount, random.range(0, 100)));
        cut(_Obstacl, lastObstacleKept(s._ObstaclCount, static_cast<int>(_Obstacl.size())));
        if (!s._Bomb || random.range(0, 100) <= S::kTntGoes) remove(_TNT);
        if (!s._Guns || random.range(0, 100) <= S::kGunsGo) remove(_Guns);
    }
    if (_Tip == S::kJitterEnemies) jitter(_GOEnemy, random);
    if (_Tip == S::kJitterObstacles) jitter(_Obstacl, random);
}

}  // namespace snap
