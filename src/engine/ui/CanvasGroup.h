// A canvas group: its alpha multiplies every graphic beneath it; interactable=false makes the
// buttons beneath ignore taps (they still catch them); blocksRaycasts=false lets taps pass
// through everything beneath it to whatever lies behind.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void reflect(Fields<CanvasGroup>& f);
};

}  // namespace snap
