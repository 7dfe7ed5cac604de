/*
 * Turns three kinds of trigger into one delayed explosion. Start caches the object's parts and
 * begins a height watch; the watch and the collision handler both end in SetOff, which lights the
 * fuse once, and the fuse's callback runs Explode. The _Activer flag ties them together: it blocks
 * a second fuse and ends the watch loop.
 */
#include "enemies/TNT.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/PropFx.h"
#include "engine/base/Math.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(TNT)

namespace {
constexpr int kDefaultLayer = 0;
}

void TNT::reflect(Fields<TNT>& f) {
    f.add("Fire", &TNT::Fire).add("radius", &TNT::radius, 0.0f, 100.0f).add("power", &TNT::power, 0.0f, 1e6f);
}

void TNT::Start() {
    _MR = getComponent<MeshRenderer>();
    _MC = getComponent<MeshCollider>();
    _CC = getComponent<CapsuleCollider>();
    _Rb = getComponent<Rigidbody>();
    _Trans = &transform();
    startHeight_ = transform().position().y;
    startRoutine(WatchHeight(engine().random().range(settings.checkMin, settings.checkMax)));
}

void TNT::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject) return;
    bool standingEnemy = c.gameObject->compareTag("Energy");
    bool hardKnock = c.relativeVelocity.length() >= settings.hitSpeed && !c.gameObject->compareTag("BallWeb");
    if (standingEnemy || hardKnock) SetOff();
}

Routine TNT::WatchHeight(float interval) {
    while (!_Activer) {
        co_await waitSeconds(interval);
        // With fallBelow at 1, a charge that started at height 3 goes off once it is below 2.
        if (transform().position().y < startHeight_ - settings.fallBelow) SetOff();
    }
}

void TNT::SetOff() {
    gameObject().setLayer(kDefaultLayer);
    if (_Activer) return;
    if (PlayerSo* p = playerRecord()) p->_MissBomb = saturatedAdd(p->_MissBomb, 1);
    _Activer = true;
    // The callback holds a Ref rather than a bare this, so it can check that the charge still
    // exists when the fuse ends.
    Ref<TNT> self = this;
    lightFuse(_MR.get(), transform(), [self] {
        if (TNT* t = self.get()) t->Explode();
    });
}

void TNT::Explode() {
    stopAllRoutines();
    Vec3 at = transform().position();
    if (GameManager* gm = gameManager()) gm->DelRope(&gameObject());
    blast(gameObject(), at, radius, power, {.killsEnemies = true, .pushesDollars = false});
    if (Collider* spent = Fire ? static_cast<Collider*>(_CC.get()) : _MC.get()) spent->setEnabled(false);
    playEffect(Fire ? &GameManager::FireFx : &GameManager::TNTFX, at);
    if (MeshRenderer* r = _MR.get()) r->setEnabled(false);
    if (Rigidbody* b = _Rb.get()) b->setIsKinematic(true);
}

}  // namespace snap
