// A standalone rope drawer for tutorial content: the shooter's waving line between two scene
// transforms, started by whatever content is wired to StartRope(). It binds nothing; it only
// draws.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"
#include "shooting/RopeWave.h"

namespace snap {

class Tutorial_GrapplingRope : public Component, public RopeWave {
  public:
    bool isGrappling = true;

    static void reflect(Fields<Tutorial_GrapplingRope>& f);

    // The shooter's StartRope, then the line is drawn every frame from now on.
    void StartRope();
    void StopRope();
    // The shooter's DrawRope for this frame; a started rope counts as grappling again.
    void DrawRope();

  private:
    Routine drawForever();
};

}  // namespace snap
