// The shooter in the real game scene: its pool, the tap surface beneath the play screen's
// buttons, and a headshot on a course enemy counted in the record and the hub.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiSystem.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"

using namespace snap;

namespace {

class ShooterInGame : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine;
    std::shared_ptr<PlayerSo> record;
    Input* input = nullptr;

    void SetUp() override {
        engine = snap::test::playableEngine();
        input = engine->service<Input>();
        record = engine->content().loadAsset<PlayerSo>(kPlayerRecordPath);
    }
    void TearDown() override { engine.reset(); }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine->frame(1 / 60.0f);
    }
    void play(int level) {
        record->_TutorialLevel = 3;
        record->_Level = level;
        engine->loadSceneNow(1);
        seconds(0.5);
        web()._Shot = true;  // past the start screen, which holds the web until play starts
    }
    ShootWeb& web() { return *ShootWeb::instance; }
    Vec2 screenOf(const GameObject& o) {
        Vec3 p = Camera::main()->worldToScreenPoint(o.transform().position());
        return {p.x, p.y};
    }
    // A press and release at a screen point, as a finger gives it.
    void press(Vec2 at) {
        input->pushPointer({PointerEvent::Phase::Down, at});
        engine->frame(1 / 60.0f);
        input->pushPointer({PointerEvent::Phase::Up, at});
        engine->frame(1 / 60.0f);
    }
    GameObject* enemyHead() {
        for (GameObject* o : engine->scene().findAllWithTag("Energy"))
            if (o->name() == "Head") return o;
        return nullptr;
    }
};

TEST_F(ShooterInGame, ThePoolIsBuiltOnceWithTwentyOrFiftySlots) {
    struct Case {
        int level;
        int slots;
    };
    for (Case c : {Case{0, 20}, Case{2, 50}, Case{7, 50}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        play(c.level);
        EXPECT_EQ(web()._ShootPool.size(), static_cast<size_t>(c.slots));
        EXPECT_EQ(web()._LineCor.size(), static_cast<size_t>(c.slots));
        EXPECT_FALSE(web()._ShootPool[0]._LR->visible());
        EXPECT_EQ(web()._MatRope.size(), static_cast<size_t>(c.slots))
            << "every pooled line takes rope skins";
    }
}

TEST_F(ShooterInGame, AHeadshotOnACourseEnemyIsCountedOnce) {
    play(0);
    GameObject* head = enemyHead();
    ASSERT_TRUE(head);
    int before = record->_MissHead;
    press(screenOf(*head));
    EXPECT_EQ(head->name(), "NotHead");
    EXPECT_EQ(record->_MissHead, before + 1);
    EXPECT_EQ(GameManager::instance->_IntHeadShot, 1);
    seconds(0.5);
    web().Reset();
    press(screenOf(*head));
    EXPECT_EQ(GameManager::instance->_IntHeadShot, 1);
}

// Another pointer event in the press's frame, the same finger moving on or a second finger
// coming down elsewhere, leaves the shot aimed where the press went down.
TEST_F(ShooterInGame, AShotAimsWhereItsPressWentDown) {
    constexpr Vec2 kSky{15, 300};
    struct Case {
        const char* what;
        PointerEvent after;
    };
    for (Case c : {Case{"a move", {PointerEvent::Phase::Move, kSky, 0}},
                   Case{"a second finger", {PointerEvent::Phase::Down, kSky, 1}}}) {
        SCOPED_TRACE(c.what);
        play(0);
        GameObject* head = enemyHead();
        ASSERT_TRUE(head);
        Vec2 at = screenOf(*head);
        input->pushPointer({PointerEvent::Phase::Down, at, 0});
        input->pushPointer(c.after);
        engine->frame(1 / 60.0f);
        input->pushPointer({PointerEvent::Phase::Up, kSky, 0});
        input->pushPointer({PointerEvent::Phase::Up, kSky, 1});
        engine->frame(1 / 60.0f);
        EXPECT_EQ(head->name(), "NotHead") << "the press struck the head";
    }
}

TEST_F(ShooterInGame, ButtonsOverTheSurfaceFireNoShot) {
    play(0);
    GameObject* cancel = engine->scene().find("Canvas/CancelButton");
    ASSERT_TRUE(cancel);
    int ball = web()._SpherInt;
    press({15, 300});  // sky beside the level bar: a loose ball
    EXPECT_NE(web()._SpherInt, ball) << "the surface takes a tap off the buttons";
    ball = web()._SpherInt;
    engine->service<UiSystem>()->click(*cancel);
    EXPECT_EQ(web()._SpherInt, ball);
}

TEST_F(ShooterInGame, TheFailScreenTurnsTheSurfaceOff) {
    play(0);
    GameManager::instance->FailVoid();
    int ball = web()._SpherInt;
    GameObject* head = enemyHead();
    ASSERT_TRUE(head);
    press(screenOf(*head));
    EXPECT_EQ(web()._SpherInt, ball);
    EXPECT_EQ(head->name(), "Head");
}

// The figure is not in the shot's mask: a tap on it would reach the floor behind it and anchor a
// rope end there. It fires nothing, while the floor just beside the figure still takes an end.
TEST_F(ShooterInGame, ATapOnThePlayersOwnFigureFiresNothing) {
    struct Case {
        const char* where;
        Vec3 offset;  // from the player's feet
        bool fires;
    };
    for (Case c : {Case{"chest", {0, 1.2f, 0}, false}, Case{"legs", {0, 0.5f, 0}, false},
                   Case{"floor beside", {1.4f, 0, 0.6f}, true}}) {
        SCOPED_TRACE(c.where);
        play(0);
        Vec3 feet = GameManager::instance->_MovingPlayer->transform().position();
        Vec3 p = Camera::main()->worldToScreenPoint(feet + c.offset);
        int ball = web()._SpherInt;
        press({p.x, p.y});
        EXPECT_EQ(web()._IntSub, c.fires ? 1 : 0);
        if (!c.fires) {
            EXPECT_EQ(web()._SpherInt, ball) << "no loose ball either";
        }
    }
}

}  // namespace
