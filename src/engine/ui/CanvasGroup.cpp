/*
 * Registers the group's settings as named fields for reflection, with alpha ranged 0 to 1.
 */
#include "engine/ui/CanvasGroup.h"

namespace snap {

void CanvasGroup::reflect(Fields<CanvasGroup>& f) {
    f.add("alpha", &CanvasGroup::alpha, 0.0f, 1.0f)
        .add("interactable", &CanvasGroup::interactable)
        .add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

SNAP_COMPONENT(CanvasGroup)

}  // namespace snap
