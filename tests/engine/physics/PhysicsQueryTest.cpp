// Ray casts, sphere casts and overlaps with layer masks and triggers; layer changes at run time.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/PhysicsFixture.h"

using namespace snap;
using namespace snap::test;

namespace {

using PhysicsQueries = PhysicsTest;

// Matches by collider pointer, so only the collider that getComponent returns for the object
// counts. A second collider on the same object would not be recognised.
bool holds(const std::vector<Collider*>& list, GameObject* o) {
    return std::find(list.begin(), list.end(), o->getComponent<Collider>()) != list.end();
}

TEST_F(PhysicsQueries, RaycastReportsTheFirstHit) {
    GameObject* crate = box({0, 0.5f, 0}, {1, 1, 1}, 2, "Crate");
    floor();
    // The direction has length 2 on purpose. The expected distance is still 9, from y = 10 down to
    // the crate's top at 0.5 + 0.5 = 1, so distance is in world units and not in multiples of the
    // direction vector.
    auto hit = physics.raycast({0, 10, 0}, {0, -2, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-3f);
    EXPECT_NEAR(hit->distance, 9, 1e-3f);
    EXPECT_EQ(hit->collider, crate->getComponent<Collider>());
    EXPECT_EQ(hit->rigidbody, &body(crate));
    EXPECT_EQ(hit->transform, &crate->transform());
    // The crate's top is 9 away, so a reach of 8.9 ends 0.1 above it.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, Vec3::down(), 8.9f));  // out of reach
}

// Two walls leave a 0.5 m slit; a 0.35 m sphere (0.7 m across) cannot pass it, a ray can.
TEST_F(PhysicsQueries, SphereCastThroughAGapNarrowerThanItsDiameterMissesWhereARayHits) {
    // Each wall is 2 wide and centred 1.25 off the axis, so its inner face lies at 1.25 - 1 =
    // 0.25. The near faces are at z = 5 - 0.1 = 4.9.
    box({-1.25f, 0, 5}, {2, 4, 0.2f}, 0, "WallLeft");
    box({1.25f, 0, 5}, {2, 4, 0.2f}, 0, "WallRight");
    GameObject* target = box({0, 0, 10}, {4, 4, 1}, 0, "Target");
    auto ray = physics.raycast({0, 0, 0}, Vec3::forward(), 22);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->collider, target->getComponent<Collider>());
    auto cast = physics.sphereCast({0, 0, 0}, 0.35f, Vec3::forward(), 22);
    ASSERT_TRUE(cast);
    EXPECT_NE(cast->collider, target->getComponent<Collider>());
    // The sphere catches the wall edges slightly before its centre reaches their near faces at z =
    // 4.9.
    EXPECT_LT(cast->distance, 5);
    auto thin = physics.sphereCast({0, 0, 0}, 0.2f, Vec3::forward(), 22);  // 0.4 m fits
    ASSERT_TRUE(thin);
    EXPECT_EQ(thin->collider, target->getComponent<Collider>());
    // A sphere cast measures how far the centre travels, not the way to the contact point. The
    // target's face is at 10 - 0.5 = 9.5, and the centre stops one radius short of it, at 9.3.
    EXPECT_NEAR(thin->distance, 9.5f - 0.2f, 0.02f);
}

TEST_F(PhysicsQueries, MasksAndTriggersFilterWhatCastsSee) {
    GameObject* near = box({0, 0, 3}, {2, 2, 0.2f}, 0, "Near");
    near->setLayer(8);
    GameObject* zone = box({0, 0, 5}, {2, 2, 0.2f}, 0, "Zone");
    zone->getComponent<Collider>()->setIsTrigger(true);
    GameObject* far = box({0, 0, 7}, {2, 2, 0.2f}, 0, "Far");
    // The three boxes stand in line on the ray, so the name returned shows which of them the mask
    // and the trigger setting let through first.
    auto hitName = [&](LayerMask mask, QueryTriggers t) {
        auto h = physics.raycast({0, 0, 0}, Vec3::forward(), 20, mask, t);
        return h ? h->collider->gameObject().name() : std::string("none");
    };
    EXPECT_EQ(hitName(LayerMask::all(), QueryTriggers::Ignore), "Near");
    // Near drops out by its layer and Zone by being a trigger, which leaves the farthest box. Both
    // filters must apply in the same cast.
    EXPECT_EQ(hitName(LayerMask::only(0), QueryTriggers::Ignore), "Far");
    EXPECT_EQ(hitName(LayerMask::only(0), QueryTriggers::Collide), "Zone");
    EXPECT_EQ(hitName(LayerMask::only(9), QueryTriggers::Collide), "none");
    (void)far;
}

TEST_F(PhysicsQueries, OverlapsTestExactShapesAfterBoundingBoxes) {
    GameObject* inside = sphere({0, 0, 0}, 0.5f, 0, "Inside");
    // Its bounding box reaches into the query box's corner, the sphere itself does not.
    GameObject* corner = sphere({1.8f, 1.8f, 1.8f}, 1, 0, "Corner");
    GameObject* zone = box({0, 0, -1.5f}, {1, 1, 1}, 0, "Zone");
    zone->getComponent<Collider>()->setIsTrigger(true);
    GameObject* body1 = box({0, 0, 1.5f}, {1, 1, 1}, 1, "Crate");
    // The box is given by half extents and spans -1 to 1. Zone ends at z = -1 and the crate begins
    // at z = 1, so shapes that only touch its faces count as overlapping. Corner's centre is 0.8 *
    // sqrt(3), about 1.39, from the nearest corner, more than its radius of 1. Triggers are
    // included by default.
    auto all = physics.overlapBox(Vec3::zero(), {1, 1, 1});
    EXPECT_TRUE(holds(all, inside) && holds(all, zone) && holds(all, body1));
    EXPECT_FALSE(holds(all, corner));
    auto solid = physics.overlapBox(Vec3::zero(), {1, 1, 1}, Quat::identity(), LayerMask::all(),
                                    QueryTriggers::Ignore);
    EXPECT_FALSE(holds(solid, zone));
    // This small sphere lies wholly inside the crate, which spans z = 1 to 2, so a shape is found
    // even when the query never crosses its surface.
    auto ball = physics.overlapSphere({0, 0, 1.5f}, 0.2f);
    EXPECT_EQ(ball.size(), 1u);
    EXPECT_TRUE(holds(ball, body1));
}

TEST_F(PhysicsQueries, CompoundOverlapsNameTheChildCollider) {
    GameObject* root = scene().createObject("Rig");
    // Only the root has a rigidbody. The two child colliders belong to it as one compound, yet
    // queries must still tell them apart.
    root->addComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* left = scene().createObject("Left", &root->transform());
    left->transform().setLocalPosition({-3, 0, 0});
    left->addComponent<SphereCollider>();
    GameObject* right = scene().createObject("Right", &root->transform());
    right->transform().setLocalPosition({3, 0, 0});
    right->addComponent<SphereCollider>();
    auto found = physics.overlapSphere({3, 0, 0}, 0.3f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], right->getComponent<Collider>());
    auto hit = physics.raycast({-3, 5, 0}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, left->getComponent<Collider>());
    // The collider is the child's, while the rigidbody is the one on the parent that owns the
    // compound.
    EXPECT_EQ(hit->rigidbody, &body(root));
}

TEST_F(PhysicsQueries, ALayerChangeTakesEffectAtOnce) {
    // Only the pair 8 and 9 is switched off. The floor stays on its first layer until later, so
    // the ball can come to rest on it before the pair matters.
    physics.setLayerCollision(8, 9, false);
    GameObject* ground = floor();
    GameObject* ball = sphere({0, 0.5f, 0}, 0.5f);
    ball->setLayer(8);
    steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // resting on the floor, asleep
    EXPECT_TRUE(body(ball).isSleeping());
    EXPECT_TRUE(physics.raycast({0, 10, 0}, Vec3::down(), 20, LayerMask::only(8)));
    // The ball is asleep here, so the change must also wake it. Otherwise it would hang in place
    // with nothing beneath it.
    ground->setLayer(9);
    // The mask leaves out the ball on layer 8, so a hit could come only from the floor still being
    // filed under its old layer. No step runs before this query.
    EXPECT_FALSE(physics.raycast({0, -10, 0}, Vec3::up(), 20, LayerMask::only(0)));  // queries: now
    steps(20);
    EXPECT_LT(ball->transform().position().y, 0);  // collisions: the floor no longer holds it
}

}  // namespace
