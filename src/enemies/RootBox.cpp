#include "enemies/RootBox.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"

namespace snap {

void disableRootBox(GameObject& root) {
    if (BoxCollider* box = root.getComponent<BoxCollider>()) box->setEnabled(false);
}

}  // namespace snap
