// The start screen in the real game scene: taps on the shooter's surface, the level start
// report, which tap starts the run, and what the menu and hints do meanwhile.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "enemies/EnemySC.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/PublisherLog.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialSC.h"

using namespace snap;

namespace {

constexpr Vec2 kSky{15, 300};  // beside the level bar: no button, no body

class StartScreen : public snap::test::GameSessionTest {
  protected:
    void play(int level, int levelProgress, int tutorialLevel = 3) {
        record->_TutorialLevel = tutorialLevel;
        record->_Level = level;
        record->_LevelProgress = levelProgress;
        engine->loadSceneNow(1);
        seconds(0.2);  // the surface takes taps from 0.1 s on
    }
    void tap(Vec2 at = kSky) {
        input->pushPointer({PointerEvent::Phase::Down, at});
        engine->frame(1 / 60.0f);
        input->pushPointer({PointerEvent::Phase::Up, at});
        engine->frame(1 / 60.0f);
    }
    TutorialSC& screen() { return *TutorialSC::instance; }
    ShootWeb& web() { return *ShootWeb::instance; }
    bool running() { return GameManager::instance->_MovingPlayer->_StartBool; }
    int enemiesAwake() {
        int n = 0;
        for (EnemySC* e : engine->scene().findObjectsOfType<EnemySC>()) n += e->_BoolCor ? 1 : 0;
        return n;
    }
    size_t calls(const std::string& name) { return BrennoxSDK::instance->calls().named(name).size(); }
    float scaleOf(const char* path) {
        GameObject* o = engine->scene().find(path);
        EXPECT_TRUE(o) << path;
        return o ? o->transform().localScale().x : -1;
    }
};

// Every guided level too: the low corner strikes none of their targets (and lies in the part of
// the screen that tutorial level 0 opens first).
TEST_F(StartScreen, TheLevelStartIsReportedOncePerSceneEvenWhenTheFirstTapMisses) {
    constexpr Vec2 kLowCorner{15, 1700};
    for (int tutorialLevel : {3, 0, 1, 2}) {
        SCOPED_TRACE("tutorial level " + std::to_string(tutorialLevel));
        size_t starts = calls("Analytics.level_start"), customs = calls("Analytics.custom");
        play(3, 5, tutorialLevel);
        EXPECT_EQ(calls("Analytics.level_start"), starts) << "nothing before the first tap";
        tap(kLowCorner);
        if (tutorialLevel < 3) {
            EXPECT_EQ(screen()._Count, 0) << "a miss moves no step";
        }
        tap(kLowCorner);
        tap(kLowCorner);
        EXPECT_TRUE(screen()._event);
        EXPECT_EQ(calls("Analytics.level_start"), starts + 1);
        auto custom = BrennoxSDK::instance->calls().named("Analytics.custom");
        ASSERT_EQ(custom.size(), customs + 1);
        EXPECT_NE(custom.back()["name"].get<std::string>().find(":Level_start"), std::string::npos)
            << custom.back().dump();
    }
}

// The first tap starts the run on every level. Up to level 3 on the two-tap web the hints that
// follow ask for an enemy and a wall, so they come only once taps fire, and they leave after
// the two taps they ask for; they never stand beside the start hints.
TEST_F(StartScreen, TheFirstTapStartsTheRunAndTheFirstLevelsThenAskForAnEnemyAndAWall) {
    struct Case {
        int level, progress;
        bool autoShoot;  // the one-tap web bought for this level
        bool hints;
    };
    for (Case c : {Case{1, 0, false, true}, Case{2, 2, false, true}, Case{3, 3, false, true},
                   Case{3, 4, false, false}, Case{6, 11, false, false}, Case{1, 1, true, false},
                   Case{7, 2, false, false}}) {  // a bonus level: the one-tap web
        SCOPED_TRACE("progress " + std::to_string(c.progress) + (c.autoShoot ? " auto-shoot" : "") +
                     " level " + std::to_string(c.level));
        play(c.level, c.progress);
        if (c.autoShoot) record->_Shooting = 1;
        EXPECT_FALSE(web()._Shot) << "no rope before the run starts";
        EXPECT_EQ(scaleOf("Canvas/ShopButton"), c.progress > 2 ? 1 : 0) << "the shop waits for level 3";
        EXPECT_EQ(enemiesAwake(), 0);

        tap();
        for (int frame = 0; frame < 40; ++frame) {
            seconds(1 / 60.0);
            ASSERT_FALSE(scaleOf("Canvas/Hint0") > 0 && scaleOf("Canvas/Hint2") > 0)
                << "the start hint and the enemy hint overlap at frame " << frame;
        }
        EXPECT_TRUE(running());
        EXPECT_TRUE(web()._Shot) << "taps fire from the first tap on";
        EXPECT_GT(enemiesAwake(), 0) << "the first tap wakes the first stop's enemies";
        for (const char* gone : {"Canvas/ShopButton", "Canvas/MissionButton", "Canvas/DailyButton",
                                 "Canvas/LevelBar", "Canvas/TapPlay", "Canvas/Hint0", "Canvas/Hint1"})
            EXPECT_EQ(scaleOf(gone), 0) << gone;
        EXPECT_EQ(scaleOf("Canvas/CancelButton"), 1);
        EXPECT_EQ(scaleOf("Canvas/RestartButton"), 1);
        EXPECT_EQ(scaleOf("Canvas/Hint2"), c.hints ? 1 : 0) << "the enemy and wall hints";
        EXPECT_EQ(engine->service<PrefStore>()->getInt("LevelProgress"), c.progress) << "saved";

        int ball = web()._SpherInt;
        tap();
        seconds(0.5);
        EXPECT_NE(web()._SpherInt, ball) << "the taps after the first belong to the shooter";
        EXPECT_EQ(scaleOf("Canvas/Hint2") > 0, c.hints) << "the hints wait for the wall tap";
        tap();
        seconds(0.5);
        EXPECT_EQ(scaleOf("Canvas/Hint2"), 0);
        EXPECT_EQ(scaleOf("Canvas/Hint3"), 0);
        int count = screen()._Count;
        tap();
        EXPECT_EQ(screen()._Count, count) << "later taps change nothing here";
    }
}

TEST_F(StartScreen, ThePromptOrTheFirstHintsShowBeforeTheFirstTap) {
    struct Case {
        int level, progress;
        const char* prompt;  // null: hidden, the first hints stand in for it
    };
    for (Case c : {Case{3, 5, "TAP TO PLAY"}, Case{7, 8, TutorialSC::kBonusPrompt}, Case{1, 2, nullptr}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        play(c.level, c.progress);
        seconds(0.5);
        GameObject* prompt = engine->scene().find("Canvas/TapPlay");
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->getComponent<UiText>()->text, c.prompt ? c.prompt : "TAP TO PLAY");
        EXPECT_EQ(scaleOf("Canvas/TapPlay"), c.prompt ? 1 : 0);
        EXPECT_EQ(scaleOf("Canvas/Hint0"), c.prompt ? 0 : 1);
        EXPECT_EQ(scaleOf("Canvas/Hint2"), 0);
        EXPECT_EQ(scaleOf("Canvas/CancelButton"), 0) << "in-play buttons wait for the first tap";
        EXPECT_EQ(scaleOf("Canvas/RestartButton"), 0);
    }
}

// The start tap lands on the surface before the run starts: even when it is aimed at an
// enemy and starts the run, it binds no rope end.
TEST_F(StartScreen, TheStartTapFiresNoRope) {
    play(3, 6);
    GameObject* head = nullptr;
    for (GameObject* o : engine->scene().findAllWithTag("Energy"))
        if (o->name() == "Head") head = o;
    ASSERT_TRUE(head);
    Vec3 p = Camera::main()->worldToScreenPoint(head->transform().position());
    tap({p.x, p.y});
    EXPECT_TRUE(web()._Shot);
    EXPECT_EQ(web()._IntSub, 0);
    EXPECT_EQ(head->name(), "Head") << "no headshot either";
    seconds(0.5);
    EXPECT_FALSE(web()._ShootPool[0]._LR->visible());
}

TEST_F(StartScreen, MenuButtonsTakeTheirTapsWithoutStartingTheLevel) {
    play(3, 6);
    for (const char* name : {"Canvas/ShopButton", "Canvas/MissionButton", "Canvas/DailyButton"}) {
        GameObject* button = engine->scene().find(name);
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(engine->service<UiSystem>()->click(*button)) << name;
    }
    EXPECT_FALSE(screen()._event);
    EXPECT_EQ(screen()._Count, 0);
    EXPECT_FALSE(running());
    seconds(0.5);
    EXPECT_EQ(scaleOf("Canvas/ShopButton"), 1) << "the punch settles back";
}

// Scripted runs press the prompt by name, hidden or not.
TEST_F(StartScreen, ClickingThePromptByNameStartsTheLevelLikeATap) {
    play(1, 1);
    GameObject* prompt = engine->scene().find("Canvas/TapPlay");
    ASSERT_TRUE(prompt);
    UiSystem& ui = *engine->service<UiSystem>();
    EXPECT_TRUE(ui.click(*prompt));
    EXPECT_TRUE(screen()._event);
    EXPECT_TRUE(running());
    EXPECT_TRUE(web()._Shot);
}

// The first levels' text hints, before the start tap and once the taps fire, stand below the
// player's figure: nothing of the course (the figure, the enemies ahead) is behind them.
TEST_F(StartScreen, TheFirstLevelsTextHintsStandBelowThePlayersFigure) {
    UiSystem& ui = *engine->service<UiSystem>();
    play(1, 1);
    Vec3 feet =
        Camera::main()->worldToScreenPoint(GameManager::instance->_MovingPlayer->transform().position());
    Vec2 screenSize = Camera::screenSize();
    auto expectBelowFeet = [&](const char* path) {
        GameObject* hint = engine->scene().find(path);
        ASSERT_TRUE(hint) << path;
        EXPECT_GT(hint->transform().localScale().x, 0.5f) << path << " shows";
        Vec2 c[4];
        ASSERT_TRUE(ui.screenCorners(*engine, *hint, c)) << path;
        EXPECT_GT(c[3].y, feet.y) << path << "'s top edge, below the feet";
        EXPECT_LT(c[0].y, screenSize.y) << path << " on screen";
    };
    seconds(0.5);
    expectBelowFeet("Canvas/Hint0");
    tap();
    seconds(0.8);
    expectBelowFeet("Canvas/Hint2");
}

}  // namespace
