// A trigger a little before the finish line: the first time the player enters it, the level's
// analytics object reports "Level_prefinish".
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class PreFinishEvent : public Component {
  public:
    bool GO = false;  // run time: the event was sent

    static void reflect(Fields<PreFinishEvent>&) {}
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace snap
