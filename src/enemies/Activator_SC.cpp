/*
 * Reacts to a tagged object entering the trigger by releasing, dropping or firing the pieces it is
 * wired to, according to its type. Every accepted entry also plays the sound and drops the
 * tutorial hint.
 */
#include "enemies/Activator_SC.h"

#include <algorithm>

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/PropFx.h"
#include "engine/physics/Collider.h"

namespace snap {

SNAP_COMPONENT(Activator_SC)

void Activator_SC::reflect(Fields<Activator_SC>& f) {
    f.add("_Type", &Activator_SC::_Type)
        .add("_GO", &Activator_SC::_GO)
        .add("_RB", &Activator_SC::_RB)
        .add("_Tutorial", &Activator_SC::_Tutorial)
        .add("_force", &Activator_SC::_force, 0.0f, 1e6f);
}

void Activator_SC::Start() {
    pulseHint(_Tutorial.get());
}

void Activator_SC::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Activator")) return;
    act();
    playSound(&SoundFX::_MagicBomb);
    // The tag is taken from the object, not from the switch, so another tagged object can still
    // set it off.
    other.gameObject().setTag("Untagged");
    dropHint(_Tutorial.get());
}

void Activator_SC::act() {
    switch (_Type) {
        case _TypeActiver::_Bridge:
            startRoutine(Release(settings.bridgeDelay));
            break;
        case _TypeActiver::_Vert:
            startRoutine(Release(settings.vertDelay));
            break;
        case _TypeActiver::_Flor: {
            // The smaller count wins: five bodies with a limit of 2 drop two, a single body drops
            // one.
            size_t n = std::min(_RB.size(), static_cast<size_t>(settings.floorBodies));
            for (size_t i = 0; i < n; ++i)
                if (Rigidbody* b = _RB[i].get()) b->setIsKinematic(false);
            break;
        }
        case _TypeActiver::_Force:
            for (const Ref<Rigidbody>& ref : _RB)
                if (Rigidbody* b = ref.get()) {
                    // Must come before the impulse, since a kinematic body does not respond to
                    // forces.
                    b->setIsKinematic(false);
                    // Multiplying by mass cancels it out of the result: at force 100 a body of
                    // mass 3 gets an impulse of 300 and gains a speed of 100, as would any other
                    // mass.
                    b->addForce(b->transform().forward() * b->mass() * _force, ForceMode::Impulse);
                }
            break;
        case _TypeActiver::_Rod:
        case _TypeActiver::_Wall:
            break;
    }
}

Routine Activator_SC::Release(float delay) {
    co_await waitSeconds(delay);
    // Looked up after the wait because the object may have gone in the meantime.
    if (GameObject* go = _GO.get()) go->setTag("Untagged");
}

}  // namespace snap
