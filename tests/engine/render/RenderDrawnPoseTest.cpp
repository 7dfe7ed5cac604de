// Where things are drawn between physics steps, without a GL context: objects under a body
// that physics moved, and rope lines strung between such bodies.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "support/EngineFixture.h"

namespace snap::test {
namespace {

class RenderDrawnPose : public EngineTest {
  protected:
    // A body the last step took from `from` (turned by `fromTurn`) to where it is now.
    GameObject* stepped(Vec3 from, Quat fromTurn, Vec3 now, Quat turn) {
        GameObject* o = scene().createObject("Body");
        o->transform().setPositionAndRotation(now, turn);
        o->transform().setStepStart(from, fromTurn);
        o->transform().setStepEnd();
        return o;
    }
};

TEST_F(RenderDrawnPose, WhatHangsUnderABodyTurnsAndMovesWithItsDrawnPose) {
    GameObject* body = stepped({0, 0, 0}, Quat::identity(), {2, 0, 0}, Quat::euler(0, 90, 0));
    GameObject* arm = scene().createObject("Arm", &body->transform());
    arm->transform().setLocalPosition({0, 0, 1});
    struct Case {
        float fraction;
        Vec3 body;
        float degrees;
    };
    for (const Case& c : {Case{0, {0, 0, 0}, 0}, Case{0.5f, {1, 0, 0}, 45}, Case{1, {2, 0, 0}, 90}}) {
        SCOPED_TRACE(c.fraction);
        Vec3 expected = c.body + Quat::euler(0, c.degrees, 0) * Vec3{0, 0, 1};
        Vec3 drawn = arm->transform().drawnPosition(c.fraction);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(drawn[a], expected[a], 1e-4f) << "axis " << a;
    }
    // A bill popping in (a scale tween on the body) keeps moving as drawn.
    body->transform().setLocalScale(Vec3::one() * 0.5f);
    EXPECT_NEAR(body->transform().drawnPosition(0.5f).x, 1, 1e-4f);
    // Game code reads the physics pose all the while.
    EXPECT_NEAR(arm->transform().position().x, 2.5f, 1e-5f);
    // Moved by code since the step: drawn where it is.
    body->transform().setPosition({7, 0, 0});
    EXPECT_NEAR(arm->transform().drawnPosition(0.5f).x, 7.5f, 1e-4f);
}

TEST_F(RenderDrawnPose, RopeLineFollowsItsEndsByTheirShare) {
    GameObject* a = stepped({0, 0, 0}, Quat::identity(), {0, 2, 0}, Quat::identity());
    GameObject* b = scene().createObject("Wall");  // not moved by physics
    b->transform().setPosition({4, 0, 0});
    auto* line = scene().createObject("Rope")->addComponent<LineRenderer>();
    line->setPositions({{0, 2, 0}, {2, 1, 0}, {4, 0, 0}});
    EXPECT_EQ(line->drawnPositions(0.5f), line->positions);  // nothing to follow yet
    line->followEnds(a, b);
    std::vector<Vec3> drawn = line->drawnPositions(0.5f);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(drawn[0].y, 1, 1e-5f);
    EXPECT_NEAR(drawn[1].y, 0.5f, 1e-5f);
    EXPECT_NEAR(drawn[2].y, 0, 1e-5f);
    EXPECT_EQ(line->positions[0], (Vec3{0, 2, 0}));  // what game code set stays
    scene().destroy(a);
    frames(1);
    EXPECT_EQ(line->drawnPositions(0.5f), line->positions);
}

}  // namespace
}  // namespace snap::test
