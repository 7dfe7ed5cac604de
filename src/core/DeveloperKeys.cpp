#include "core/DeveloperKeys.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace snap {

SNAP_COMPONENT(DeveloperKeys)

void DeveloperKeys::Update() {
    Input* input = engine().service<Input>();
    if (!input) return;
    if (input->keyPressedThisFrame("F"))
        if (GameManager* gm = GameManager::instance.get()) gm->FailVoid();
}

}  // namespace snap
