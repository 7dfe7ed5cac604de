// The UI pass as the renderer sees it: whoever owns the canvases builds this frame's draw list.
#pragma once

#include "platform/Math.h"
#include "platform/UiDrawList.h"

namespace snap {

class Engine;

class UiLayer {
  public:
    virtual ~UiLayer() = default;
    virtual const UiDrawList& buildDrawList(Engine&, Vec2 screenSize) = 0;
};

}  // namespace snap
