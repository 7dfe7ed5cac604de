// The three guided levels in the real game scene, played by tapping what each step points at.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "finish/FinishSC.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialSC.h"

using namespace snap;

namespace {

class TutorialLevels : public snap::test::GameSessionTest {
  protected:
    void play(int tutorialLevel) {
        record->_TutorialLevel = tutorialLevel;
        record->_Shooting = 0;
        engine->loadSceneNow(1);
        seconds(0.3);
        ASSERT_TRUE(screen()._Hand_Botton || screen()._AimEnemy || screen()._AimBomb)
            << "the guided level found its markers";
    }
    void tapScreen(Vec2 at) {
        input->pushPointer({PointerEvent::Phase::Down, at});
        engine->frame(1 / 60.0f);
        input->pushPointer({PointerEvent::Phase::Up, at});
        engine->frame(1 / 60.0f);
    }
    GameObject& object(const char* name) {
        GameObject* o = engine->scene().find(name);
        EXPECT_TRUE(o) << name;
        return o ? *o : *engine->scene().find("Shooter");
    }
    Vec2 onScreen(Vec3 world) {
        Vec3 p = Camera::main()->worldToScreenPoint(world);
        return {p.x, p.y};
    }
    GameObject& part(const char* name) {
        for (Collider* c : engine->scene().findObjectsOfType<Collider>())
            if (c->gameObject().name() == name) return c->gameObject();
        ADD_FAILURE() << "no body part " << name;
        return *engine->scene().find("Shooter");
    }
    void tapAt(Vec3 world) { tapScreen(onScreen(world)); }
    void tap(const char* name, Vec3 offset = {}) { tapAt(object(name).transform().position() + offset); }
    TutorialSC& screen() { return *TutorialSC::instance; }
    bool finished() { return FinishSC::instance && FinishSC::instance->_WinWas; }
    bool waitForFinish(double limit) {
        for (double t = 0; t < limit && !finished(); t += 0.1) seconds(0.1);
        return finished();
    }
};

TEST_F(TutorialLevels, LevelZeroIsPlayedFromWhereThePlayerStands) {
    play(0);
    Vec3 start = object("Player").transform().position();
    tap("_Crate");
    EXPECT_EQ(screen()._Count, 1);
    EXPECT_EQ(screen()._NameTutorial1, "Static");
    seconds(1);
    tap("_Post", {0, 1.6f, 0});
    EXPECT_TRUE(waitForFinish(6)) << "the crate is dragged through the finish line";
    EXPECT_LT((object("Player").transform().position() - start).length(), 0.5f);
}

TEST_F(TutorialLevels, LevelOneRopesTheEnemyToTheWallThenWalksToTheFinish) {
    play(1);
    tapAt(part("Head").transform().position());
    EXPECT_EQ(screen()._Count, 1);
    seconds(0.5);
    tap("_Wall1");
    EXPECT_EQ(screen()._Count, 2);
    EXPECT_EQ(screen()._NameTutorial1, "Finish");
    for (int i = 0; i < 40 && object("Player").transform().position().z < 14; ++i) seconds(0.25);
    EXPECT_GT(object("Player").transform().position().z, 14) << "the walk started on the wall tap";
    tap("_FinishTarget");
    EXPECT_EQ(screen()._Count, 3);
    seconds(0.5);
    tap("_TopBlock");
    EXPECT_TRUE(waitForFinish(20));
}

TEST_F(TutorialLevels, LevelTwoRopesTheBombToTheEnemyThenWalksToTheFinish) {
    play(2);
    tap("BombTarget");
    EXPECT_EQ(screen()._Count, 1);
    EXPECT_EQ(screen()._NameTutorial1, "Energy");
    seconds(0.5);
    tapAt(part("Chest").transform().position());
    EXPECT_TRUE(waitForFinish(25));
}

// The step reads the press's own point, also when the finger moves on within the same frame.
TEST_F(TutorialLevels, AStepTakesThePressWhereItWentDown) {
    play(1);
    constexpr Vec2 kSky{15, 300};
    input->pushPointer({PointerEvent::Phase::Down, onScreen(part("Head").transform().position())});
    input->pushPointer({PointerEvent::Phase::Move, kSky});
    engine->frame(1 / 60.0f);
    input->pushPointer({PointerEvent::Phase::Up, kSky});
    engine->frame(1 / 60.0f);
    EXPECT_EQ(screen()._Count, 1);
}

// The enemy goes down 0.7 s after the wall tap, also when the rope is cancelled and the player
// keeps tapping meanwhile. It is held in place, so that no rope or blow takes it down first.
TEST_F(TutorialLevels, LevelOneKnocksTheEnemyOutOnTimeAfterTheWallTap) {
    play(1);
    GameObject* head = &part("Head");  // a headshot renames it
    EnemySC* enemy = head->getComponentInParent<EnemySC>();
    ASSERT_TRUE(enemy);
    tapAt(head->transform().position());
    tap("_Wall1");
    ASSERT_EQ(screen()._Count, 2);
    for (Rigidbody* body : enemy->gameObject().getComponentsInChildren<Rigidbody>(true))
        body->setIsKinematic(true);
    ShootWeb::instance->Reset();
    tapScreen({15, 300});
    tap("_Wall1");
    seconds(0.55);
    EXPECT_FALSE(enemy->_BoolDoolarWas);
    seconds(0.2);
    EXPECT_TRUE(enemy->_BoolDoolarWas) << "burst into dollars";
}

// Off-target taps: the sky, the wall before the enemy, a target of a later step.
TEST_F(TutorialLevels, TapsOnNothingOrTheWrongTargetChangeNothing) {
    play(1);
    GameObject& aimWall = object("_AimWall");
    Vec3 start = object("Player").transform().position();
    tapScreen({15, 300});
    tap("_Wall1");
    tap("_FinishTarget");
    tap("_TopBlock");
    seconds(0.6);
    EXPECT_EQ(screen()._Count, 0);
    EXPECT_EQ(screen()._NameTutorial1, "Tutorial");
    EXPECT_EQ(aimWall.transform().localScale().x, 0) << "the wall marker waits for the enemy tap";
    EXPECT_GT(object("_AimEnemy").transform().localScale().x, 0);
    EXPECT_LT((object("Player").transform().position() - start).length(), 0.1f) << "no walk";
}

// Level 0's taps reach the game only where the hand points: the lower screen first, then the
// top; elsewhere neither the script nor the web hears them.
TEST_F(TutorialLevels, LevelZeroTakesTapsOnlyWhereTheHandPoints) {
    play(0);
    ShootWeb& web = *ShootWeb::instance;
    tap("_Post", {0, 1.6f, 0});
    EXPECT_EQ(web._IntSub, 0) << "the upper screen is closed";
    tap("_Crate");
    ASSERT_EQ(screen()._Count, 1);
    EXPECT_EQ(web._IntSub, 1) << "the first rope end waits";
    seconds(1);
    tap("_Post", {0, -1, 0});
    seconds(1);
    EXPECT_EQ(web._IntSub, 1) << "the lower screen is closed now";
    EXPECT_FALSE(finished());
    EXPECT_GT(object("Hand_Top").transform().localScale().x, 0);
    Vec2 low = onScreen(object("_Post").transform().position() + Vec3{0, -1, 0});
    auto taker = [&] {
        GameObject* o = engine->service<UiSystem>()->hitTest(*engine, low);
        return o ? o->name() : std::string();
    };
    EXPECT_EQ(taker(), "TutorialTapBottom") << "closed";
    tap("_Post", {0, 1.6f, 0});
    EXPECT_EQ(taker(), "Shooter") << "the whole screen is open again, so a rope that missed can be shot anew";
    seconds(1);
    EXPECT_EQ(engine->scene().find("Canvas/TutorialHole")->getComponent<UiImage>()->color.a, 0)
        << "the dimming lifted";
}

}  // namespace
