#include "shooting/ShootWeb.h"

#include "core/UiActions.h"
#include "platform/Button.h"
#include "platform/Scene.h"

namespace snap {

SNAP_COMPONENT(ShootWeb)

namespace {
const bool kActions = [] {
    UiActions::add("ShootWeb.Reset", [](Button&) {
        if (ShootWeb* s = ShootWeb::instance.get()) s->Reset();
    });
    return true;
}();
}  // namespace

Ref<ShootWeb> ShootWeb::instance;

void ShootWeb::reflect(Fields<ShootWeb>& f) {
    f.add("_TransPoolForCancel", &ShootWeb::_TransPoolForCancel);
}

void ShootWeb::Awake() {
    instance = this;
}

void ShootWeb::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ShootWeb::Release(ShootPool& slot) {
    if (LineRenderer* line = slot._LR.get()) line->setEnabled(false);
    Vec3 park = _TransPoolForCancel ? _TransPoolForCancel->transform().position() : Vec3{0, 0, -1000};
    for (Ref<GameObject>& anchor : slot._Spher) {
        GameObject* a = anchor.get();
        if (!a) continue;
        a->transform().setPosition(park);
        for (FixedJoint* j : a->getComponents<FixedJoint>()) scene().destroy(j);
    }
}

}  // namespace snap

namespace snap {

void ShootWeb::Reset() {
    for (ShootPool& slot : _Pool) Release(slot);
}

}  // namespace snap
