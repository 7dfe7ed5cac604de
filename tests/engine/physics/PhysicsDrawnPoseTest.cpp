// What is drawn of a body between physics steps: smooth at any frame rate, snapping on moves
// made by code, standing still while the world is paused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/PhysicsFixture.h"

namespace snap::test {
namespace {

class PhysicsDrawnPose : public PhysicsTest {
  protected:
    // Drawn and physics positions of `o` after each of `frames` frames of 1/fps s.
    struct Track {
        std::vector<Vec3> drawn, physics;
    };
    Track run(GameObject* o, int fps, int frames) {
        Track t;
        for (int i = 0; i < frames; ++i) {
            engine.frame(1.0f / static_cast<float>(fps));
            t.drawn.push_back(o->transform().drawnPosition());
            t.physics.push_back(o->transform().position());
        }
        return t;
    }
    static std::vector<float> drops(const std::vector<Vec3>& ys) {
        std::vector<float> d;
        for (size_t i = 1; i < ys.size(); ++i) d.push_back(ys[i - 1].y - ys[i].y);
        return d;
    }
};

TEST_F(PhysicsDrawnPose, FallingBodyIsDrawnMovingEveryFrameWhileItsPhysicsPoseMovesInSteps) {
    for (int fps : {60, 90, 120}) {
        SCOPED_TRACE(fps);
        engine.resetScene();
        GameObject* ball = sphere({0, 100, 0}, 0.5f);
        GameObject* face = scene().createObject("Face", &ball->transform());
        face->transform().setLocalPosition({0, 1, 0});
        run(ball, fps, fps / 2);  // under way
        Track t = run(ball, fps, fps / 2);
        std::vector<float> seen = drops(t.physics), drawn = drops(t.drawn);
        // The physics pose stands still on frames without a step (or jumps two steps at once).
        EXPECT_NE(std::count(seen.begin(), seen.end(), 0.0f), 0);
        for (size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_GT(drawn[i], 0) << "frame " << i << " drew no motion";
            if (i > 0) {
                EXPECT_NEAR(drawn[i] / drawn[i - 1], 1.0f, 0.1f) << "frame " << i << " jerked";
            }
        }
        // Drawn one step behind the physics pose at most, and what hangs under it goes along.
        for (size_t i = 0; i < t.drawn.size(); ++i)
            EXPECT_LE(t.drawn[i].y - t.physics[i].y, drawn.back() * fps * kStep * 1.2f);
        EXPECT_NEAR(face->transform().drawnPosition().y - t.drawn.back().y, 1, 1e-4f);
    }
}

TEST_F(PhysicsDrawnPose, BodyPlacedByCodeIsDrawnAtItsNewPlaceNotSlidThere) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> place;  // from x = 0 to x = 5
    };
    const Vec3 to{5, 50, 0};
    std::vector<Case> cases = {
        {"rigid body", [&](GameObject& o) { body(&o).setPosition(to); }},
        {"transform", [&](GameObject& o) { o.transform().setPosition(to); }},
        // A pooled bill: parked kinematic, placed, turned dynamic.
        {"released from kinematic",
         [&](GameObject& o) {
             body(&o).setIsKinematic(true);
             o.transform().setPosition(to);
             body(&o).setIsKinematic(false);
         }},
        {"inactive and back",
         [&](GameObject& o) {
             o.setActive(false);
             o.transform().setPosition(to);
             o.setActive(true);
         }},
    };
    for (const Case& c : cases)
        for (int phase = 0; phase < 6; ++phase) {  // every place of a 120 Hz frame in a step
            SCOPED_TRACE(std::string(c.name) + ", phase " + std::to_string(phase));
            engine.resetScene();
            GameObject* ball = sphere({0, 50, 0}, 0.5f);
            body(ball).setVelocity({-3, 0, 0});
            run(ball, 120, 12 + phase);
            c.place(*ball);
            // Sliding, the first frames would show it half way across.
            for (const Vec3& p : run(ball, 120, 4).drawn) EXPECT_NEAR(p.x, to.x, 0.15f);
        }
}

TEST_F(PhysicsDrawnPose, PausedWorldIsDrawnStandingStill) {
    GameObject* ball = sphere({0, 50, 0}, 0.5f);
    run(ball, 120, 30);
    physics.setPaused(true);
    run(ball, 120, 2);  // one step in
    Vec3 held = ball->transform().drawnPosition();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(run(ball, 120, 1).drawn[0], held) << "frame " << i;
}

}  // namespace
}  // namespace snap::test
