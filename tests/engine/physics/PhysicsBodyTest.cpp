// Rigid bodies against independent answers: free fall, impulses, explosions, kinematic
// switching, teleports, continuous detection, sleep, compounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/PhysicsFixture.h"

using namespace snap;
using namespace snap::test;

namespace {

constexpr float kG = 9.81f;

using PhysicsBodies = PhysicsTest;

// With constant acceleration the velocity is exact whatever the integration order, while the
// position is not: after fifty steps of 0.02 s the parabola gives 95.095 and the stepped body is
// about 0.098 lower, just within the tolerance.
TEST_F(PhysicsBodies, FreeFallMatchesTheAnalyticPosition) {
    GameObject* ball = sphere({0, 100, 0}, 0.5f);
    steps(50);  // one second
    float t = 50 * kStep;
    // Stepping integrates velocity first, so the position leads the parabola by g*dt*t/2 at most.
    EXPECT_NEAR(ball->transform().position().y, 100 - 0.5f * kG * t * t, 0.5f * kG * kStep * t + 1e-3f);
    EXPECT_NEAR(body(ball).velocity().y, -kG * t, 1e-3f);
}

// expectedSpeed encodes how a mode treats mass and time: Impulse divides by mass, VelocityChange
// uses neither, Force multiplies by the step and divides by mass, Acceleration multiplies by the
// step. 10 as a Force on 2 kg gives 0.1 m/s, as an Acceleration 0.2.
struct ForceCase {
    ForceMode mode;
    float mass;
    float amount;
    float expectedSpeed;  // after one step
};

class PhysicsForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, ChangeVelocityByTheirDefinition) {
    zeroGravity();
    const ForceCase& c = GetParam();
    GameObject* b = sphere({0, 0, 0}, 0.5f, c.mass);
    body(b).addForce({c.amount, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(body(b).velocity().x, c.expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsForceModes,
                         ::testing::Values(ForceCase{ForceMode::Impulse, 0.5f, 3, 3 / 0.5f},
                                           ForceCase{ForceMode::Impulse, 4, 3, 3 / 4.0f},
                                           ForceCase{ForceMode::VelocityChange, 4, 3, 3},
                                           ForceCase{ForceMode::Force, 2, 10, 10 * kStep / 2},
                                           ForceCase{ForceMode::Acceleration, 2, 10, 10 * kStep}));

// Falloff is linear in the distance to the body's centre: 1 m and 3 m out of 5 leave 8 and 4 of
// the 10. Measuring to the near surface of the 0.2 m ball would give 8.4 and fail.
TEST_F(PhysicsBodies, ExplosionPushesLessWithDistanceAndNotAtAllPastTheRadius) {
    zeroGravity();
    GameObject* near = sphere({1, 0, 0}, 0.2f, 1, "Near");
    GameObject* mid = sphere({0, 0, 3}, 0.2f, 1, "Mid");
    GameObject* far = sphere({-6, 0, 0}, 0.2f, 1, "Far");
    for (GameObject* o : {near, mid, far})
        body(o).addExplosionForce(10, Vec3::zero(), 5, 0, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(body(near).velocity().length(), 10 * (1 - 1 / 5.0f), 1e-3f);
    EXPECT_NEAR(body(mid).velocity().length(), 10 * (1 - 3 / 5.0f), 1e-3f);
    EXPECT_GT(body(near).velocity().x, 0);  // away from the centre
    EXPECT_EQ(body(far).velocity(), Vec3::zero());
}

// Ball and blast share a height, so the modifier is the sole source of y speed; the x check shows
// that the outward push remains.
TEST_F(PhysicsBodies, ExplosionUpwardModifierLiftsWhatItPushes) {
    zeroGravity();
    GameObject* b = sphere({2, 0, 0}, 0.2f);
    body(b).addExplosionForce(10, Vec3::zero(), 5, 1, ForceMode::Impulse);
    steps(1);
    EXPECT_GT(body(b).velocity().y, 0.1f);
    EXPECT_GT(body(b).velocity().x, 0.1f);
}

TEST_F(PhysicsBodies, KinematicSwitchKeepsTheBodyAndItsJoint) {
    GameObject* b = sphere({0, 10, 0}, 0.5f);
    GameObject* tail = sphere({0, 9, 0}, 0.2f, 1, "Tail");
    tail->addComponent<FixedJoint>()->setConnectedBody(&body(b));
    // Kept to prove that switching does not replace the component the tail's joint is tied to.
    Rigidbody* rb = &body(b);
    steps(10);
    rb->setIsKinematic(true);
    Vec3 held = b->transform().position();
    steps(20);
    EXPECT_EQ(b->getComponent<Rigidbody>(), rb);
    EXPECT_NEAR(distance(b->transform().position(), held), 0, 1e-5f);
    EXPECT_NEAR(distance(tail->transform().position(), held - Vec3{0, 1, 0}), 0, 0.05f);
    rb->setIsKinematic(false);
    steps(20);
    EXPECT_LT(b->transform().position().y, held.y - 0.5f);  // falls again, tail still hanging on
    EXPECT_NEAR(distance(tail->transform().position(), b->transform().position()), 1, 0.05f);
}

TEST_F(PhysicsBodies, MovingKinematicPushesDynamicBodies) {
    floor();
    GameObject* pusher = box({-2, 0.5f, 0}, {1, 1, 1});
    body(pusher).setIsKinematic(true);
    GameObject* crate = box({0, 0.5f, 0}, {1, 1, 1}, 1, "Crate");
    steps(5);
    // The pusher covers 2.5 m, the first 1 m of it closing the gap. Its front face ends at x = 1,
    // so a crate kept ahead of it has its centre near 1.5.
    for (int i = 0; i < 50; ++i) {
        pusher->transform().translate({0.05f, 0, 0});
        steps(1);
    }
    EXPECT_GT(crate->transform().position().x, 0.8f);
}

// A heavy body flung into a light one with a speed limit: the light one never moves faster than
// the limit, not even in the step of the hit, while a body without a limit takes the full blow.
TEST_F(PhysicsBodies, ASpeedLimitHoldsEvenInTheStepOfAHit) {
    zeroGravity();
    GameObject* limited = sphere({0, 0, 0}, 0.3f, 1, "Limited");
    GameObject* free = sphere({0, 0, 10}, 0.3f, 1, "Free");
    body(limited).setMaxLinearVelocity(6);
    for (auto [target, name] : {std::pair{limited, "A"}, std::pair{free, "B"}}) {
        Vec3 at = target->transform().position() + Vec3{-2, 0, 0};
        GameObject* ram = sphere(at, 0.5f, 50, name);
        body(ram).setVelocity({25, 0, 0});
    }
    for (int i = 0; i < 10; ++i) {
        steps(1);
        EXPECT_LE(body(limited).velocity().length(), 6 + 1e-3f) << "step " << i;
    }
    // Ten steps at the limit, and the few centimetres the contact pushes it out of the ram.
    EXPECT_LE(distance(limited->transform().position(), Vec3::zero()), 6 * 10 * kStep + 0.15f);
    EXPECT_GT(body(limited).velocity().length(), 5);
    EXPECT_GT(body(free).velocity().length(), 15);
}

TEST_F(PhysicsBodies, SettingADynamicBodysPositionTeleportsIt) {
    zeroGravity();
    GameObject* b = sphere({0, 0, 0}, 0.5f);
    body(b).setVelocity({1, 0, 0});
    steps(1);
    // x goes back to 0 here, so the kStep checked below is one step of travel at the old 1 m/s.
    // Deriving velocity from the jump would give 2,500 m/s upward.
    b->transform().setPosition({0, 50, 0});
    steps(1);
    EXPECT_NEAR(b->transform().position().y, 50, 1e-4f);
    EXPECT_NEAR(b->transform().position().x, kStep, 1e-4f);  // velocity kept through the teleport
}

// A 5 cm ball at 200 m/s crosses 4 m per step: a discrete test would miss a 10 cm wall.
TEST_F(PhysicsBodies, ContinuousDetectionStopsFastBallsAndKeepsLayerMasks) {
    zeroGravity();
    physics.setLayerCollision(9, 10, false);
    GameObject* wall = box({0, 0, 10}, {4, 4, 0.1f}, 0, "Wall");
    GameObject* ghostWall = box({3, 0, 10}, {0.5f, 0.5f, 0.1f}, 0, "GhostWall");
    ghostWall->setLayer(10);
    // From z = 0 an unhindered ball stands at 4, 8 and 12 after successive steps, so no discrete
    // position touches the wall at 9.95 to 10.05.
    auto shoot = [&](Vec3 from, CollisionDetection mode) {
        GameObject* ball = sphere(from, 0.05f, 0.01f, "Bullet");
        ball->setLayer(9);
        body(ball).setCollisionDetection(mode);
        body(ball).setVelocity({0, 0, 200});
        steps(10);
        return ball->transform().position().z;
    };
    EXPECT_GT(shoot({-1, 0, 0}, CollisionDetection::Discrete), 11);  // tunnels: the test means something
    EXPECT_LT(shoot({1, 0, 0}, CollisionDetection::Continuous), 10);
    EXPECT_GT(shoot({3, 0, 0}, CollisionDetection::Continuous), 11);  // its layer ignores the wall's
    (void)wall;
}

// A ragdoll part yanked into the course, Continuous or not, must stay on top of the slab however fast it
// comes, and a spring still pulling it down after the blow must not squeeze it through.
TEST_F(PhysicsBodies, FastPartsDrivenAtTheFloorStayAboveIt) {
    struct Case {
        float speed, slab;
        bool pulledDown;
    };
    // The slab's top is at y = 0. At 60 m/s the part moves 1.2 m a step, from 1.5 to 0.3 and then
    // to -0.9, right past a 0.3 m slab if nothing stops it.
    for (Case c : {Case{30, 1, false}, Case{60, 1, false}, Case{120, 1, false}, Case{60, 0.3f, false},
                   Case{60, 0.3f, true}, Case{120, 1, true}}) {
        SCOPED_TRACE(testing::Message()
                     << c.speed << " m/s onto " << c.slab << " m" << (c.pulledDown ? ", pulled" : ""));
        GameObject* slab = box({0, -c.slab / 2, 0}, {5, c.slab, 5}, 0, "Floor");
        GameObject* part = box({0, 1.5f, 0}, {0.16f, 0.1f, 0.1f}, 0.15f, "Shin");
        body(part).setSelfCollision(false);
        body(part).setVelocity({0.5f, -c.speed, 0.3f});
        if (c.pulledDown) {
            // The anchor is a world point 3 m under the surface. At rest on the slab the part is
            // pulled with about 600 N, some 400 times its weight.
            auto* rope = part->addComponent<SpringJoint>();
            rope->setAutoConfigureConnectedAnchor(false);
            rope->setConnectedAnchor({0, -3, 0});
            rope->setSpring(200);
            rope->setMaxDistance(0.01f);
        }
        // Tracked every step, because the final height alone would miss a part that sank in and
        // was pushed back out.
        float lowest = 10;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            lowest = std::min(lowest, part->transform().position().y);
        }
        EXPECT_GT(lowest, 0.0f);
        EXPECT_GT(part->transform().position().y, 0.03f);
        scene().destroy(part);
        scene().destroy(slab);
        steps(1);
    }
}

TEST_F(PhysicsBodies, RestingBodiesFallAsleepAndWakeOnForce) {
    floor();
    GameObject* crate = box({0, 0.5f, 0}, {1, 1, 1});
    steps(150);  // 3 s
    EXPECT_TRUE(body(crate).isSleeping());
    body(crate).addForce({0, 0, 5}, ForceMode::Impulse);
    // The wake must show immediately, before the next step runs.
    EXPECT_FALSE(body(crate).isSleeping());
    steps(5);
    EXPECT_GT(crate->transform().position().z, 0.05f);
}

// A scene torn down wakes what it leaves behind only where it stood: a crate kept across the
// load wakes when its floor goes, one resting on a floor that stays sleeps on.
TEST_F(PhysicsBodies, TearingASceneDownWakesTheBodiesThatOutliveItWhereItStood) {
    GameObject* keptFloor = box({100, -0.5f, 0}, {4, 1, 4}, 0, "KeptFloor");
    GameObject* onKept = box({100, 0.5f, 0}, {1, 1, 1}, 1, "OnKept");
    floor(0, "GoingFloor");
    GameObject* onGoing = box({0, 0.5f, 0}, {1, 1, 1}, 1, "OnGoing");
    for (GameObject* kept : {keptFloor, onKept, onGoing}) engine.dontDestroyOnLoad(*kept);
    steps(150);
    ASSERT_TRUE(body(onKept).isSleeping());
    ASSERT_TRUE(body(onGoing).isSleeping());
    physics.sceneUnloading(engine, scene());
    scene().clear();
    EXPECT_TRUE(body(onGoing).isSleeping()) << "nothing is woken while the scene goes";
    physics.sceneUnloaded(engine);
    EXPECT_FALSE(body(onGoing).isSleeping());
    EXPECT_TRUE(body(onKept).isSleeping());
    steps(10);
    EXPECT_LT(onGoing->transform().position().y, 0.3f) << "falls with its floor gone";
}

// A rope's anchor is a body without colliders: it never reaches the narrow phase, however many
// colliders it sits among.
TEST_F(PhysicsBodies, ABodyWithoutCollidersMakesNoPairs) {
    floor();
    box({0, 0.5f, 0}, {1, 1, 1}, 0, "Crate");
    // The anchor sits at the crate's centre with gravity off, so it stays overlapped. A count of
    // zero also covers the crate standing on the floor, two static colliders.
    GameObject* anchor = scene().createObject("Anchor");
    anchor->transform().setPosition({0, 0.5f, 0});
    anchor->addComponent<Rigidbody>()->setUseGravity(false);
    steps(2);
    EXPECT_EQ(physics.stats().broadphasePairs, 0);
    sphere({0, 1.2f, 0}, 0.2f);  // one that does touch the crate
    steps(2);
    EXPECT_EQ(physics.stats().broadphasePairs, 1);
}

// Nothing is stepped: centre of mass, attachment and counts have to be current as soon as the
// children are added. Weighted by volume the shares are 8 to 1, so the centre is at -7/9, about
// -0.778.
TEST_F(PhysicsBodies, ChildCollidersMakeOneCompoundBodyWeightedByVolume) {
    zeroGravity();
    GameObject* root = scene().createObject("Dumbbell");
    root->addComponent<Rigidbody>();
    GameObject* big = scene().createObject("Big", &root->transform());
    big->transform().setLocalPosition({-1, 0, 0});
    big->addComponent<BoxCollider>()->setSize({2, 2, 2});  // volume 8
    GameObject* small = scene().createObject("Small", &root->transform());
    small->transform().setLocalPosition({1, 0, 0});
    small->addComponent<BoxCollider>()->setSize({1, 1, 1});  // volume 1
    Rigidbody& rb = body(root);
    EXPECT_NEAR(rb.worldCenterOfMass().x, (-8.0f + 1.0f) / 9.0f, 1e-4f);
    EXPECT_EQ(big->getComponent<Collider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(physics.stats().bodies, 1);
    EXPECT_EQ(physics.stats().staticColliders, 0);
}

TEST_F(PhysicsBodies, ColliderWithoutBodyIsStaticAndFollowsItsTransform) {
    GameObject* ledge = box({0, 0, 0}, {2, 0.2f, 2}, 0, "Ledge");
    steps(1);
    ledge->transform().setPosition({10, 3, 0});
    steps(1);
    // The ray at x = 10 misses the ledge's old place, which ended at x = 1. The new top is 3 + 0.2
    // / 2 = 3.1.
    auto hit = physics.raycast({10, 10, 0}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.1f, 1e-3f);
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsBodies, MeshCollidersCatchBodiesAsTrianglesAndAsHulls) {
    GameObject* ground = scene().createObject("Ground");
    // Two triangles share the diagonal x = z, both wound so that the cross product of their edges
    // points up at the rock. The ray at (2, 2) further down lands on that seam, so a gap between
    // them would show.
    ground->addComponent<MeshCollider>()->setMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                  {0, 2, 1, 0, 3, 2});
    GameObject* rock = scene().createObject("Rock");
    rock->transform().setPosition({0, 2, 0});
    rock->addComponent<Rigidbody>();
    auto* hull = rock->addComponent<MeshCollider>();
    hull->setConvex(true);
    // The hull is given by points alone. Its base is 0.5 below the origin, so it lies flat at y =
    // 0.5.
    hull->setMesh({{-0.5f, -0.5f, -0.5f},
                   {0.5f, -0.5f, -0.5f},
                   {0.5f, -0.5f, 0.5f},
                   {-0.5f, -0.5f, 0.5f},
                   {0, 0.5f, 0}},
                  {});
    steps(100);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);  // a pyramid resting on its base
    auto hit = physics.raycast({2, 5, 2}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground->getComponent<Collider>());
}

TEST_F(PhysicsBodies, ADisabledColliderLetsWhatRestsOnItFall) {
    GameObject* ground = floor();
    GameObject* crate = box({0, 0.5f, 0}, {1, 1, 1});
    steps(150);
    // Asleep first, or the test would not show that losing the support wakes the crate.
    ASSERT_TRUE(body(crate).isSleeping());
    ground->getComponent<Collider>()->setEnabled(false);
    steps(25);
    EXPECT_LT(crate->transform().position().y, -0.5f);
    // No step follows, so the query must see the collider again at once; x = z = 3 keeps the ray
    // off the fallen crate.
    ground->getComponent<Collider>()->setEnabled(true);
    EXPECT_TRUE(physics.raycast({3, 5, 3}, Vec3::down()));
}

TEST_F(PhysicsBodies, MovePositionCarriesKinematicBodiesAlongTheirPath) {
    zeroGravity();
    GameObject* lift = box({0, 0, 0}, {2, 0.2f, 2});
    body(lift).setIsKinematic(true);
    GameObject* rider = box({5, 0, 0}, {0.5f, 0.5f, 0.5f}, 1, "Rider");
    for (int i = 1; i <= 20; ++i) {
        // 0.2 m per 0.02 s step is 10 m/s. The faces meet when the lift's centre passes 3.75, in
        // step 19 of 20.
        body(lift).movePosition({0.2f * i, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(lift->transform().position().x, 4, 1e-4f);
    EXPECT_GT(body(rider).velocity().x, 5);  // struck by a lift moving at 10 m/s
    body(lift).movePosition({0, 50, 0});     // parked far away: a teleport, not a 2,500 m/s swing
    GameObject* bystander = box({0, 50, 2}, {1, 1, 1}, 1, "Bystander");
    steps(2);
    EXPECT_LT(body(bystander).velocity().length(), 1);
}

TEST_F(PhysicsBodies, ForceAtAPositionAlsoTurnsTheBody) {
    zeroGravity();
    GameObject* b = sphere({0, 0, 0}, 0.5f, 2);
    // The point is 1 m out, beyond the ball's surface, and serves purely as a lever arm; the
    // linear part stays 4 / 2 = 2 m/s.
    body(b).addForceAtPosition({0, 0, 4}, {1, 0, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_NEAR(body(b).velocity().z, 2, 1e-4f);
    // Torque r x J = (1, 0, 0) x (0, 0, 4) = (0, -4, 0) on a solid ball's inertia 0.4 m r^2 = 0.2.
    EXPECT_NEAR(body(b).angularVelocity().y, -4 / 0.2f, 0.05f);
}

}  // namespace
