/*
 * Polls the keyboard each frame and passes F to the game manager, doing nothing while either is
 * absent.
 */
#include "core/DeveloperKeys.h"

#include "core/GameManager.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(DeveloperKeys)

void DeveloperKeys::Update() {
    Input* input = engine().service<Input>();
    if (!input) return;
    if (input->keyPressedThisFrame("F"))
        if (GameManager* gm = GameManager::instance.get()) gm->FailVoid();
}

}  // namespace snap
