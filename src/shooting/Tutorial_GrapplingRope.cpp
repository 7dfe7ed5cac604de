#include "shooting/Tutorial_GrapplingRope.h"

#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(Tutorial_GrapplingRope)

void Tutorial_GrapplingRope::reflect(Fields<Tutorial_GrapplingRope>& f) {
    f.add("m_lineRenderer", &Tutorial_GrapplingRope::m_lineRenderer)
        .add("percision", &Tutorial_GrapplingRope::percision)
        .add("straightenLineSpeed", &Tutorial_GrapplingRope::straightenLineSpeed)
        .add("ropeAnimationCurve", &Tutorial_GrapplingRope::ropeAnimationCurve)
        .add("StartWaveSize", &Tutorial_GrapplingRope::StartWaveSize)
        .add("ropeProgressionCurve", &Tutorial_GrapplingRope::ropeProgressionCurve)
        .add("ropeProgressionSpeed", &Tutorial_GrapplingRope::ropeProgressionSpeed)
        .add("_Start", &Tutorial_GrapplingRope::_Start)
        .add("_End", &Tutorial_GrapplingRope::_End)
        .add("isGrappling", &Tutorial_GrapplingRope::isGrappling);
}

void Tutorial_GrapplingRope::StartRope() {
    moveTime = 0;
    LineRenderer* line = m_lineRenderer.get();
    if (line && _Start) RopeWave::collapse(*line, percision, _Start->transform().position());
    waveSize = StartWaveSize;
    strightLine = true;
    if (line) line->setVisible(true);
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
    LineRenderer* line = m_lineRenderer.get();
    if (!line || !_Start || !_End) return;
    Vec3 start = _Start->transform().position(), end = _End->transform().position();
    if (waveSize <= 0) {
        waveSize = 0;
        RopeWave::drawStraight(*line, start, end);
        return;
    }
    constexpr float kFlattenRate = 0.05f;  // as the shooter's rope
    waveSize -= engine().clock().deltaTime() * straightenLineSpeed * kFlattenRate;
    RopeWave::drawWaves(
        *line, start, end,
        {percision, &ropeAnimationCurve, waveSize, &ropeProgressionCurve, ropeProgressionSpeed, moveTime});
}

}  // namespace snap
