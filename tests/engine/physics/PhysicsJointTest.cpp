// Joints against independent answers: Hooke's law for springs, drives that hold a pose under
// gravity and let go when weakened, break thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/PhysicsFixture.h"

using namespace snap;
using namespace snap::test;

namespace {

constexpr float kG = 9.81f;

using PhysicsJoints = PhysicsTest;

struct SpringCase {
    float spring;
    float distance;  // from the world anchor
    float minDistance;
    float maxDistance;
    float expectedPull;  // toward the anchor, newtons
};

class PhysicsSpringPull : public PhysicsTest, public ::testing::WithParamInterface<SpringCase> {};

// One step from rest: the pull is the momentum gained over the step.
TEST_P(PhysicsSpringPull, MatchesHookesLawOutsideItsRange) {
    zeroGravity();
    const SpringCase& c = GetParam();
    GameObject* b = sphere({c.distance, 0, 0}, 0.1f, 2);
    auto* s = b->addComponent<SpringJoint>();
    s->setAutoConfigureConnectedAnchor(false);
    s->setConnectedAnchor(Vec3::zero());
    s->setSpring(c.spring);
    s->setDamper(0);
    s->setMinDistance(c.minDistance);
    s->setMaxDistance(c.maxDistance);
    steps(1);
    float pull = -body(b).velocity().x * 2 / kStep;
    EXPECT_NEAR(pull, c.expectedPull, std::fabs(c.expectedPull) * 0.02f + 1e-4f);
    EXPECT_NEAR(s->currentForce().length(), std::fabs(c.expectedPull),
                std::fabs(c.expectedPull) * 0.02f + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSpringPull,
                         ::testing::Values(SpringCase{10, 3, 0, 1, 10 * (3 - 1)},     // stretched past max
                                           SpringCase{35, 2, 0, 0.01f, 35 * 1.99f},   // a rope's pull
                                           SpringCase{10, 1.5f, 1, 2, 0},             // inside the range
                                           SpringCase{20, 0.5f, 1, 2, -20 * 0.5f}));  // nearer than min

TEST_F(PhysicsJoints, HangingSpringSettlesAtMaxDistancePlusWeightOverStiffness) {
    GameObject* b = sphere({0, -1, 0}, 0.1f, 0.5f);
    auto* s = b->addComponent<SpringJoint>();
    s->setAutoConfigureConnectedAnchor(false);
    s->setConnectedAnchor(Vec3::zero());
    s->setSpring(20);
    s->setDamper(1);
    s->setMaxDistance(1);
    steps(400);
    EXPECT_NEAR(-b->transform().position().y, 1 + 0.5f * kG / 20, 0.01f);
}

TEST_F(PhysicsJoints, SpringMassScalesWeighHowEachEndMoves) {
    zeroGravity();
    GameObject* a = sphere({0, 0, 0}, 0.1f, 1, "A");
    GameObject* b = sphere({4, 0, 0}, 0.1f, 1, "B");
    auto* s = a->addComponent<SpringJoint>();
    s->setConnectedBody(&body(b));
    s->setAutoConfigureConnectedAnchor(false);
    s->setConnectedAnchor(Vec3::zero());
    s->setSpring(10);
    s->setDamper(0);
    s->setMassScale(2);
    steps(1);
    // A behaves as if twice as heavy: half B's speed.
    EXPECT_NEAR(body(a).velocity().x, -0.5f * body(b).velocity().x, 1e-4f);
    EXPECT_GT(body(a).velocity().x, 0);
}

// A 1 m pole standing on a ball joint at its foot, held upright by its drives.
class PhysicsPole : public PhysicsTest {
  protected:
    GameObject* pole = nullptr;
    ConfigurableJoint* joint = nullptr;
    void SetUp() override {
        pole = scene().createObject("Pole");
        pole->transform().setPosition({0, 0.5f, 0});
        pole->transform().setRotation(Quat::euler(0, 0, 5));  // a small lean to start from
        pole->addComponent<Rigidbody>()->setMass(1);
        auto* c = pole->addComponent<CapsuleCollider>();
        c->setRadius(0.05f);
        c->setHeight(1);
        joint = pole->addComponent<ConfigurableJoint>();
        joint->setAnchor({0, -0.5f, 0});
        joint->setLinearMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
    }
    void drive(float spring, float maximumForce) {
        joint->setAngularXDrive({spring, 0.1f * spring, maximumForce});
        joint->setAngularYZDrive({spring, 0.1f * spring, maximumForce});
    }
    float tilt() const { return angleBetween(pole->transform().rotation(), Quat::euler(0, 0, 5)); }
};

TEST_F(PhysicsPole, DriveHoldsThePoseAndGoesLimpAtASpringOf0_01) {
    drive(40, 40);  // gravity needs m g l/2 = 4.9 N m per radian: well within
    steps(100);
    EXPECT_LT(tilt(), 8);
    drive(0.01f, 0.01f);
    steps(100);
    EXPECT_GT(tilt(), 45);
}

TEST_F(PhysicsPole, DriveNeverExceedsItsMaximumForce) {
    drive(1000, 0.2f);  // stiff, but 0.2 N m cannot hold the 0.43 N m the pole weighs at its lean
    steps(150);
    EXPECT_GT(tilt(), 45);
}

TEST_F(PhysicsPole, DriveTurnsTowardItsTargetRotation) {
    drive(200, 200);
    joint->setTargetRotation(Quat::euler(0, 0, 20));
    steps(150);
    EXPECT_NEAR(angleBetween(pole->transform().rotation(), Quat::euler(0, 0, 25)), 0, 3);
}

TEST_F(PhysicsJoints, BreakForceZeroBreaksAtTheNextLoadedStep) {
    GameObject* b = box({0, 5, 0}, {0.5f, 0.5f, 0.5f});
    auto* j = b->addComponent<FixedJoint>();
    j->setBreakForce(0);
    Ref<Joint> ref = j;
    engine.frame(kStep);
    EXPECT_FALSE(ref);  // gone at the end of the frame it broke in
    steps(10);
    EXPECT_LT(b->transform().position().y, 4.9f);
}

TEST_F(PhysicsJoints, HeldJointsDoNotBreakBelowTheirThresholds) {
    GameObject* b = box({0, 5, 0}, {0.5f, 0.5f, 0.5f}, 2);
    auto* j = b->addComponent<FixedJoint>();
    j->setBreakForce(2 * kG * 1.5f);
    steps(50);
    EXPECT_FALSE(j->broken());
    EXPECT_NEAR(j->currentForce().length(), 2 * kG, 0.5f);
    EXPECT_NEAR(b->transform().position().y, 5, 0.01f);
}

TEST_F(PhysicsJoints, BreakTorqueBreaksALeverThatBreakForceWouldHold) {
    GameObject* arm = box({1, 5, 0}, {2, 0.1f, 0.1f});
    auto* j = arm->addComponent<FixedJoint>();
    j->setAnchor({-1, 0, 0});  // held at one end: the weight twists it by m g * 1 m
    j->setBreakTorque(kG * 0.5f);
    Ref<Joint> ref = j;
    steps(2);
    EXPECT_FALSE(ref);
}

TEST_F(PhysicsJoints, SpringBreaksWhenItsPullExceedsBreakForce) {
    zeroGravity();
    GameObject* b = sphere({5, 0, 0}, 0.1f);
    auto* s = b->addComponent<SpringJoint>();
    s->setAutoConfigureConnectedAnchor(false);
    s->setSpring(10);
    s->setBreakForce(30);  // pull is 10 * 5 = 50
    Ref<Joint> ref = s;
    steps(1);
    EXPECT_FALSE(ref);
}

TEST_F(PhysicsJoints, FixedJointCarriesItsConnectedBodyAndLetsGoWhenDestroyed) {
    zeroGravity();
    GameObject* a = box({0, 0, 0}, {1, 1, 1}, 1, "A");
    GameObject* b = box({2, 0, 0}, {1, 1, 1}, 1, "B");
    auto* j = a->addComponent<FixedJoint>();
    j->setConnectedBody(&body(b));
    body(a).setVelocity({2, 0, 0});  // along the line: the pair shares it, 1 m/s each
    steps(25);
    EXPECT_NEAR(b->transform().position().x - a->transform().position().x, 2, 0.02f);
    EXPECT_NEAR(b->transform().position().x, 2.5f, 0.05f);
    scene().destroy(j);
    steps(1);
    body(a).setVelocity(Vec3::zero());
    float before = b->transform().position().x;
    steps(10);
    EXPECT_NEAR(b->transform().position().x, before + 10 * kStep * 1, 0.02f);  // B coasts on alone
}

TEST_F(PhysicsJoints, ConnectedBodiesDoNotCollideUnlessAsked) {
    zeroGravity();
    GameObject* a = box({0, 0, 0}, {1, 1, 1}, 1, "A");
    GameObject* b = box({0.5f, 0, 0}, {1, 1, 1}, 1, "B");  // overlapping halfway
    auto* s = a->addComponent<SpringJoint>();
    s->setConnectedBody(&body(b));
    s->setSpring(0);
    steps(5);
    EXPECT_LT(body(a).velocity().length(), 1e-3f);  // no push-out between joined bodies
    s->setEnableCollision(true);
    steps(5);
    EXPECT_GT(distance(a->transform().position(), b->transform().position()), 0.6f);
}

TEST_F(PhysicsJoints, AutoConfiguredSpringPullsBackToWhereItStarted) {
    zeroGravity();
    GameObject* b = sphere({3, 2, 1}, 0.1f);
    auto* s = b->addComponent<SpringJoint>();
    s->setSpring(40);
    s->setDamper(2);
    steps(1);
    EXPECT_NEAR(distance(s->connectedAnchor(), Vec3{3, 2, 1}), 0, 1e-4f);  // the world point it started at
    body(b).setVelocity({5, 0, 0});
    steps(200);
    EXPECT_NEAR(distance(b->transform().position(), Vec3{3, 2, 1}), 0, 0.02f);
}

TEST_F(PhysicsPole, AngularLimitsHoldWithoutDrives) {
    joint->setAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
    joint->setAngularLimits(-10, 10, 10, 10);
    steps(100);
    EXPECT_LT(tilt(), 12);
    EXPECT_GT(tilt(), 5);  // it did lean into the limit
}

// Far from its ends a limit is left out of the solve; a fast swing must still find it in time.
TEST_F(PhysicsPole, AWideLimitStopsAFastSwing) {
    zeroGravity();
    joint->setAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
    joint->setAngularLimits(-40, 40, 40, 40);
    steps(5);
    body(pole).setAngularVelocity({0, 0, 60});  // 69 degrees a step
    float widest = 0;
    for (int i = 0; i < 25; ++i) {
        steps(1);
        widest = std::max(widest, tilt());
    }
    EXPECT_LT(widest, 42);
}

}  // namespace
