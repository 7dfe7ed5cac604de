/*
 * Reports the player's first entry into the trigger; GO is set before the lookups, so if there is
 * no level object the event is not tried again.
 */
#include "finish/PreFinishEvent.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "publisher/AnalyticsManager.h"

namespace snap {

SNAP_COMPONENT(PreFinishEvent)

void PreFinishEvent::OnTriggerEnter(Collider& other) {
    if (GO || other.gameObject().tag() != "Player") return;
    GO = true;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->_level) gm->_level->CustomEvent("Level_prefinish");
}

}  // namespace snap
