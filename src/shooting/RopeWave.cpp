/*
 * Draws a rope that shoots out waving and settles into a straight line. StartRope resets the state
 * that DrawRope works through frame by frame, so the line and _Start must be set before it.
 * waveSize picks the waving or straight path, while moveTime sets how far the rope reaches.
 */
#include "shooting/RopeWave.h"

#include <algorithm>

namespace snap {

void RopeWave::StartRope() {
    moveTime = 0;
    LineRenderer* line = m_lineRenderer.get();
    if (line && _Start) {
        collapse(*line, percision, _Start->transform().position());
        line->followEnds(_Start.get(), _Start.get());
    }
    waveSize = StartWaveSize;
    strightLine = true;
    if (line) line->setVisible(true);
}

void RopeWave::DrawRope(float deltaTime) {
    LineRenderer* line = m_lineRenderer.get();
    if (!line || !_Start || !_End) return;
    Vec3 start = _Start->transform().position(), end = _End->transform().position();
    line->followEnds(_Start.get(), _End.get());
    if (waveSize <= 0) {
        waveSize = 0;
        drawStraight(*line, start, end);
        return;
    }
    constexpr float kFlattenRate = 0.05f;  // wave lost per second per unit of straightenLineSpeed
    // At the default speed this takes 5 x 0.05 = 0.25 off per second, so a wave of 2 lasts 8
    // seconds.
    waveSize -= deltaTime * straightenLineSpeed * kFlattenRate;
    drawWaves(*line, start, end);
}

float RopeWave::evaluate(const RopeCurve& curve, float t) {
    if (curve.empty()) return 0;
    if (t <= curve.front().x) return curve.front().y;
    if (t >= curve.back().x) return curve.back().y;
    // Keys must ascend in x. The checks above leave t strictly between the end keys, so both
    // neighbours exist: keys (0, 0) and (0.25, 1) give 0.4 at t = 0.1.
    auto next = std::upper_bound(curve.begin(), curve.end(), t, [](float v, Vec2 k) { return v < k.x; });
    Vec2 a = *(next - 1), b = *next;
    float span = b.x - a.x;
    return span > 0 ? lerp(a.y, b.y, (t - a.x) / span) : b.y;
}

void RopeWave::drawWaves(LineRenderer& line, Vec3 start, Vec3 end) const {
    // At least two points, since t divides by n - 1.
    int n = std::max(percision, 2);
    if (line.positionCount() != n) line.setPositionCount(n);
    Vec3 up = cross(end, start).normalized();
    float reach = clamp01(evaluate(ropeProgressionCurve, moveTime) * ropeProgressionSpeed);
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Vec3 target = lerpClamped(start, end, t) + up * (evaluate(ropeAnimationCurve, t) * waveSize);
        // Every point is scaled back toward start, so the whole wave grows out of it.
        line.setPosition(i, lerpClamped(start, target, reach));
    }
}

void RopeWave::drawStraight(LineRenderer& line, Vec3 start, Vec3 end) {
    if (line.positionCount() != 2) line.setPositionCount(2);
    line.setPosition(0, start);
    line.setPosition(1, end);
}

void RopeWave::collapse(LineRenderer& line, int points, Vec3 p) {
    line.setPositions(std::vector<Vec3>(static_cast<size_t>(std::max(points, 2)), p));
}

}  // namespace snap
