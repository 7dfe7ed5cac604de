// The waving rope draw against hand-worked points: curve lookups, the reach that grows from the
// start anchor, and the wave across the rope.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Content.h"
#include "shooting/RopeWave.h"
#include "shooting/Tutorial_GrapplingRope.h"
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
    RopeWave shape;
    shape.percision = 5;
    shape.ropeAnimationCurve = bump;
    shape.waveSize = 0.5f;
    shape.ropeProgressionCurve = reach;
    shape.moveTime = 0.5f;
    shape.drawWaves(*line, start, end);
    ASSERT_EQ(line->positionCount(), 5);
    // Point 2 is the rope's middle, lifted by the wave 0.5, then drawn halfway out from the start.
    Vec3 middle = line->getPosition(2);
    EXPECT_NEAR(middle.z, 1.0f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.25f, 1e-5f);
    EXPECT_NEAR(middle.x, 1.0f, 1e-5f);
    shape.moveTime = 0;
    shape.drawWaves(*line, start, end);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR((line->getPosition(i) - start).length(), 0, 1e-5f);
}

TEST_F(RopeWaveDraw, AStraightLineHasTwoPoints) {
    RopeWave::collapse(*line, 40, Vec3::zero());
    RopeWave::drawStraight(*line, {0, 1, 0}, {0, 1, 5});
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->getPosition(1).z, 5, 1e-6f);
}

// The tutorial's drawer wired up by designer data with every key it has: started, it reaches out
// from its start and waves, flattens into a straight line between its ends, and stops hidden.
TEST_F(RopeWaveDraw, TheTutorialsDrawerRunsFromItsDesignerKeys) {
    auto tpl = engine.content().compileTemplate(Json::parse(R"({"root": {"name": "Drawer",
        "components": [{"type": "Tutorial_GrapplingRope", "m_lineRenderer": {"ref": "Line"}, "percision": 9,
          "straightenLineSpeed": 40, "ropeAnimationCurve": [[0, 0], [0.5, 1], [1, 0]], "StartWaveSize": 1,
          "ropeProgressionCurve": [[0, 0], [0.5, 1]], "ropeProgressionSpeed": 1, "_Start": {"ref": "A"},
          "_End": {"ref": "B"}, "isGrappling": false}],
        "children": [{"name": "Line", "components": [{"type": "LineRenderer"}]},
                     {"name": "A", "position": [1, 0, 0]}, {"name": "B", "position": [1, 0, 4]}]}})"),
                                                "templates/Drawer.json");
    auto* drawer = instantiate(*tpl, scene())->getComponent<Tutorial_GrapplingRope>();
    ASSERT_TRUE(drawer);
    LineRenderer& rope = *drawer->m_lineRenderer;
    EXPECT_FALSE(drawer->isGrappling);
    drawer->StartRope();
    frames(15);  // a quarter second: halfway out
    ASSERT_EQ(rope.positionCount(), 9);
    EXPECT_NEAR(rope.getPosition(8).z, 2, 0.2f);
    EXPECT_GT(rope.getPosition(4).y, 0.1f) << "waving";
    EXPECT_TRUE(drawer->isGrappling);
    frames(60);  // 2 a second flattens a wave of 1 in half a second
    ASSERT_EQ(rope.positionCount(), 2);
    EXPECT_NEAR(rope.getPosition(1).z, 4, 1e-5f);
    drawer->StopRope();
    EXPECT_FALSE(rope.visible());
    EXPECT_FALSE(drawer->isGrappling);
}

TEST_F(RopeWaveDraw, TheShootersRopeKeysStillLoad) {
    EXPECT_NO_THROW(engine.content().compileTemplate(Json::parse(R"({"root": {"name": "Shooter",
        "components": [{"type": "ShootWeb", "percision": 30, "straightenLineSpeed": 4, "StartWaveSize": 1.5,
          "RopeAnimArr": [[[0, 0], [1, 1]]], "ropeProgressionCurve": [[0, 0], [0.2, 1]],
          "ropeProgressionSpeed": 1.2}]}})"),
                                                     "scenes/Shooter.json"));
}

}  // namespace
