// The waving draw of a web rope, shared by the shooter's newest rope and the tutorial's rope
// drawer: a line that shoots out from _Start along a progression curve while a standing wave of
// a chosen shape flattens, then a straight line between the ends. Curves are lists of (time,
// value) keys joined by straight segments and held flat past either end.
// Both components carry it as a plain base, not a Component: Fields<C>::add takes members of C,
// and C++ can name a base's member as one of C's but not a member's member. The field names are
// the components' designer keys.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"

namespace snap {

using RopeCurve = std::vector<Vec2>;

struct RopeWave {
    Ref<LineRenderer> m_lineRenderer;  // the animated line
    int percision = 40;                // its points while it waves
    float straightenLineSpeed = 5;     // the wave shrinks by 0.05 x this per second
    RopeCurve ropeAnimationCurve;      // wave shape along the rope, 0 at the start end
    float StartWaveSize = 2;
    float waveSize = 0;                                  // the wave's amplitude now
    RopeCurve ropeProgressionCurve{{0, 0}, {0.25f, 1}};  // reach (0 to 1) against moveTime
    float ropeProgressionSpeed = 1;                      // multiplies the reach
    float moveTime = 0;                                  // seconds since the rope started
    bool strightLine = true;                             // set whenever a rope starts
    Ref<GameObject> _Start, _End;

    // The tuning keys every rope drawer has.
    template <class C>
    static void reflectTuning(Fields<C>& f) {
        f.add("percision", static_cast<int C::*>(&RopeWave::percision))
            .add("straightenLineSpeed", static_cast<float C::*>(&RopeWave::straightenLineSpeed))
            .add("StartWaveSize", static_cast<float C::*>(&RopeWave::StartWaveSize))
            .add("ropeProgressionCurve", static_cast<RopeCurve C::*>(&RopeWave::ropeProgressionCurve))
            .add("ropeProgressionSpeed", static_cast<float C::*>(&RopeWave::ropeProgressionSpeed));
    }
    // The line, its shape and its ends, for a drawer that scene content wires up itself.
    template <class C>
    static void reflectWiring(Fields<C>& f) {
        f.add("m_lineRenderer", static_cast<Ref<LineRenderer> C::*>(&RopeWave::m_lineRenderer))
            .add("ropeAnimationCurve", static_cast<RopeCurve C::*>(&RopeWave::ropeAnimationCurve))
            .add("_Start", static_cast<Ref<GameObject> C::*>(&RopeWave::_Start))
            .add("_End", static_cast<Ref<GameObject> C::*>(&RopeWave::_End));
    }

    // Restarts the wave: every point of the line on _Start, the wave at its start size, the
    // line shown.
    void StartRope();
    // One frame's draw: the wave flattens by deltaTime and is drawn, or, once flat, a straight
    // two-point line. moveTime is the caller's to advance.
    void DrawRope(float deltaTime);

    // Value of the curve at t; 0 for a curve without keys.
    static float evaluate(const RopeCurve& curve, float t);
    // percision points from start to end: a wave across the rope (sideways to both ends seen
    // from the world origin) whose reach grows along the progression curve.
    void drawWaves(LineRenderer& line, Vec3 start, Vec3 end) const;
    static void drawStraight(LineRenderer& line, Vec3 start, Vec3 end);
    // Every point of the line placed at p.
    static void collapse(LineRenderer& line, int points, Vec3 p);
};

}  // namespace snap
