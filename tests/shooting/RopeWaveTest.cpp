// The waving rope draw against hand-worked points: curve lookups, the reach that grows from the
// start anchor, and the wave across the rope.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "shooting/RopeWave.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

TEST(RopeWave, CurvesJoinTheirKeysAndHoldPastTheEnds) {
    RopeCurve c{{0, 0}, {0.5f, 1}, {1, -1}};
    struct Case {
        float t, value;
    };
    for (Case k : {Case{-1, 0}, Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{0.75f, 0}, Case{2, -1}})
        EXPECT_FLOAT_EQ(RopeWave::evaluate(c, k.t), k.value) << "t " << k.t;
    EXPECT_EQ(RopeWave::evaluate({}, 0.3f), 0);
}

class RopeWaveDraw : public snap::test::EngineTest {
  protected:
    LineRenderer* line = scene().createObject("Line")->addComponent<LineRenderer>();
    RopeCurve bump{{0, 0}, {0.5f, 1}, {1, 0}};
    RopeCurve reach{{0, 0}, {1, 1}};
};

TEST_F(RopeWaveDraw, TheLineReachesOutFromTheStartAndWavesAcrossTheRope) {
    Vec3 start{1, 0, 0}, end{1, 0, 4};  // cross(end, start) points along +y
    RopeWave::Shape shape{5, &bump, 0.5f, &reach, 1, 0.5f};
    RopeWave::drawWaves(*line, start, end, shape);
    ASSERT_EQ(line->positionCount(), 5);
    // Point 2 is the rope's middle, lifted by the wave 0.5, then drawn halfway out from the start.
    Vec3 middle = line->getPosition(2);
    EXPECT_NEAR(middle.z, 1.0f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.25f, 1e-5f);
    EXPECT_NEAR(middle.x, 1.0f, 1e-5f);
    shape.moveTime = 0;
    RopeWave::drawWaves(*line, start, end, shape);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR((line->getPosition(i) - start).length(), 0, 1e-5f);
}

TEST_F(RopeWaveDraw, AStraightLineHasTwoPoints) {
    RopeWave::collapse(*line, 40, Vec3::zero());
    RopeWave::drawStraight(*line, {0, 1, 0}, {0, 1, 5});
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->getPosition(1).z, 5, 1e-6f);
}

}  // namespace
