/*
 * Polls the space around a hostage and settles its fate. Start freezes the rig and launches a loop
 * that calls Check, which ends the loop and calls Happy once no collider tagged "Energy" is in
 * range. Fail can come before or after that; it turns the figure into a ragdoll and ends the
 * level, and _BoolFail keeps it from running twice.
 */
#include "enemies/Hostage_SC.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "shooting/MovingPlayer.h"

namespace snap {

SNAP_COMPONENT(Hostage_SC)

void Hostage_SC::reflect(Fields<Hostage_SC>& f) {
    f.add("_Radius", &Hostage_SC::_Radius, 0.0f, 100.0f)
        .add("_SMR", &Hostage_SC::_SMR)
        .add("_matHappy", &Hostage_SC::_matHappy);
}

void Hostage_SC::Start() {
    _TransArr.clear();
    for (Rigidbody* b : gameObject().getComponentsInChildren<Rigidbody>()) {
        // Kinematic bodies follow the animator instead of falling; Fail undoes this.
        b->setIsKinematic(true);
        _TransArr.emplace_back(b);
    }
    _Animator = gameObject().getComponentInChildren<Animator>();
    _Trans = &transform();
    checks_ = startRoutine(CheckLoop(engine().random().range(settings.checkMin, settings.checkMax)));
}

Routine Hostage_SC::CheckLoop(float interval) {
    while (true) {
        co_await waitSeconds(interval);
        Check();
    }
}

void Hostage_SC::Check() {
    // Col counts colliders, not enemies: one enemy with three tagged parts in range gives 3.
    // Without a physics world it stays 0, which reads as clear.
    Col = 0;
    if (PhysicsWorld* physics = PhysicsWorld::find())
        for (Collider* c : physics->overlapSphere(transform().position(), _Radius))
            if (c->gameObject().compareTag("Energy")) ++Col;
    if (Col > 0) return;
    // This ends the loop that called Check, so Happy and its _MissHostage count are not repeated
    // at the next interval.
    checks_.stop();
    if (!_BoolFail) Happy();
}

void Hostage_SC::Happy() {
    if (Animator* a = _Animator.get()) a->setBool("Safe", true);
    playSound(&SoundFX::_MagicBomb);
    playEffect(&GameManager::HostageFX, transform().position());
    for (const Ref<MeshRenderer>& r : _SMR)
        if (r && _matHappy) r->setSharedMaterial(_matHappy);
    if (PlayerSo* p = playerRecord()) p->_MissHostage = saturatedAdd(p->_MissHostage, 1);
}

void Hostage_SC::Fail() {
    if (_BoolFail) return;
    // Triggers pass through everything, so the colliders turn solid along with the bodies turning
    // dynamic; otherwise the ragdoll would sink through the floor.
    for (Collider* c : gameObject().getComponentsInChildren<Collider>()) c->setIsTrigger(false);
    for (Rigidbody* b : gameObject().getComponentsInChildren<Rigidbody>()) b->setIsKinematic(false);
    checks_.stop();
    _BoolFail = true;
    // A running animator would keep posing the limbs against the physics.
    if (Animator* a = _Animator.get()) a->setEnabled(false);
    stopPlayerMoverRoutines();
    if (GameManager* gm = gameManager()) gm->FailVoid();
}

// The player mover's own sequences end with the level (the camera bob stops).
void stopPlayerMoverRoutines() {
    GameManager* gm = GameManager::instance.get();
    if (MovingPlayer* m = gm ? gm->_MovingPlayer.get() : nullptr) m->stopAllRoutines();
}

}  // namespace snap
