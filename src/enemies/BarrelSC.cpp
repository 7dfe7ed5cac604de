/*
 * Takes a barrel through a one-way chain: Boom() counts it for the mission and lights the fuse,
 * the fuse's end calls Explode(), and that starts Linger(). _Activer is set by the first Boom()
 * and not cleared here, so later calls neither count nor explode again.
 */
#include "enemies/BarrelSC.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/PropFx.h"
#include "engine/base/Math.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(BarrelSC)

void BarrelSC::reflect(Fields<BarrelSC>& f) {
    f.add("radius", &BarrelSC::radius, 0.0f, 100.0f).add("power", &BarrelSC::power, 0.0f, 1e6f);
}

void BarrelSC::Start() {
    _MR = getComponent<MeshRenderer>();
    _MC = getComponent<MeshCollider>();
    _Trans = &transform();
    _Rb = getComponent<Rigidbody>();
}

void BarrelSC::Boom() {
    if (_Activer) return;
    if (PlayerSo* p = playerRecord()) p->_MissBomb = saturatedAdd(p->_MissBomb, 1);
    _Activer = true;
    // The callback holds a Ref, not a bare pointer, so a barrel destroyed while its fuse burns is
    // skipped.
    Ref<BarrelSC> self = this;
    lightFuse(_MR.get(), transform(), [self] {
        if (BarrelSC* b = self.get()) b->Explode();
    });
}

void BarrelSC::Explode() {
    // Must come before Linger() is started below, or it would stop that routine as well.
    stopAllRoutines();
    Vec3 at = transform().position();
    if (GameManager* gm = gameManager()) gm->DelRope(&gameObject());
    blast(gameObject(), at, radius, power, {.killsEnemies = false, .pushesDollars = true});
    playEffect(&GameManager::BareelFX, at);
    if (MeshRenderer* r = _MR.get()) r->setEnabled(false);
    if (Rigidbody* b = _Rb.get()) b->setIsKinematic(true);
    startRoutine(Linger());
}

Routine BarrelSC::Linger() {
    gameObject().setTag("Energy");
    co_await waitSeconds(settings.lingerSeconds);
    gameObject().setTag("Untagged");
    if (MeshCollider* c = _MC.get()) c->setEnabled(false);
}

}  // namespace snap
