// The waving draw of a web rope, shared by the shooter's newest rope and the tutorial's rope
// drawer: a line that shoots out from its start along a progression curve while a standing
// wave of a chosen shape flattens. Curves are lists of (time, value) keys joined by straight
// segments and held flat past either end.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/render/LineRenderer.h"

namespace snap {

using RopeCurve = std::vector<Vec2>;

struct RopeWave {
    // Value of the curve at t; 0 for a curve without keys.
    static float evaluate(const RopeCurve& curve, float t);

    // What one waving draw needs; the caller owns the fields.
    struct Shape {
        int points = 40;
        const RopeCurve* animation = nullptr;    // wave shape along the rope, 0 at the start end
        float waveSize = 0;                      // wave amplitude
        const RopeCurve* progression = nullptr;  // reach against seconds since the rope started
        float progressionSpeed = 1;
        float moveTime = 0;
    };
    // Draws shape.points points from start to end: a wave across the rope (sideways to both
    // ends seen from the world origin) whose reach grows along the progression curve.
    static void drawWaves(LineRenderer& line, Vec3 start, Vec3 end, const Shape& shape);
    // A straight two-point line.
    static void drawStraight(LineRenderer& line, Vec3 start, Vec3 end);
    // Every point of the line placed at p.
    static void collapse(LineRenderer& line, int points, Vec3 p);
};

}  // namespace snap
