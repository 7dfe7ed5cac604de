/*
 * Sits on a ragdoll's body part and passes hard collisions on to the EnemySC above it, using the
 * verdict of judgeHit.
 */
#include "enemies/EnemyDamag.h"

#include "core/GameManager.h"
#include "enemies/DamageRule.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(EnemyDamag)

void EnemyDamag::reflect(Fields<EnemyDamag>&) {}

void EnemyDamag::Awake() {
    _EnemySC = getComponentInParent<EnemySC>();
    ForceBrake = DamageRule::kForceBrake;
    _parent = &gameObject();
    _Damag = this;
    // The start of the grace period that judgeHit measures.
    TimeMe = engine().clock().time();
}

void EnemyDamag::OnCollisionEnter(const Collision& c) {
    EnemySC* enemy = _EnemySC.get();
    if (!enemy || isDestroying()) return;
    HitVerdict v = judgeHit(kRagdollDamage, ForceBrake, engine().clock().time() - TimeMe, c, transform());
    if (v.knockOut) {
        // _WasHit lives on the enemy, so all its parts together show one smash effect.
        if (!enemy->_WasHit) {
            playEffect(&GameManager::SmashFX, v.point);
            enemy->_WasHit = true;
        }
        enemy->DollarSpawn();
        if (v.kill) {
            enemy->_Dead(v.point);
            // Removes this component only; the isDestroying test above drops collisions that still
            // arrive.
            scene().destroy(this);
            return;
        }
    }
    if (v.tutorial) enemy->DollarSpawn();
}

}  // namespace snap
