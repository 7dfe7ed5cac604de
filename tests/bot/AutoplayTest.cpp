#include <gtest/gtest.h>

#include <algorithm>

#include "bot/Aiming.h"
#include "bot/TargetChoice.h"
#include "engine/render/Camera.h"
#include "support/PhysicsFixture.h"

using namespace snap;
using namespace snap::test;

namespace {

// A camera behind the player at chest height looking down the course (+z), and enemies built
// from static parts so nothing moves between choosing and casting.
class AutoplayChoice : public PhysicsTest {
  protected:
    AimView view;
    AutoplaySettings settings;
    Vec3 player{0, 0, 0};

    void SetUp() override {
        GameObject* eye = scene().createObject("Camera");
        eye->transform().setPosition({0, 1.4f, -2});
        view.physics = &physics;
        view.camera = eye->addComponent<Camera>();
        view.screen = {1080, 1920};
        view.cast = {0.35f, 40, LayerMask::all()};
    }
    GameObject* surface(const std::string& name, Vec3 at, Vec3 size, const char* tag = "Static") {
        GameObject* o = box(at, size, 0, name);
        o->setTag(tag);
        return o;
    }
    Collider* collider(GameObject* o) { return o->getComponent<Collider>(); }
    EnemyView enemy(const std::string& name, Vec3 at, bool gunner = false, bool boss = false) {
        EnemyView v;
        v.root = scene().createObject(name);
        v.gunner = gunner;
        v.boss = boss;
        GameObject* head = sphere(at + Vec3{0, 2.2f, 0}, 0.2f, 0, "Head");
        GameObject* chest = box(at + Vec3{0, 1.4f, 0}, {0.5f, 0.5f, 0.3f}, 0, "Chest");
        GameObject* pelvis = box(at + Vec3{0, 0.6f, 0}, {0.5f, 0.4f, 0.3f}, 0, "Pelvis");
        for (GameObject* part : {head, chest, pelvis}) {
            part->setTag("Energy");
            part->transform().setParent(&v.root->transform(), true);
            v.parts.push_back(collider(part));
        }
        v.position = pelvis->transform().position();
        return v;
    }
    std::vector<AnchorView> anchors(const EnemyView& target, const std::vector<EnemyView>& all,
                                    std::function<int(const void*)> tries = {}) {
        steps(1);  // bounds are current after a step
        return anchorOrder(target, all, anchorSurfaces(scene()), player, settings, tries);
    }
};

TEST_F(AutoplayChoice, AWallBehindTheEnemyBeatsOneInFrontAndTheFloorIsNeverAnAnchor) {
    floor(0);
    GameObject* behind = surface("Behind", {0, 1, 11}, {4, 2, 0.3f});
    GameObject* front = surface("Front", {1.5f, 1, 5}, {1, 2, 0.3f});
    EnemyView e = enemy("Enemy", {0, 0, 8});
    std::vector<AnchorView> order = anchors(e, {e});
    ASSERT_EQ(order.size(), 2u) << "the floor stays out";
    EXPECT_EQ(order[0].colliders[0], collider(behind));
    EXPECT_EQ(order[1].colliders[0], collider(front));

    // A pair that keeps failing gives way to the next one.
    auto triedBehind = [&](const void* key) { return key == collider(behind) ? 3 : 0; };
    EXPECT_EQ(anchors(e, {e}, triedBehind)[0].colliders[0], collider(front));
}

TEST_F(AutoplayChoice, GunnersComeFirstTwoEnemiesAreRopedTogetherButTheBossOnlyIntoWalls) {
    EnemyView a = enemy("A", {0, 0, 6});
    EnemyView b = enemy("B", {1.5f, 0, 7});
    EnemyView gunner = enemy("Gunner", {-1, 0, 12}, true);
    std::vector<EnemyView> all{a, b, gunner};
    std::vector<const EnemyView*> order = targetOrder(all, player);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0]->root, gunner.root);
    EXPECT_EQ(order[1]->root, a.root);

    std::vector<AnchorView> forA = anchors(a, all);
    ASSERT_FALSE(forA.empty());
    EXPECT_EQ(forA[0].kind, AnchorView::Kind::Enemy);
    EXPECT_EQ(forA[0].colliders, b.parts);

    EnemyView boss = enemy("Boss", {0, 0, 9}, false, true);
    GameObject* wall = surface("Wall", {0, 1, 12}, {4, 2, 0.3f});
    std::vector<AnchorView> forBoss = anchors(boss, {a, b, boss});
    ASSERT_EQ(forBoss.size(), 1u);
    EXPECT_EQ(forBoss[0].colliders[0], collider(wall));
}

TEST_F(AutoplayChoice, AHostageAndWhateverHoldsOneAreNeverAimedAt) {
    GameObject* free = surface("Wall", {3, 1, 10}, {0.3f, 2, 4});
    GameObject* hostage = sphere({0, 1, 10}, 0.4f, 1, "Hostage");
    hostage->setTag("Hostage");
    // A post the hostage stands on, and a crate the hostage is tied to.
    GameObject* post = surface("Post", {0, 0.4f, 10.6f}, {0.6f, 0.8f, 0.3f});
    hostage->transform().setParent(&post->transform(), true);
    GameObject* crate = box({-1.5f, 0.5f, 10}, {1, 1, 1}, 1, "Crate");
    crate->setTag("Dinamic");
    hostage->addComponent<FixedJoint>()->setConnectedBody(&body(crate));
    steps(1);
    std::vector<Collider*> surfaces = anchorSurfaces(scene());
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0], collider(free));

    // Even the free wall is not tapped at a point beside the hostage.
    Vec3 besideHostage{2.85f, 1, 10};
    EXPECT_TRUE(aimAt(view, *collider(free), {besideHostage}));
    view.hostages = hostagePositions(scene());
    view.hostageClearance = 3;
    EXPECT_FALSE(aimAt(view, *collider(free), {besideHostage}));
}

TEST_F(AutoplayChoice, AnOccludedHeadIsRejectedByTheShootersCastAndTheChestIsAimedInstead) {
    EnemyView e = enemy("Enemy", {0, 0, 8});
    steps(1);
    std::optional<Aim> clear = firstAim(view, e.parts, {0, 1.4f, -2});
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->collider.get(), e.parts[0]) << "an open view takes the head";

    surface("Sign", {0, 2.2f, 5}, {1, 0.5f, 0.1f});
    steps(1);
    Collider& head = *e.parts[0];
    EXPECT_FALSE(aimAt(view, head, aimPoints(head, {0, 1.4f, -2})));
    std::optional<Aim> aim = firstAim(view, e.parts, {0, 1.4f, -2});
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->collider.get(), e.parts[1]);
    std::optional<RaycastHit> hit = castAt(view, aim->pixel);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, e.parts[1]) << "the chosen pixel strikes the chest first";
}

// Two taps: the head, then a wall behind. One tap (bonus levels): a barrel beside the enemy
// is shot once, then the wall behind it, then the enemy itself.
TEST_F(AutoplayChoice, APlanAimsTheTargetWithAnAnchorOrABarrelForOneTap) {
    floor(0);
    GameObject* wall = surface("Wall", {0, 1, 11}, {4, 2, 0.3f});
    GameObject* barrel = surface("Barrel", {1.2f, 0.5f, 8}, {0.6f, 1, 0.6f}, "Barrel");
    EnemyView e = enemy("Enemy", {0, 0, 8});
    steps(1);
    std::vector<Collider*> surfaces = anchorSurfaces(scene());
    std::optional<ShotPlan> two = choosePlan(view, {e}, surfaces, player, false, settings);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->first.collider.get(), e.parts[0]);
    ASSERT_FALSE(two->second.empty());
    EXPECT_TRUE(two->second[0] == collider(wall) || two->second[0] == collider(barrel));

    std::optional<ShotPlan> one = choosePlan(view, {e}, surfaces, player, true, settings);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->first.collider.get(), collider(barrel));
    EXPECT_TRUE(one->second.empty()) << "one tap finds its own second end";
    // Then a wall beside the enemy (the shooter ropes the nearest enemy part into it), and once
    // that has failed twice, the enemy itself.
    int wallTries = 0;
    auto tried = [&](const GameObject*, const void* key) {
        return key == collider(barrel) ? 1 : key == collider(wall) ? wallTries : 0;
    };
    std::optional<ShotPlan> next = choosePlan(view, {e}, surfaces, player, true, settings, tried);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first.collider.get(), collider(wall));
    wallTries = settings.oneTapWallTries;
    next = choosePlan(view, {e}, surfaces, player, true, settings, tried);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first.collider.get(), e.parts[0]);
}

// A held walk: what lies loose on the line just ahead is roped aside, to a wall beside the way.
// Standing enemies, bodies off the line or behind, the player's own figure and fixed props are
// no blockers; the wall across the way ahead is no place to drag a body to.
TEST_F(AutoplayChoice, AHeldWalkRopesTheNearestLooseBodyOnItsLineToAWallBesideTheWay) {
    floor(0);
    GameObject* farBody = box({0.3f, 0.2f, 1.8f}, {0.4f, 0.3f, 0.8f}, 4, "FarRemains");
    GameObject* nearBody = box({-0.2f, 0.2f, 0.9f}, {0.4f, 0.3f, 0.8f}, 4, "NearRemains");
    box({2, 0.2f, 1}, {0.4f, 0.3f, 0.8f}, 4, "Aside");
    box({0, 0.2f, -1}, {0.4f, 0.3f, 0.8f}, 4, "Behind");
    box({0, 0.2f, 4}, {0.4f, 0.3f, 0.8f}, 4, "FarAhead");
    surface("FixedCrate", {0, 0.3f, 1.2f}, {0.5f, 0.6f, 0.5f});
    box({0.2f, 0.5f, 1.4f}, {0.4f, 0.4f, 0.3f}, 4, "StandingPelvis")->setTag("Energy");
    GameObject* figure = scene().createObject("Player");
    box({0, 1, 0.1f}, {0.5f, 1.8f, 0.3f}, 60, "Figure")->transform().setParent(&figure->transform(), true);
    steps(1);
    std::vector<Collider*> ahead = bodiesAhead(scene(), player, figure, settings);
    EXPECT_EQ(ahead, (std::vector<Collider*>{collider(nearBody), collider(farBody)}));

    GameObject* right = surface("RightWall", {2.6f, 1, 2}, {0.3f, 2, 6});
    GameObject* left = surface("LeftWall", {-4, 1, 2}, {0.3f, 2, 6});
    surface("AcrossAhead", {0, 1, 6}, {4, 2, 0.3f});
    surface("BehindRight", {2.6f, 1, -5}, {0.3f, 2, 2});
    steps(1);
    std::vector<Collider*> walls =
        wallsBeside(anchorSurfaces(scene()), nearBody->transform().position(), player, settings);
    EXPECT_EQ(walls, (std::vector<Collider*>{collider(right), collider(left)}));
}

// The shooter's own flags say when the next tap counts. One tap leaves _IntSub at 1 after a
// shot whose search found nothing; that is still ready, not a first end waiting.
TEST(AutoplayShooter, ReadinessComesFromTheShotFlagsAndThePipeline) {
    struct Case {
        bool shot;
        int sub;
        bool busy, oneTap;
        ShooterState expected;
    } cases[] = {
        {true, 0, false, false, ShooterState::Ready},
        {true, 1, false, false, ShooterState::WaitingForSecond},
        {false, 1, true, false, ShooterState::Busy},
        {true, 1, true, false, ShooterState::Busy},
        {true, 1, false, true, ShooterState::Ready},
        {false, 0, true, true, ShooterState::Busy},
        // A one-tap shot at a barrel blows it up and reloads, leaving the reset flag raised.
        {true, 0, true, true, ShooterState::Ready},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shooterState(c.shot, c.sub, c.busy, c.oneTap), c.expected)
            << "shot " << c.shot << " sub " << c.sub << " busy " << c.busy << " one tap " << c.oneTap;
}

}  // namespace
