// Collision and trigger enter events: once per contact begin, with the pre-solve impact speed,
// to both sides, and to the body's object from child colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "support/PhysicsFixture.h"

using namespace snap;
using namespace snap::test;

namespace {

constexpr float kG = 9.81f;

using PhysicsEvents = PhysicsTest;

TEST_F(PhysicsEvents, CollisionEnterReportsTheImpactSpeedOncePerContact) {
    GameObject* ground = floor();
    GameObject* ball = sphere({0, 5.5f, 0}, 0.5f);  // its bottom falls 5 m
    auto* ballLog = ball->addComponent<ContactRecorder>();
    auto* groundLog = ground->addComponent<ContactRecorder>();
    steps(150);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    float impact = std::sqrt(2 * kG * 5);
    EXPECT_NEAR(ballLog->collisions[0].speed, impact, impact * 0.05f);
    EXPECT_EQ(ballLog->collisions[0].other, "Floor");
    EXPECT_EQ(groundLog->collisions[0].other, "Ball");
    EXPECT_GT(ballLog->collisions[0].relativeVelocity.y, 0);  // the floor comes up at the ball
    EXPECT_GE(ballLog->collisions[0].contacts, 1u);
    EXPECT_NEAR(ballLog->collisions[0].normal.y, 1, 1e-3f);  // pointing at the ball
    EXPECT_NEAR(groundLog->collisions[0].normal.y, -1, 1e-3f);
}

TEST_F(PhysicsEvents, BouncingReportsEachNewContact) {
    floor();
    GameObject* ball = sphere({0, 2.5f, 0}, 0.5f);
    // Both sides get full bounciness so that the rebound lasts. After a 2 m drop the hits come at
    // roughly 0.64 s and 1.92 s, within the 3 s simulated.
    ball->getComponent<Collider>()->setBounciness(1);
    scene().find("Floor")->getComponent<Collider>()->setBounciness(1);
    auto* log = ball->addComponent<ContactRecorder>();
    steps(150);
    ASSERT_GE(log->collisions.size(), 2u);
    EXPECT_GT(log->collisions[0].speed, log->collisions[1].speed * 0.5f);
}

TEST_F(PhysicsEvents, RelativeVelocityIsTheDifferenceOfTheTwoBodies) {
    zeroGravity();
    GameObject* a = sphere({0, 0, 0}, 0.5f, 1, "A");
    GameObject* b = sphere({3, 0, 0}, 0.5f, 1, "B");
    body(a).setVelocity({4, 0, 0});
    body(b).setVelocity({-2, 0, 0});
    auto* log = a->addComponent<ContactRecorder>();
    // A 2 m gap closing at 6 m/s takes about 17 steps. The reported value is other minus self: -2
    // - 4 = -6.
    steps(30);
    ASSERT_EQ(log->collisions.size(), 1u);
    EXPECT_NEAR(log->collisions[0].relativeVelocity.x, -6, 0.05f);  // B as seen from A
}

// The collider sits on the child and the body on the root. Each recorder must hold one entry, so
// the root is told once and the child is not bypassed.
TEST_F(PhysicsEvents, ChildCollidersReportToTheirBodysObjectToo) {
    floor();
    GameObject* root = scene().createObject("Crate");
    root->transform().setPosition({0, 2, 0});
    root->addComponent<Rigidbody>();
    auto* rootLog = root->addComponent<ContactRecorder>();
    GameObject* part = scene().createObject("Lid", &root->transform());
    part->addComponent<BoxCollider>();
    auto* partLog = part->addComponent<ContactRecorder>();
    steps(60);
    EXPECT_EQ(rootLog->collisions.size(), 1u);
    EXPECT_EQ(partLog->collisions.size(), 1u);
}

TEST_F(PhysicsEvents, TriggerReportsOnceAndAgainWhenReArmed) {
    floor();
    GameObject* zone = box({0, 1, 0}, {4, 2, 4}, 0, "Zone");
    auto* trigger = zone->getComponent<Collider>();
    trigger->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactRecorder>();
    GameObject* crate = box({0, 4, 0}, {1, 1, 1}, 1, "Crate");
    auto* crateLog = crate->addComponent<ContactRecorder>();
    steps(150);  // falls in, comes to rest inside, falls asleep
    EXPECT_EQ(zoneLog->triggers, std::vector<std::string>{"Crate"});
    EXPECT_EQ(crateLog->triggers, std::vector<std::string>{"Zone"});
    EXPECT_TRUE(crateLog->collisions.size() == 1u && crateLog->collisions[0].other == "Floor");
    EXPECT_TRUE(body(crate).isSleeping());
    // The crate is asleep inside and does not move, so the second entry can come just from the
    // trigger going away for a step and returning.
    trigger->setEnabled(false);
    steps(1);
    trigger->setEnabled(true);
    steps(2);
    EXPECT_EQ(zoneLog->triggers, (std::vector<std::string>{"Crate", "Crate"}));
}

// Neither object has a body. The zone encloses the wall from the first step, and this overlap
// still yields no event.
TEST_F(PhysicsEvents, StaticTriggersIgnoreStaticColliders) {
    box({0, 0, 0}, {2, 2, 2}, 0, "Wall");
    GameObject* zone = box({0, 0, 0}, {4, 4, 4}, 0, "Zone");
    zone->getComponent<Collider>()->setIsTrigger(true);
    auto* log = zone->addComponent<ContactRecorder>();
    steps(5);
    EXPECT_TRUE(log->triggers.empty());
}

TEST_F(PhysicsEvents, DestroyingAReceiverDuringItsEventIsSafe) {
    // Destroys its own object from inside the callback, while event delivery is still under way.
    struct SelfDestruct : Component {
        int calls = 0;
        void OnCollisionEnter(const Collision&) override {
            ++calls;
            scene().destroy(&gameObject());
        }
    };
    floor();
    GameObject* a = sphere({0, 1, 0}, 0.5f, 1, "A");
    // The centres are 0.9 apart and the radii add up to 1, so A and B overlap before reaching the
    // floor, and one contact has a self-destroying receiver on each side.
    GameObject* b = sphere({0, 1, 0.9f}, 0.5f, 1, "B");  // touches A and the floor at once
    a->addComponent<SelfDestruct>();
    b->addComponent<SelfDestruct>();
    steps(40);
    EXPECT_EQ(scene().find("A"), nullptr);
    EXPECT_EQ(scene().find("B"), nullptr);
}

}  // namespace

namespace {

// Parts of one ragdoll may pass through each other; another ragdoll's parts still hit them,
// also when both ragdolls sit under one level object, unless crowd collision is off.
TEST_F(PhysicsEvents, SelfCollisionOffIgnoresOnlyPartsOfTheSameRig) {
    struct Case {
        bool sameRig, selfCollision, crowdCollision, collides;
    };
    // The rows amount to collides = selfCollision || (!sameRig && crowdCollision). The crowd flag
    // counts only once self-collision is off, which the last row shows: crowd off, self-collision
    // on, still a hit.
    for (Case c :
         {Case{true, false, true, false}, Case{false, false, true, true}, Case{true, true, true, true},
          Case{false, false, false, false}, Case{false, true, false, true}}) {
        engine.resetScene();
        GameObject* level = scene().createObject("Level");
        GameObject* rigA = scene().createObject("RigA");
        GameObject* rigB = c.sameRig ? rigA : scene().createObject("RigB");
        // With sameRig both entries are one object, which is simply parented twice.
        for (GameObject* rig : {rigA, rigB}) rig->transform().setParent(&level->transform(), true);
        GameObject* resting = box({0, 0, 0}, {1, 1, 1}, 1, "Resting");
        GameObject* falling = box({0, 3, 0}, {1, 1, 1}, 1, "Falling");
        resting->transform().setParent(&rigA->transform(), true);
        falling->transform().setParent(&rigB->transform(), true);
        // There is no floor; a kinematic body stays put, whereas two dynamic ones would fall at
        // the same rate and keep their 2 m gap.
        body(resting).setIsKinematic(true);
        for (GameObject* o : {resting, falling}) {
            body(o).setSelfCollision(c.selfCollision);
            body(o).setCrowdCollision(c.crowdCollision);
        }
        auto* log = falling->addComponent<snap::test::ContactRecorder>();
        steps(60);
        EXPECT_EQ(!log->collisions.empty(), c.collides) << "same rig " << c.sameRig << ", self-collision "
                                                        << c.selfCollision << ", crowd " << c.crowdCollision;
    }
}

// A ragdoll's own volume on the object holding it reports other bodies, never its own parts.
TEST_F(PhysicsEvents, ARigsOwnVolumeIgnoresItsParts) {
    GameObject* rig = box({0, 1, 0}, {2, 2, 2}, 0, "Rig");
    rig->getComponent<Collider>()->setIsTrigger(true);
    auto* log = rig->addComponent<snap::test::ContactRecorder>();
    GameObject* part = box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, 1, "Part");
    part->transform().setParent(&rig->transform(), true);
    body(part).setSelfCollision(false);
    // Without gravity the part stays inside the volume until the visitor arrives, so its absence
    // from the log is due to the rig rule and not to its falling out.
    body(part).setUseGravity(false);
    box({0, 4, 0}, {0.5f, 0.5f, 0.5f}, 1, "Visitor");
    steps(60);
    EXPECT_EQ(log->triggers, std::vector<std::string>{"Visitor"});
}

}  // namespace

namespace {

// A paused world holds everything where it is and reports nothing; a new scene starts unpaused.
TEST_F(PhysicsEvents, APausedWorldStandsStillUntilTheSceneGoes) {
    floor();
    // Just 0.1 m above the floor: unpaused, it would land within the 50 steps and both the height
    // and the empty log would fail.
    GameObject* ball = sphere({0, 0.6f, 0}, 0.5f);
    auto* log = ball->addComponent<ContactRecorder>();
    physics.setPaused(true);
    steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.6f, 1e-6f);
    EXPECT_TRUE(log->collisions.empty());
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}).has_value()) << "queries still answer";
    engine.resetScene("Next");
    EXPECT_FALSE(physics.paused());
    // The first ball belongs to the scene that was reset, so the fall is checked on a new one: 0.2
    // s takes it from 5 to about 4.78.
    GameObject* next = sphere({0, 5, 0}, 0.5f);
    steps(10);
    EXPECT_LT(next->transform().position().y, 4.9f);
}

}  // namespace
