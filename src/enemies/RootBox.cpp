/*
 * Disables the root's own BoxCollider; a root without one is left unchanged.
 */
#include "enemies/RootBox.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace snap {

void disableRootBox(GameObject& root) {
    if (BoxCollider* box = root.getComponent<BoxCollider>()) box->setEnabled(false);
}

}  // namespace snap
