// A standalone rope drawer for tutorial content: the shooter's waving line between two scene
// transforms, started by whatever content is wired to StartRope(). It binds nothing; it only
// draws.
#pragma once

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"
#include "shooting/RopeWave.h"

namespace snap {

class Tutorial_GrapplingRope : public Component {
  public:
    Ref<LineRenderer> m_lineRenderer;
    int percision = 40;
    float straightenLineSpeed = 5;
    RopeCurve ropeAnimationCurve;
    float StartWaveSize = 2;
    float waveSize = 0;
    RopeCurve ropeProgressionCurve{{0, 0}, {0.25f, 1}};
    float ropeProgressionSpeed = 1;
    float moveTime = 0;
    bool strightLine = true;
    Ref<GameObject> _Start, _End;
    bool isGrappling = true;

    static void reflect(Fields<Tutorial_GrapplingRope>& f);

    // Collapses the line onto _Start and draws it every frame from now on.
    void StartRope();
    void StopRope();
    void DrawRope();

  private:
    Routine drawForever();
};

}  // namespace snap
