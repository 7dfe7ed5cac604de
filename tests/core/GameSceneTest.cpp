#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/LevelLook.h"
#include "core/Level_Arry.h"
#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "enemies/EnemySC.h"
#include "enemies/Hostage_SC.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Content.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/PublisherLog.h"
#include "shooting/ShootWeb.h"
#include "support/GameFixture.h"

using namespace snap;

namespace {

// The top caption: the three tutorial levels count apart from the levels, so the first level
// after them is the first "Level 1" the player sees, and no number names two levels.
TEST(LevelCaption, TutorialsCountApartFromLevels) {
    // A tutorial level of 0 to 2 is a tutorial still to be played and is shown one higher; 3 means
    // that all are done. Only then does the progress number appear, which the case (2, 7) proves
    // by still reading "Tutorial 3/3".
    struct Case {
        int tutorialLevel, levelProgress;
        const char* caption;
    };
    for (Case c : {Case{0, 1, "Tutorial 1/3"}, Case{1, 1, "Tutorial 2/3"}, Case{2, 1, "Tutorial 3/3"},
                   Case{2, 7, "Tutorial 3/3"}, Case{3, 1, "Level 1"}, Case{3, 12, "Level 12"}})
        EXPECT_EQ(GameManager::levelCaption(c.tutorialLevel, c.levelProgress), c.caption)
            << c.tutorialLevel << ", " << c.levelProgress;
}

// The real game scene over the real content, with a save store and the publisher's local
// services answering fast.
class GameScene : public snap::test::GameSessionTest {
  protected:
    // Looked up on every call because a reload destroys the old manager; a reference kept across a
    // load would dangle.
    GameManager& gm() { return *GameManager::instance; }
    Level_progress& bar() { return *Level_progress::instance; }
    // The count keeps growing across level loads within a test, so a test interested in one action
    // takes the difference from before it.
    size_t calls(const std::string& name) { return BrennoxSDK::instance->calls().named(name).size(); }
    // Captions are shown and hidden by scale: 1 is visible, 0 is hidden.
    float scaleOf(Ref<UiText>& t) { return t->transform().localScale().x; }
};

TEST_F(GameScene, TheBarFixesTheKindOfEachLevel) {
    struct Case {
        int level;
        bool bonus, boss;
        int award, shooting, playedCells;
    };
    // The played cells are the level's place in its group of five: 7 leaves 2 and 9 leaves 4,
    // while 5 starts a new group with none. The progress number stays at 10, so the differences
    // come from the level alone.
    for (Case c : {Case{2, false, false, 50, 0, 2}, Case{5, false, false, 50, 0, 0},
                   Case{7, true, false, 50, 1, 2}, Case{9, false, true, 300, 0, 4}}) {
        play(c.level, 10);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(bar()._BonusActive, c.bonus);
        EXPECT_EQ(bar()._BossLevel, c.boss);
        EXPECT_EQ(gm()._FinishScoreInt, c.award);
        EXPECT_EQ(record->_Shooting, c.shooting);
        EXPECT_EQ(scaleOf(bar()._LevelBonusName), c.bonus ? 1 : 0);
        EXPECT_EQ(scaleOf(bar()._LevelBossName), c.boss ? 1 : 0);
        EXPECT_EQ(scaleOf(bar()._LevelTutorialName), 0);
        // The icon appears from the second group of five on, which here means levels 5, 7 and 9
        // but not 2.
        EXPECT_EQ(bar()._BonusIcon->activeSelf(), c.level > 4);
        Color played = bar()._ColorCell[1];
        // Compares in both directions: cells before the count must have the played color, and
        // those from the count on must not.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(bar()._Steps[i]->color == played, i < c.playedCells) << "cell " << i;
    }
}

// Six blocks of five levels: each has its own icon and its own boss, and no two pictures are
// alike (a copied name or an icon drawn like another shows here).
TEST_F(GameScene, EveryBlockHasItsOwnIconAndBoss) {
    play(7, 8);
    const auto& icons = bar()._LevelsIcons;
    const auto& bosses = bar()._BossImage;
    ASSERT_EQ(icons.size(), 6u);
    ASSERT_EQ(bosses.size(), 6u);
    EXPECT_EQ(bar().ActStyle->sprite, icons[1]) << "level 7 is in the second block";
    EXPECT_EQ(bar().BossImg->sprite, bosses[1]);
    EXPECT_EQ(bar().NextStyle->sprite, icons[2]);
    for (const auto* list : {&icons, &bosses})
        for (size_t i = 0; i < list->size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                ASSERT_TRUE((*list)[i] && (*list)[i]->picture()) << i;
                EXPECT_NE((*list)[i]->picture()->pixels, (*list)[j]->picture()->pixels)
                    << "blocks " << j << " and " << i << " look alike";
            }
}

// A course with a look of its own (the night level) puts its sky and light over the game scene,
// the colours it leaves out stay the scene's; the next course without one is under the scene's
// own sky again.
TEST_F(GameScene, ACourseSetsItsOwnSkyAndTheNextOneHasTheScenesAgain) {
    play(0, 1);
    ASSERT_TRUE(Camera::main() && Light::main());
    const Color sky = Camera::main()->skyTop, ground = Light::main()->ambientGround;
    play(8, 9);
    LevelLook* look = engine->scene().findObjectOfType<LevelLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_GT(look->skyTop.a, 0) << "the night level sets its sky";
    ASSERT_EQ(look->ambientGround.a, 0) << "and leaves the ground light to the scene";
    EXPECT_EQ(Camera::main()->skyTop, look->skyTop);
    EXPECT_EQ(Camera::main()->skyHorizon, look->skyHorizon);
    EXPECT_EQ(Light::main()->color, look->sunColor);
    EXPECT_EQ(Light::main()->ambientGround, ground);
    play(0, 1);
    EXPECT_EQ(Camera::main()->skyTop, sky);
}

TEST_F(GameScene, TutorialLevelsShowOnlyTheirCaptionAndCourse) {
    record->_TutorialLevel = 1;
    // Level 7 is a bonus level in normal play, so the checks below would show it if the tutorial
    // did not take precedence.
    record->_Level = 7;
    engine->loadSceneNow(1);
    seconds(0.05);
    EXPECT_NE(engine->find("Tutorial1"), nullptr) << "tutorial template 1 whatever _Level says";
    EXPECT_EQ(gm().ActualLevel->text, "Tutorial 2/3");
    EXPECT_EQ(scaleOf(bar()._LevelTutorialName), 1);
    EXPECT_EQ(scaleOf(bar()._LevelBonusName), 0);
    EXPECT_FALSE(bar()._BonusActive);
    EXPECT_EQ(bar()._LevelGOMain->transform().localScale(), Vec3::zero())
        << "no progress bar in the tutorial";
}

TEST_F(GameScene, AutoShootIsOfferedFromLevelSixOnNormalLevels) {
    play(3, 5);
    EXPECT_FALSE(bar().ForceButton->activeSelf());
    play(3, 6);
    EXPECT_TRUE(bar().ForceButton->activeSelf());
    // The progress stays at 6, so only the bonus level can be what hides the button.
    play(7, 6);
    EXPECT_FALSE(bar().ForceButton->activeSelf()) << "never on a bonus level";
    // Loads a normal level again, because a bonus level sets _Shooting to 1 by itself and the last
    // check would then prove nothing.
    play(3, 6);
    bar().AutoShootADS();
    seconds(1);
    EXPECT_EQ(record->_Shooting, 1) << "the reward switches to the one-tap web for this level";
}

TEST_F(GameScene, RestartShowsAnInterstitialOnlyWhenTheClockAndLevelAllow) {
    play(3, 1);
    // Longer than the 31 seconds that are enough at level 4 below, so only the level number can
    // hold the advertisement back.
    seconds(40);
    gm().Restart();
    seconds(0.5);
    EXPECT_EQ(calls("Advertisement.ShowInterstitial"), 0u) << "never at level 1";
    EXPECT_EQ(engine->service<PrefStore>()->getInt("LevelProgress"), 1) << "the plain restart saves";

    struct Case {
        double sincePayout;
        bool interstitial;
    };
    // The two waits stand on either side of the limit, which therefore lies between 29 and 31
    // seconds after the last payout.
    for (Case c : {Case{29, false}, Case{31, true}}) {
        play(3, 4);
        save->DelayTime = static_cast<float>(engine->clock().time());  // a rewarded video paid now
        seconds(c.sincePayout);
        size_t before = calls("Advertisement.ShowInterstitial");
        // Gives each case its own amount, 529 and 531, so the value saved by the first cannot pass
        // for the second's.
        record->_Money = 500 + static_cast<int>(c.sincePayout);
        gm().Restart();
        EXPECT_EQ(calls("Advertisement.ShowInterstitial") - before, c.interstitial ? 1u : 0u)
            << c.sincePayout << " s";
        // Read before any more time runs, so the save has to happen inside Restart() itself.
        EXPECT_EQ(engine->service<PrefStore>()->getInt("Money"), record->_Money)
            << "saved before any advertisement";
        // The reload has not happened yet, so this still refers to the old manager; the reference
        // turns false once that object is destroyed.
        Ref<GameManager> old = &gm();
        seconds(1);
        EXPECT_FALSE(old) << "the scene reloads either way";
        EXPECT_TRUE(GameManager::instance);
    }
}

TEST_F(GameScene, SquareRequestsFollowTheLevelNumber) {
    for (int level : {4, 6}) {
        play(3, level);
        // Counted after the level has loaded, so that requests made while loading are left out.
        size_t before = calls("CrossPromo.ShowSquare");
        gm().CloseHideSquare(true);
        EXPECT_EQ(calls("CrossPromo.ShowSquare") - before, level == 6 ? 1u : 0u) << "level " << level;
    }
}

TEST_F(GameScene, FailingTwiceChangesNothingMore) {
    play(3, 4);
    gm().FailVoid();
    gm().FailVoid();
    // Gives the fail panel time to reach full size and the tint time to reach its final alpha.
    seconds(1.5);
    EXPECT_EQ(calls("Analytics.level_fail"), 1u);
    EXPECT_TRUE(gm()._FailCanvas->enabled());
    EXPECT_EQ(gm()._FailBG->transform().localScale(), Vec3::one());
    EXPECT_NEAR(gm()._DamgeImg->color.a, 0.99f, 1e-3) << "the screen turns to the damage tint";
}

// A lost level stops: nothing more is scored (an enemy flung into the floor is not knocked out,
// dollars that burst just before the loss are not paid), taps reach only the fail screen, the
// play screen's buttons leave, and the retry starts the level again with the world running.
TEST_F(GameScene, ALostLevelStopsScoringAndOnlyTheFailScreenAnswers) {
    play(3, 4);  // Level04: a hostage at the second stop
    auto enemy = [&](Vec3 at) {
        auto tpl = engine->content().loadTemplate("templates/enemies/Enemy.json");
        return instantiate(*tpl, engine->scene(), at, Quat::identity())->getComponent<EnemySC>();
    };
    EnemySC* flung = enemy({-1, 0, 6});  // inside the dollar collector's reach
    EnemySC* burst = enemy({1, 0, 6});
    seconds(1);
    flung->StartMoveToPlayer();
    burst->StartMoveToPlayer();
    seconds(0.2);
    // Taken before the dollars burst and the level is lost, so any coin or knock-out scored after
    // this point shows up as a difference.
    int money = record->_Money, knockOuts = gm()._IntKO;
    burst->DollarSpawn();
    // Follows the burst with no frame in between, so the dollars are still on their way when the
    // level is lost.
    engine->scene().findObjectOfType<Hostage_SC>()->Fail();
    for (Rigidbody* part : flung->gameObject().getComponentsInChildren<Rigidbody>())
        part->setVelocity({0, -45, 0});  // fast enough to kill
    seconds(3);
    EXPECT_EQ(record->_Money, money) << "no coins while the level is lost";
    EXPECT_EQ(gm()._IntKO, knockOuts) << "no knock-outs either";
    EXPECT_EQ(gm().RestartButton->transform().localScale(), Vec3::zero());
    EXPECT_EQ(gm().CanselButt->transform().localScale(), Vec3::zero());

    UiSystem& ui = *engine->service<UiSystem>();
    Vec2 corners[4];
    // Has to succeed before going on, since the corners are not set until this call fills them.
    ASSERT_TRUE(ui.screenCorners(*engine, *engine->find("Canvas/SettingsButton"), corners));
    // Corners 0 and 2 are opposite each other, so their average is the button's center. The
    // topmost object there must be the fail screen's shade.
    EXPECT_EQ(ui.hitTest(*engine, (corners[0] + corners[2]) * 0.5f), engine->find("FailCanvas/Shade"))
        << "the play screen's buttons are out of reach";
    Ref<GameManager> lost = &gm();
    ASSERT_TRUE(ui.click(*engine->find("FailCanvas/FailBG/RetryButton")));
    seconds(0.5);
    EXPECT_FALSE(lost) << "the retry reloads the level";
    EXPECT_FALSE(engine->service<PhysicsWorld>()->paused());
    EXPECT_FALSE(gm().Fail);
}

TEST_F(GameScene, DelRopeReleasesEveryRopeOnTheObjectAndNoOther) {
    play(3, 4);
    ShootWeb& shooter = *ShootWeb::instance;
    Scene& s = engine->scene();
    auto body = [&](const char* name) { return s.createObject(name)->addComponent<Rigidbody>(); };
    Rigidbody *a = body("A"), *b = body("B"), *wall = body("Wall");
    // Builds a rope slot by hand. The first anchor starts at z 5, well away from the place where
    // released ropes go, so a release can be seen from its position.
    auto slot = [&](Rigidbody* one, Rigidbody* two) {
        ShootPool p;
        p._RigidB1 = one;
        p._RigidB2 = two;
        for (auto& anchor : p._Spher) anchor = s.createObject("Anchor");
        p._Spher[0]->transform().setPosition({0, 1, 5});
        return p;
    };
    // A is the first end of one rope and the second end of another, so both ends must be compared.
    // The wall is on all three ropes, so releasing A's must not spread to B's through it.
    shooter._ShootPool = {slot(a, wall), slot(wall, a), slot(b, wall)};
    auto parked = [&](int i) {
        // A released rope is recognized by its first anchor having been moved far behind the
        // course, below z -100.
        return shooter._ShootPool[static_cast<size_t>(i)]._Spher[0]->transform().position().z < -100;
    };
    gm().DelRope(s.createObject("Unroped"));
    EXPECT_FALSE(parked(0) || parked(1) || parked(2)) << "an object no rope holds changes nothing";
    gm().DelRope(&a->gameObject());
    EXPECT_TRUE(parked(0) && parked(1)) << "both ropes on A are released";
    EXPECT_FALSE(parked(2));
}

TEST_F(GameScene, TheStartOfRunPromotionIsAskedOncePerRunAndTheBannerEveryLevel) {
    play(3, 4);
    play(4, 5);
    // Both counts cover the two loads together: one promotion in total, but one banner for each
    // level.
    EXPECT_EQ(calls("CrossPromo.ShowInterstitial"), 1u);
    EXPECT_EQ(calls("Advertisement.ShowBanner"), 2u);
    EXPECT_EQ(engine->service<PrefStore>()->getInt("FirstL"), 1);
}

TEST_F(GameScene, RewardedButtonsWaitForAnAdvertisement) {
    play(3, 4);
    // The two icons only serve as pictures that can be told apart, and the restart button as an
    // image at hand.
    auto has = engine->content().loadAsset<Sprite>("icons/play");
    auto hasNot = engine->content().loadAsset<Sprite>("icons/lock");
    UiImage* button = gm().RestartButton.get();
    gm()._Chec_RV_Has(button, has, hasNot);
    EXPECT_EQ(button->sprite, has) << "one is loaded already";
    EXPECT_TRUE(button->raycastTarget);
    BrennoxSDK::Advertisement->ShowRewardedVideo([](bool) {});  // uses it up; the next one loads
    gm()._Chec_RV_Has(button, has, hasNot);
    EXPECT_EQ(button->sprite, hasNot);
    EXPECT_FALSE(button->raycastTarget) << "ignores taps until one is loaded";
    // Nothing calls the check again after this wait, so the button must go on watching by itself
    // and switch back when the next video is loaded.
    seconds(1.5);
    EXPECT_EQ(button->sprite, has);
    EXPECT_TRUE(button->raycastTarget);
}

TEST_F(GameScene, CoinsAndLevelCaptionShowTheRecord) {
    // Set before the level loads, so the counter has to pick up the record's amount when the scene
    // starts.
    record->_Money = 120;
    play(3, 7);
    EXPECT_EQ(gm()._CoinText->text, "120");
    EXPECT_EQ(gm().ActualLevel->text, "Level 7");
    // Adds to the record and rewrites the text in one call: 120 + 5 shows as 125 with no frame in
    // between.
    gm().CoinRefresh(5);
    EXPECT_EQ(record->_Money, 125);
    EXPECT_EQ(gm()._CoinText->text, "125");
}

}  // namespace

// A stored place the catalogue does not hold (a negative index, a level past the end, or one a
// content update took away) plays a course it does hold, and every part of the scene agrees.
TEST_F(GameScene, APlaceTheCatalogueLacksPlaysACourseItHolds) {
    struct Case {
        int tutorial, level, levels;  // levels: how many the catalogue keeps
        const char* course;
        int tutorialAfter, levelAfter;
    };
    for (Case c : {Case{3, 9, 10, "Level10", 3, 9}, Case{3, 43, 10, "Level06", 3, 5},
                   Case{3, -2, 10, "Level01", 3, 0}, Case{-1, 4, 10, "Tutorial0", 0, 4},
                   Case{8, 2, 10, "Level03", 3, 2}, Case{3, 7, 4, "Level01", 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.tutorial) + ", " + std::to_string(c.level) + " of " +
                     std::to_string(c.levels));
        auto catalogue = engine->content().loadAsset<Level_Arry>("data/Level_Arry.json");
        catalogue->_Levels.resize(static_cast<size_t>(c.levels));
        record->_TutorialLevel = c.tutorial;
        record->_Level = c.level;
        engine->loadSceneNow(1);
        seconds(0.05);
        EXPECT_NE(engine->find(c.course), nullptr);
        EXPECT_EQ(record->_TutorialLevel, c.tutorialAfter);
        EXPECT_EQ(record->_Level, c.levelAfter);
        EXPECT_EQ(bar().Index, c.levelAfter % 5) << "the progress bar reads the place after the move";
    }
}
