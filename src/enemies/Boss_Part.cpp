/*
 * Watches the joint that holds a boss part and, once it breaks, untags the part, fades its colour
 * and plays the smash effect.
 */
#include "enemies/Boss_Part.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialTween.h"
#include "engine/render/MeshRenderer.h"

namespace snap {

SNAP_COMPONENT(Boss_Part)

void Boss_Part::reflect(Fields<Boss_Part>& f) {
    f.add("_Color", &Boss_Part::_Color);
}

void Boss_Part::Awake() {
    _Joint = getComponent<ConfigurableJoint>();
}

void Boss_Part::Start() {
    // A part without a joint is never watched and so never counts as torn off.
    if (_Joint) startRoutine(watchJoint());
}

// Polls at an interval, so the reaction can trail the break by up to one interval. A joint
// component that has disappeared counts as broken too.
Routine Boss_Part::watchJoint() {
    while (_Joint && !_Joint->broken()) co_await waitSeconds(Boss_PartSettings::kCheckInterval);
    tornOff();
}

void Boss_Part::tornOff() {
    gameObject().setTag("Untagged");
    if (MeshRenderer* r = getComponent<MeshRenderer>())
        tweenColor(*r, _Color, Boss_PartSettings::kFadeTime).ease(Ease::OutCirc);
    playEffect(&GameManager::SmashFX, transform().position());
}

}  // namespace snap
