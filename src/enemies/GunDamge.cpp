/*
 * Turns the collisions of one body part into a gunner's knock-out or death. Awake links the part
 * to the EnemyGun above it and notes the time, from which judgeHit gets the part's age at each
 * contact. The verdict then drives the effect, the knock-out and the kill, in that order.
 */
#include "enemies/GunDamge.h"

#include "core/GameManager.h"
#include "enemies/DamageRule.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemyRig.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(GunDamge)

void GunDamge::reflect(Fields<GunDamge>&) {}

void GunDamge::Awake() {
    _EnemySC = getComponentInParent<EnemyGun>();
    ForceBrake = DamageRule::kForceBrake;
    _parent = &gameObject();
    _Damag = this;
    TimeMe = engine().clock().time();
}

void GunDamge::OnCollisionEnter(const Collision& c) {
    EnemyGun* gunner = _EnemySC.get();
    // More contacts can arrive after a kill has marked this component for destruction; they are
    // dropped here.
    if (!gunner || isDestroying()) return;
    HitVerdict v = judgeHit(kGunnerDamage, ForceBrake, engine().clock().time() - TimeMe, c, transform());
    if (v.counted) playEffect(&GameManager::HitFx, v.point);
    if (!v.knockOut) return;
    gunner->DollarSpawn();
    if (!v.kill) return;
    gunner->_Dead(v.point);
    scene().destroy(this);
}

}  // namespace snap
