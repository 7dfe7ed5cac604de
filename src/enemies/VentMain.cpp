#include "enemies/VentMain.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Tween.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(VentMain)

namespace {
constexpr int kDefaultLayer = 0;
}

void VentMain::reflect(Fields<VentMain>& f) {
    f.add("streakScale", &VentMain::streakScale);
}

void VentMain::OnTriggerEnter(Collider& other) {
    GameObject& part = other.gameObject();
    if (!part.compareTag("Energy") && !part.compareTag("Enemy")) return;
    if (EnemySC* enemy = part.getComponentInParent<EnemySC>()) enemy->_Dead(transform().position());
    cutRopes(other);
    part.setTag("Untagged");
    part.setLayer(kDefaultLayer);
    pinStreak(part);
    tweenScale(part.transform(), streakScale, settings.streakTime).ease(Ease::InBounce);
    playEffect(&GameManager::VentilFX, part.transform().position());
}

// A streak is scenery: it leaves the physics (a collider stretched a hundredfold would fling the
// rest of the ragdoll away) and hands its child parts to its parent, so only it is stretched.
void VentMain::pinStreak(GameObject& part) {
    Transform& t = part.transform();
    while (t.childCount() > 0) t.child(0)->setParent(t.parent(), true);
    if (Rigidbody* body = part.getComponent<Rigidbody>()) body->setIsKinematic(true);
    for (Collider* c : part.getComponents<Collider>()) c->setEnabled(false);
}

void VentMain::cutRopes(Collider& part) {
    ShootWeb* shooter = ShootWeb::instance.get();
    Rigidbody* body = part.attachedRigidbody();
    if (!shooter || !body) return;
    for (ShootPool& shot : shooter->_ShootPool)
        if (shot._RigidB1.get() == body || shot._RigidB2.get() == body) shooter->Release(shot);
}

}  // namespace snap
