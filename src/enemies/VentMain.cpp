#include "enemies/VentMain.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "platform/Collider.h"
#include "platform/Tween.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(VentMain)

namespace {
constexpr int kDefaultLayer = 0;
}

void VentMain::reflect(Fields<VentMain>&) {}

void VentMain::OnTriggerEnter(Collider& other) {
    GameObject& part = other.gameObject();
    if (!part.compareTag("Energy") && !part.compareTag("Enemy")) return;
    if (EnemySC* enemy = part.getComponentInParent<EnemySC>()) enemy->_Dead(transform().position());
    cutRopes(other);
    part.setTag("Untagged");
    part.setLayer(kDefaultLayer);
    tweenScale(part.transform(), settings.streakScale, settings.streakTime).ease(Ease::InBounce);
    playEffect(&GameManager::VentilFX, part.transform().position());
}

void VentMain::cutRopes(Collider& part) {
    ShootWeb* shooter = ShootWeb::instance.get();
    Rigidbody* body = part.attachedRigidbody();
    if (!shooter || !body) return;
    for (ShootPool& shot : shooter->_ShootPool)
        if (shot._RigidB1.get() == body || shot._RigidB2.get() == body) shooter->Release(shot);
}

}  // namespace snap
