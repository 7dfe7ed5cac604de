/*
 * Pushes the body behind a "Player" collider once per entry; being an impulse, it changes a
 * heavier body's speed less.
 */
#include "enemies/ForceBack.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace snap {

SNAP_COMPONENT(ForceBack)

void ForceBack::reflect(Fields<ForceBack>&) {}

void ForceBack::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (Rigidbody* body = other.attachedRigidbody()) body->addForce(settings.impulse, ForceMode::Impulse);
}

}  // namespace snap
