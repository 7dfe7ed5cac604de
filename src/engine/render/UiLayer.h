// What the renderer asks of the UI each frame: the draw list of the whole interface for a
// screen of the given size in pixels. The UI toolkit implements it and registers itself:
//   auto& ui = engine.addService<UiToolkit>(...);  engine.exposeService<UiLayer>(ui);
// It is a Service so that engine.service<UiLayer>() can find it (the engine keeps services
// by their Service base); the toolkit gets its frame hooks through this same base.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Service.h"

namespace snap {

class Engine;

class UiLayer : public Service {
  public:
    ~UiLayer() override = default;
    virtual const UiDrawList& buildDrawList(Engine&, Vec2 screenSize) = 0;
};

}  // namespace snap
