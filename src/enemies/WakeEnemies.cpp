/*
 * Starts all enemy kinds below one object together. The delayed coroutine and the key check both
 * lead to Wake(), where woken_ lets the first one through and makes later calls do nothing.
 */
#include "enemies/WakeEnemies.h"

#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace snap {

SNAP_COMPONENT(WakeEnemies)

Routine WakeEnemies::WakeLater() {
    co_await waitSeconds(_Delay);
    Wake();
}

void WakeEnemies::Update() {
    if (Input* input = engine().service<Input>(); input && input->keyPressedThisFrame("A")) Wake();
}

void WakeEnemies::Wake() {
    if (woken_) return;
    woken_ = true;
    // The children are searched at wake time, so enemies added during the delay are included.
    for (EnemySC* e : gameObject().getComponentsInChildren<EnemySC>()) e->StartMoveToPlayer();
    for (EnemyGun* g : gameObject().getComponentsInChildren<EnemyGun>()) g->StartMoveToPlayer();
    for (Boss_SC* b : gameObject().getComponentsInChildren<Boss_SC>()) b->StartMoveToPlayer();
}

}  // namespace snap
