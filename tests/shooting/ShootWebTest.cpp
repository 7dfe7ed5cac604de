// The web shooter's shot states, pool, cancels and rope drawing, in the small world of
// ShooterWorld.h.
#include <gtest/gtest.h>

#include "shooting/ShooterWorld.h"

using namespace snap;
using snap::test::kSlots;
using snap::test::Shooter;

namespace {

// State lists _Shot, _IntSub and ShootActivReset in that order. The checks right after a tap run
// before any frame, so they show what the tap itself changed; those after settle() show what 40
// steps of flight and landing left behind.
TEST_F(Shooter, TwoTapsWalkTheStateTable) {
    GameObject* enemy = target("Enemy", "Energy", {-1, 1, 2});
    GameObject* wall = target("Wall", "Static", {1.5f, 1, 3}, 0);
    EXPECT_EQ(state(), (State{true, 0, false})) << "ready for a first end";
    tap(enemy);
    EXPECT_EQ(state(), (State{false, 1, true})) << "first ball in flight";
    tap(wall);
    EXPECT_EQ(state(), (State{false, 1, true})) << "a tap during a flight is only a loose ball";
    settle();
    EXPECT_EQ(state(), (State{true, 1, false})) << "waiting for the second end";
    tap(wall);
    EXPECT_EQ(state(), (State{false, 1, true})) << "second ball in flight";
    settle();
    EXPECT_EQ(state(), (State{true, 0, false})) << "ready again";
    // The slot counter moves on when a rope completes, not with each end: both ends went into slot
    // 0, and the counter now points at slot 1.
    EXPECT_EQ(web->_IntShootPool, 1);
    EXPECT_TRUE(slot(0)._LR->visible());
    // _RigidB2 goes with the first end and _RigidB1 with the second, so the enemy tapped first is
    // looked up in _RigidB2.
    EXPECT_EQ(slot(0)._RigidB2.get(), enemy->getComponent<Rigidbody>());
}

// The post has mass 0 and the tag "Dinamic". No frame passes between the tap and the checks, so
// the shooter is ready again at once, with no end counted and no joint made. A wall of mass 0
// tagged "Static" does take an end, as the tests around this one show.
TEST_F(Shooter, AStrikeWithoutABodyOnlyPlaysTheShot) {
    GameObject* post = target("Post", "Dinamic", {0, 1, 2}, 0);
    tap(post);
    EXPECT_EQ(state(), (State{true, 0, false}));
    EXPECT_EQ(fixedJoints(slot(0)._Spher[0]), 0u);
}

TEST_F(Shooter, ARopeToAWallFlingsTheEnemyIntoIt) {
    GameObject* enemy = target("Enemy", "Energy", {-1.2f, 1, 2});
    GameObject* wall = target("Wall", "Static", {1.5f, 1, 2.5f}, 0);
    // Taken before the first tap, because the nudge from the first end already moves the enemy.
    Vec3 start = enemy->transform().position();
    tap(enemy);
    settle();
    Vec3 afterFirst = enemy->getComponent<Rigidbody>()->velocity();
    EXPECT_GT(afterFirst.length(), 0.5f) << "the first end nudges an enemy part along the ray";
    // Clears the nudge, so that the speed measured below comes from the second end and its pull.
    enemy->getComponent<Rigidbody>()->setVelocity(Vec3::zero());
    tap(wall);
    steps(20);  // the ball lands and the pull follows 0.2 s later
    Vec3 v = enemy->getComponent<Rigidbody>()->velocity();
    // A unit vector from (-1.2, 1, 2) to (1.5, 1, 2.5): the offset (2.7, 0, 0.5) becomes about
    // (0.98, 0, 0.18). Its dot product with the velocity is the speed toward the wall, which has
    // to pass 4.5.
    Vec3 toWall = (wall->transform().position() - start).normalized();
    EXPECT_GT(dot(v, toWall), 9.0f * 0.5f) << "thrown toward the wall";
    SpringJoint* spring = slot(0)._Spring.get();
    ASSERT_TRUE(spring);
    EXPECT_EQ(&spring->gameObject(), slot(0)._Spher[0].get()) << "the spring rides on the enemy's anchor";
    EXPECT_FLOAT_EQ(spring->spring(), 25);
    steps(60);
    float gap = (enemy->transform().position() - wall->transform().position()).length();
    EXPECT_LT(gap, 1.2f) << "the enemy ends against the wall";
}

// The binding and pull table, one row per case: which anchor carries the spring and what the
// spring is left with after the pull.
TEST_F(Shooter, TheBindingTableChoosesTheSpringsAnchorAndStrength) {
    struct Case {
        const char* first;
        const char* second;
        // An index into the slot's _Spher: 0 is the anchor of the first end, 1 that of the second.
        int springAnchor;
        float spring;
    };
    // A wall and an enemy give 25 in either order, with the spring on the enemy's anchor: index 1
    // when the enemy comes second, 0 when it comes first. An enemy and a plain body give 35 with
    // the spring on the plain body's anchor.
    const Case cases[] = {
        {"Static", "Energy", 1, 25},  {"Static", "Static", 1, 35},  {"Energy", "Static", 0, 25},
        {"Dinamic", "Energy", 0, 35}, {"Energy", "Dinamic", 1, 35}, {"Dinamic", "Dinamic", 1, 18},
        {"Energy", "Energy", 0, 35},
    };
    float x = -2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        // Each target here has the default mass of 1, even those tagged "Static", so the rows
        // differ by tag and not by mass.
        GameObject* a = target("A", c.first, {x, 1, 3});
        GameObject* b = target("B", c.second, {x + 0.9f, 1, 4});
        // Read before roping, since completing the rope advances the counter. After the last slot
        // the counter rests at 3 until the next shot wraps it, hence the remainder: the seven
        // cases use slots 0, 1, 2, 0, 1, 2, 0.
        int s = web->_IntShootPool % kSlots;
        rope(a, b);
        SpringJoint* spring = slot(s)._Spring.get();
        ASSERT_TRUE(spring);
        EXPECT_EQ(&spring->gameObject(), slot(s)._Spher[static_cast<size_t>(c.springAnchor)].get());
        EXPECT_FLOAT_EQ(spring->spring(), c.spring);
        scene().destroy(a);
        scene().destroy(b);
        // Runs a frame after the destroy calls, before the next pair is placed 0.4 further along
        // x.
        steps(1);
        x += 0.4f;
    }
}

TEST_F(Shooter, TwoPlainBodiesAreThrownAtEachOther) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    rope(a, b);
    float va = a->getComponent<Rigidbody>()->velocity().x, vb = b->getComponent<Rigidbody>()->velocity().x;
    // The bodies start at x -1 and x 1, so being drawn together means a positive speed for a and a
    // negative one for b.
    EXPECT_GT(va, 0.5f);
    EXPECT_LT(vb, -0.5f);
    SpringJoint* spring = slot(0)._Spring.get();
    ASSERT_TRUE(spring);
    EXPECT_FLOAT_EQ(spring->damper(), 1);
    EXPECT_FLOAT_EQ(spring->maxDistance(), 0.01f);
}

TEST_F(Shooter, PartsOfOneEnemyRopedTogetherAreLeftAlone) {
    GameObject* enemy = scene().createObject("Enemy");
    GameObject* arm = target("Arm", "Energy", {-1.5f, 1, 3});
    GameObject* leg = target("Leg", "Energy", {1.5f, 1, 3});
    // The shared parent is what makes the two parts one enemy; both carry the same tag as two
    // separate enemies would, a pair that gets a spring of 35.
    arm->transform().setParent(&enemy->transform());
    leg->transform().setParent(&enemy->transform());
    tap(arm);
    settle();
    tap(leg);
    Rigidbody& body = *arm->getComponent<Rigidbody>();
    Vec3 before = body.velocity();
    // Steps one frame at a time instead of calling settle(), so that "before" ends as the velocity
    // one frame ahead of the change in _IntSub. The comparison below then covers that single frame
    // and leaves out the speed gathered earlier.
    while (web->_IntSub == 1) {  // the default spring draws the arm in until the rope completes
        before = body.velocity();
        steps(1);
    }
    EXPECT_LT((body.velocity() - before).length(), 1.0f) << "no impulse at completion";
    SpringJoint* spring = slot(0)._Spring.get();
    ASSERT_TRUE(spring);
    // The joint still exists, but with no strength and no damping it exerts no pull on the parts.
    EXPECT_FLOAT_EQ(spring->spring(), 0);
    EXPECT_FLOAT_EQ(spring->damper(), 0);
}

TEST_F(Shooter, TheOldestSlotIsReusedWithItsRopeReleased) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    // Three ropes fill slots 0 to 2 and leave the counter at 3, one past the last slot. The wrap
    // happens in the next tap, not at completion.
    for (int i = 0; i < kSlots; ++i) rope(a, b);
    EXPECT_EQ(web->_IntShootPool, kSlots);
    // A separate reference to the old spring, so its end can be checked whatever the slot's own
    // field holds after reuse.
    Ref<SpringJoint> oldSpring = slot(0)._Spring;
    tap(a);
    EXPECT_EQ(web->_IntShootPool, 0) << "wraps to slot 0";
    EXPECT_FALSE(slot(0)._LR->visible());
    // The line is hidden within the tap itself, while the joints and the spring are checked after
    // a frame has run.
    steps(1);
    EXPECT_FALSE(oldSpring) << "the old rope's spring is gone";
    EXPECT_EQ(fixedJoints(slot(0)._Spher[0]), 1u) << "anchor 0 holds only the new end";
    EXPECT_EQ(fixedJoints(slot(0)._Spher[1]), 0u) << "the old second end lets go too";
}

TEST_F(Shooter, AShotInstantiatesNothing) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    // Counted once the targets exist, over the whole scene tree, so a ball, line or anchor added
    // by a later shot would show.
    int before = objectCount();
    // Five ropes on three slots take slots 0 and 1 a second time, so reuse is covered as well as
    // first use.
    for (int i = 0; i < kSlots + 2; ++i) rope(a, b);
    web->Tap(emptySky());
    settle();
    EXPECT_EQ(objectCount(), before);
}

TEST_F(Shooter, LooseBallsAreUsedInTurn) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        // Notes the index before each tap, which is the ball that tap will throw. With four balls
        // the fifth tap comes back to 0.
        order.push_back(web->_SpherInt);
        web->Tap(emptySky());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0}));
    steps(3);
    Rigidbody* ball = web->_SpherRBPool[1].get();
    ASSERT_TRUE(ball);
    EXPECT_FALSE(ball->isKinematic());
    // The parking object stands at z -1000 and the muzzle at about z -4.7, so -100 clearly tells a
    // thrown ball from a parked one.
    EXPECT_GT(ball->position().z, -100) << "thrown from the muzzle";
}

TEST_F(Shooter, AKeyIsCollectedWithoutTouchingTheRope) {
    GameObject* enemy = target("Enemy", "Energy", {-1, 1, 2});
    GameObject* key = target("Key", "Key", {1, 1, 2});
    tap(enemy);
    settle();
    // The first end is waiting here, {true, 1, false}. Tapping an ordinary target now would launch
    // the second ball, so an unchanged state shows that the key was not taken as an end.
    State waiting = state();
    int slotBefore = web->_IntShootPool;
    int ball = web->_SpherInt;
    tap(key);
    EXPECT_EQ(state(), waiting);
    EXPECT_EQ(web->_IntShootPool, slotBefore);
    EXPECT_EQ(web->_SpherInt, (ball + 1) % 4) << "a loose ball is thrown";
    EXPECT_FALSE(key->getComponent<Collider>()->enabled());
    // The collider is already off when the tap returns, whereas the shrinking to nothing is given
    // 20 frames, 0.4 s.
    steps(20);
    EXPECT_NEAR(key->transform().localScale().x, 0, 1e-4f);
}

TEST_F(Shooter, AHeadCountsOnce) {
    GameObject* head = target("Head", "Energy", {0, 1.5f, 3});
    tap(head);
    EXPECT_EQ(head->name(), "NotHead");
    settle();
    // Drops the waiting first end, so the next tap on the head is a fresh first shot and not the
    // second end of a rope.
    web->Reset();
    int popUp = web->HeadpoolInt;
    tap(head);
    EXPECT_EQ(web->HeadpoolInt, popUp) << "no second headshot";
}

TEST_F(Shooter, ResetDuringAFlightDoesNothing) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    tap(a);
    // No frame has run since the tap, so the ball is still flying. The anchor's joint already
    // exists at this point and has to survive the call.
    web->Reset();
    EXPECT_EQ(state(), (State{false, 1, true}));
    EXPECT_EQ(fixedJoints(slot(0)._Spher[0]), 1u);
}

TEST_F(Shooter, ResetRemovesOnlyTheWaitingFirstEnd) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    rope(a, b);
    // Leaves slot 0 with a finished rope and slot 1 with a single waiting end, so Reset has both
    // to choose from.
    tap(a);
    settle();
    web->Reset();
    steps(1);
    EXPECT_EQ(web->_IntSub, 0);
    EXPECT_EQ(fixedJoints(slot(1)._Spher[0]), 0u);
    EXPECT_LT(slot(1)._Spher[0]->transform().position().z, -100) << "parked";
    EXPECT_TRUE(slot(0)._LR->visible()) << "the finished rope stays";
    EXPECT_TRUE(slot(0)._Spring);
}

TEST_F(Shooter, ResetRemovesTheLastCompleteRope) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    rope(a, b);
    rope(a, b);
    // With no end waiting, Reset takes back the newest finished rope: the counter goes from 2 to
    // 1, and slot 1 is free for the next shot.
    web->Reset();
    steps(1);
    EXPECT_EQ(web->_IntShootPool, 1);
    EXPECT_FALSE(slot(1)._LR->visible());
    EXPECT_FALSE(slot(1)._Spring);
    EXPECT_EQ(fixedJoints(slot(1)._Spher[0]) + fixedJoints(slot(1)._Spher[1]), 0u);
    EXPECT_TRUE(slot(0)._LR->visible());
}

TEST_F(Shooter, AHiddenLineDropsItsJointsOnTheNextFrame) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    rope(a, b);
    rope(a, b);  // slot 0 now holds a straight two-point line
    EXPECT_EQ(slot(0)._LR->positionCount(), 2);
    EXPECT_EQ(slot(1)._LR->positionCount(), web->percision) << "the newest rope waves";
    Ref<SpringJoint> spring = slot(0)._Spring;
    // Hides the line directly, without going through Reset. The shooter notices it in the next
    // frame and lets go of both anchors and the spring.
    slot(0)._LR->setVisible(false);
    steps(1);
    EXPECT_EQ(fixedJoints(slot(0)._Spher[0]) + fixedJoints(slot(0)._Spher[1]), 0u);
    EXPECT_FALSE(spring);
    EXPECT_TRUE(slot(1)._Spring) << "the other rope holds";
}

// When a stop clears, the ropes left holding only knocked-out enemies let go; a rope on a
// standing enemy and the one being made hold on.
TEST_F(Shooter, OnlyRopesOnKnockedOutEnemiesLetGoWhenAStopClears) {
    GameObject* downed = target("Downed", "Energy", {-1.2f, 1, 3});
    GameObject* standing = target("Standing", "Energy", {0, 1, 4});
    GameObject* crate = target("Crate", "Dinamic", {1.2f, 1, 3});
    for (GameObject* o : {downed, standing, crate}) body(o).setIsKinematic(true);  // they stay put
    rope(downed, crate);                                                           // slot 0
    rope(standing, downed);                                                        // slot 1
    // The change of tag from "Energy" to "Enemy" is what marks this enemy as knocked out. It comes
    // after the two ropes, which were made while both enemies still stood.
    downed->setTag("Enemy");
    tap(downed);
    settle();
    // Slot 2 joins the same pair as slot 0, the downed enemy and the crate, so its unfinished
    // state is what keeps it from being released.
    tap(crate);  // slot 2: its second ball still flies
    Ref<SpringJoint> spent = slot(0)._Spring;
    web->releaseKnockedOut();
    steps(1);
    EXPECT_FALSE(slot(0)._LR->visible());
    EXPECT_FALSE(spent);
    EXPECT_EQ(fixedJoints(slot(0)._Spher[0]) + fixedJoints(slot(0)._Spher[1]), 0u);
    EXPECT_TRUE(slot(1)._LR->visible()) << "a standing enemy is still roped";
    settle();
    EXPECT_TRUE(slot(2)._LR->visible()) << "the rope being made completes";
    EXPECT_TRUE(slot(2)._Spring);
}

TEST_F(Shooter, AFlatWaveIsAStraightLine) {
    GameObject* a = target("A", "Dinamic", {-1, 1, 3});
    GameObject* b = target("B", "Dinamic", {1, 1, 3});
    rope(a, b);
    // Flattens the wave by hand instead of waiting for it to die down; the next frame then draws
    // two points, the last of them on the second anchor.
    web->waveSize = 0;
    steps(1);
    ASSERT_EQ(slot(0)._LR->positionCount(), 2);
    EXPECT_NEAR((slot(0)._LR->getPosition(1) - slot(0)._Spher[1]->transform().position()).length(), 0, 1e-3f);
}

TEST_F(Shooter, OneTapOnAWallFindsTheEnemyNearIt) {
    GameObject* wall = target("Wall", "Static", {1.5f, 1, 3});
    wall->getComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* enemy = target("Enemy", "Energy", {-1, 1, 3});
    web->RayShoot(screenOf(wall));
    // Unlike a first Tap, which sets _IntSub to 1, the one-tap shot keeps it at 0 while the ball
    // flies. It reaches 1 if the search finds no second end.
    EXPECT_EQ(state(), (State{false, 0, true})) << "first ball in flight";
    settle();
    EXPECT_EQ(state(), (State{true, 0, false}));
    EXPECT_EQ(web->_IntShootPool, 1);
    ASSERT_TRUE(slot(0)._RigidB1);
    EXPECT_EQ(slot(0)._RigidB1->gameObject().name(), "Enemy") << "the second end found the enemy";
    ASSERT_TRUE(slot(0)._Spring);
    // A rope made by one tap has its own strength: the same wall and enemy joined by two taps get
    // 25.
    EXPECT_FLOAT_EQ(slot(0)._Spring->spring(), 30);
    steps(60);
    EXPECT_LT((enemy->transform().position() - wall->transform().position()).length(), 1.5f)
        << "pulled onto the wall";
}

TEST_F(Shooter, OneTapOnTheFinishSearchesStraightUp) {
    GameObject* finish = target("Finish", "Finish", {0, 1, 3});
    // Placed at the same x and z as the finish and 3 higher, so a search going straight up meets
    // it.
    GameObject* roof = box({0, 4, 3}, {3, 0.5f, 3}, 1, "Roof");
    roof->getComponent<Rigidbody>()->setIsKinematic(true);
    web->RayShoot(screenOf(finish));
    settle();
    EXPECT_EQ(slot(0)._RigidB1.get(), roof->getComponent<Rigidbody>());
}

// The search rises from an enemy's chest through its own head and finds the beam above.
TEST_F(Shooter, OneTapSearchPassesThroughTheStruckEnemysOwnParts) {
    GameObject* rig = scene().createObject("Enemy");
    GameObject* chest = target("Chest", "Energy", {0, 1, 3});
    chest->transform().setParent(&rig->transform(), true);
    // The head's centre at height 1.9 lies between the chest at 1 and the beam at 4, so the upward
    // search has to pass it. As a child of the chest it belongs to the struck enemy.
    GameObject* head = box({0, 1.9f, 3}, {0.6f, 0.6f, 1.4f}, 1, "Head");  // reaching out over the chest
    head->setTag("Energy");
    head->transform().setParent(&chest->transform(), true);
    GameObject* beam = box({0, 4, 3}, {3, 0.5f, 3}, 1, "Beam");
    beam->getComponent<Rigidbody>()->setIsKinematic(true);
    web->RayShoot(screenOf(chest));
    settle();
    ASSERT_TRUE(slot(0)._RigidB1);
    EXPECT_EQ(slot(0)._RigidB1->gameObject().name(), "Beam");
    // With the beam gone, the same shot has just the enemy's own head above it, which must not be
    // taken as the second end.
    scene().destroy(beam);
    steps(1);
    web->RayShoot(screenOf(chest));
    settle();
    EXPECT_EQ(state(), (State{true, 1, false})) << "nothing but the enemy itself above: a single end";
    // Still 1 from the first rope, because a single end does not advance the counter.
    EXPECT_EQ(web->_IntShootPool, 1);
}

TEST_F(Shooter, OneTapThatFindsNothingLeavesASingleEnd) {
    // Tagged "Finish", so the search goes straight up, and this scene has nothing above the crate.
    GameObject* crate = target("Crate", "Finish", {0, 1, 3});
    web->RayShoot(screenOf(crate));
    settle();
    EXPECT_EQ(state(), (State{true, 1, false}));
    EXPECT_EQ(web->_IntShootPool, 0) << "the slot is reused by the next shot";
    EXPECT_EQ(fixedJoints(slot(0)._Spher[0]), 1u);
}

}  // namespace
