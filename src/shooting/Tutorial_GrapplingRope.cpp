/*
 * Draws a waving rope once a frame: StartRope() resets the wave and starts a routine that calls
 * DrawRope() and then advances moveTime, while RopeWave does the drawing itself.
 */
#include "shooting/Tutorial_GrapplingRope.h"

#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(Tutorial_GrapplingRope)

void Tutorial_GrapplingRope::reflect(Fields<Tutorial_GrapplingRope>& f) {
    reflectTuning(f);
    reflectWiring(f);
    f.add("isGrappling", &Tutorial_GrapplingRope::isGrappling);
}

void Tutorial_GrapplingRope::StartRope() {
    RopeWave::StartRope();
    // Ends the loop of an earlier start; otherwise two loops would draw and advance moveTime twice
    // a frame.
    stopAllRoutines();
    startRoutine(drawForever());
}

void Tutorial_GrapplingRope::StopRope() {
    if (LineRenderer* line = m_lineRenderer.get()) line->setVisible(false);
    isGrappling = false;
}

Routine Tutorial_GrapplingRope::drawForever() {
    while (true) {
        DrawRope();
        moveTime += engine().clock().deltaTime();
        co_await nextFrame();
    }
}

void Tutorial_GrapplingRope::DrawRope() {
    if (strightLine) isGrappling = true;
    RopeWave::DrawRope(engine().clock().deltaTime());
}

}  // namespace snap
