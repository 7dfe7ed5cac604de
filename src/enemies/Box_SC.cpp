/*
 * Swaps a whole box for loose fragments when a body part of an EnemySC hits it fast enough. Break
 * first lets go of the web and rope, then hides the whole box, then frees and scatters the pieces.
 */
#include "enemies/Box_SC.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(Box_SC)

void Box_SC::reflect(Fields<Box_SC>& f) {
    f.add("_rb", &Box_SC::_rb)
        .add("_rbcol", &Box_SC::_rbcol)
        .add("_power", &Box_SC::_power, 0.0f, 1e6f)
        .add("radius", &Box_SC::radius, 0.0f, 100.0f);
}

void Box_SC::Awake() {
    _box = getComponent<BoxCollider>();
    _mr = getComponent<MeshRenderer>();
}

void Box_SC::OnCollisionEnter(const Collision& c) {
    if (!c.gameObject || c.relativeVelocity.length() < settings.breakSpeed) return;
    // The search goes up through the parents, so any limb of the ragdoll counts.
    if (c.gameObject->getComponentInParent<EnemySC>()) Break();
}

void Box_SC::Break() {
    ShootWeb* shooter = ShootWeb::instance.get();
    if (shooter && shooter->_IntSub == 1) shooter->Reset();
    if (GameManager* gm = gameManager()) gm->DelRope(&gameObject());
    playSound(&SoundFX::_AC_Bulk);
    if (BoxCollider* whole = _box.get()) whole->setEnabled(false);
    if (MeshRenderer* r = _mr.get()) r->setEnabled(false);
    Vec3 at = transform().position();
    for (size_t i = 0; i < _rb.size(); ++i) {
        // _rbcol is matched to _rb by index and may be shorter; a fragment without a collider
        // entry is still thrown.
        Collider* col = i < _rbcol.size() ? _rbcol[i].get() : nullptr;
        if (col) {
            col->gameObject().setTag("BallWeb");
            col->setIsTrigger(false);
        }
        if (Rigidbody* body = _rb[i].get()) {
            // Must come before the explosion, since a kinematic body ignores forces.
            body->setIsKinematic(false);
            body->addExplosionForce(_power, at, radius, 0);
        }
    }
}

}  // namespace snap
