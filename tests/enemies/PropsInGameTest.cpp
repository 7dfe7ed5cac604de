// Props in the real game scene, reached the way a player reaches them: taps on the shooter's
// surface. The course is swapped for a bare floor so that only the prop under test is in view.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "enemies/BarrelSC.h"
#include "enemies/Hostage_SC.h"
#include "enemies/KeyCollector.h"
#include "enemies/MultyKill_SC.h"
#include "enemies/WallBoom.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiSystem.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"

using namespace snap;

namespace {

// Runs the playable game scene instead of the bare enemy world, at 60 frames a second and not 50.
// SetUp resets the record before the scene loads, then clears the level and puts in a floor; tests
// place a prop and act on it through press and rope.
class PropsInGame : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine;
    std::shared_ptr<PlayerSo> record;
    Input* input = nullptr;
    GameObject* floor = nullptr;

    void SetUp() override {
        engine = snap::test::playableEngine();
        input = engine->service<Input>();
        // The checks read the counters the game writes, so this has to be the record the running
        // scene uses, not a fresh one.
        record = engine->content().loadAsset<PlayerSo>(kPlayerRecordPath);
        record->_TutorialLevel = 3;
        record->_Level = 0;
        record->_KeyHave = 0;
        engine->loadSceneNow(1);
        // Only roots whose name starts with "Level" go; the rest of the scene stays, since the
        // taps need its camera and shooter.
        for (GameObject* o : engine->scene().roots())
            if (o->name().starts_with("Level")) engine->scene().destroy(o);
        floor = engine->scene().createObject("TestFloor");
        floor->setTag("Static");
        floor->setLayer(10);
        // The box is 1 high and centred at -0.5, so its top is y = 0. It spans x from -6 to 6 and
        // z from -5 to 25, which takes in the props and the rope ends.
        floor->transform().setPosition({0, -0.5f, 10});
        floor->addComponent<BoxCollider>()->setSize({12, 1, 30});
        seconds(0.5);
        ShootWeb::instance->_Shot = true;  // past the start screen, which holds the web
    }
    // `input` and `floor` point into the engine and are dead once it is reset.
    void TearDown() override { engine.reset(); }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine->frame(1 / 60.0f);
    }
    GameObject* prop(const std::string& name, Vec3 at) {
        auto tpl = engine->content().loadTemplate("templates/props/" + name + ".json");
        return instantiate(*tpl, engine->scene(), at, Quat::identity());
    }
    void press(Vec3 world) {
        // The tap goes where the camera shows this point, so whatever stands in front of it is hit
        // instead. Down and up go into separate frames, so a press takes two frames.
        Vec3 p = Camera::main()->worldToScreenPoint(world);
        input->pushPointer({PointerEvent::Phase::Down, {p.x, p.y}});
        engine->frame(1 / 60.0f);
        input->pushPointer({PointerEvent::Phase::Up, {p.x, p.y}});
        engine->frame(1 / 60.0f);
    }
    // Two taps: a rope from `a` to `b`, then time for the ball to land and the pull to start.
    void rope(Vec3 a, Vec3 b) {
        press(a);
        // The first ball needs time to land before the second tap, or there would be no end to tie
        // the rope to.
        seconds(0.5);
        press(b);
        seconds(0.6);
    }
    // Gives a point on the floor's surface, for the end of a rope that should touch nothing else.
    Vec3 floorPoint(float x, float z) { return {x, 0, z}; }
    GameManager& gm() { return *GameManager::instance; }
};

TEST_F(PropsInGame, ARopeOnAHostageLosesTheLevel) {
    GameObject* h = prop("Hostage", {0, 0, 7});
    seconds(0.5);
    ASSERT_FALSE(gm().Fail);
    // The hostage is animated, so the chest position is read at the moment of the tap.
    rope(h->transform().find("Pelvis/Chest")->position(), floorPoint(1.5f, 6));
    EXPECT_TRUE(h->getComponent<Hostage_SC>()->_BoolFail);
    EXPECT_TRUE(gm().Fail);
    EXPECT_TRUE(gm()._FailCanvas->enabled()) << "the fail screen shows";
}

TEST_F(PropsInGame, ARopeOnABarrelSetsItOff) {
    GameObject* barrel = prop("Barrel", {0, 0, 7});
    seconds(0.2);
    // The barrel's origin is at its foot; 0.6 higher aims at its body.
    rope(barrel->transform().position() + Vec3{0, 0.6f, 0}, floorPoint(1.5f, 6));
    EXPECT_TRUE(barrel->getComponent<BarrelSC>()->_Activer);
    // Long enough for the blast, yet within the two seconds for which the spent barrel keeps its
    // tag.
    seconds(1);
    EXPECT_EQ(barrel->tag(), "Energy") << "exploded: its spent collider holds the stop";
}

TEST_F(PropsInGame, AWebBallBreaksABrickWallOnce) {
    GameObject* wall = prop("BoomWall", {0, 0, 8});
    seconds(0.2);
    rope(wall->transform().position() + Vec3{0.2f, 1.2f, 0}, floorPoint(1.5f, 6));
    EXPECT_EQ(record->_MissWall, 1);
    seconds(1);
    std::vector<Rigidbody*> bricks = wall->getComponentsInChildren<Rigidbody>();
    // An empty list would let the loop below pass without looking at one brick.
    ASSERT_FALSE(bricks.empty());
    for (Rigidbody* b : bricks) {
        EXPECT_FALSE(b->isKinematic());
        EXPECT_EQ(b->gameObject().tag(), "BallWeb") << "fragments never hurt an enemy";
    }
}

TEST_F(PropsInGame, AShotKeyFliesIntoTheCounter) {
    KeyCollector* counter = KeyCollector::instance.get();
    ASSERT_TRUE(counter);
    GameObject* key = engine->scene().createObject("Key");
    key->setTag("Key");
    key->transform().setPosition({0, 1, 7});
    key->addComponent<SphereCollider>()->setRadius(0.4f);
    // Kinematic, so the key hangs at y = 1 instead of falling away from the tap.
    key->addComponent<Rigidbody>()->setIsKinematic(true);
    seconds(0.1);
    press(key->transform().position());
    // Read straight after the tap, so the key counts when it is hit and not when its flight ends.
    EXPECT_EQ(record->_KeyHave, 1);
    EXPECT_EQ(record->_MissKey, 1);
    // Waits out the flight; only then is the icon expected at full size in its slot, while the
    // second slot stays at scale zero, which means empty.
    seconds(2.5);
    Transform& icon = counter->_Keys[0]->transform();
    EXPECT_EQ(icon.localScale(), Vec3::one()) << "the first slot shows a key";
    EXPECT_EQ(icon.localPosition(), Vec3::zero()) << "back in its own place";
    EXPECT_EQ(counter->_Keys[1]->transform().localScale(), Vec3::zero());
}

TEST_F(PropsInGame, EveryNewRopeStartsANewMultiKillCount) {
    MultyKill_SC* mk = gm()._MultKill.get();
    ASSERT_TRUE(mk);
    // A count set by hand makes the reset visible. One tap is enough: the count clears at the
    // first end of a rope, before there is a second.
    mk->_KillInt = 3;
    press(floorPoint(1.5f, 6));
    EXPECT_EQ(mk->_KillInt, 0);
}

}  // namespace
