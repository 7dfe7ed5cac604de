/*
 * Plays a level's finish in the game scene and checks what the player is paid, how the saved level
 * and mission counters move, and which screen comes next. The usual path is that play or
 * playTutorial brings up a level, the test adjusts the saved record or the scene's counters,
 * _FinishGO starts the sequence, and seconds lets engine time run to the moment of interest.
 * Results are read from record, which outlives a change of level, and from scene objects, which do
 * not. A Ref taken beforehand therefore turns false once the level has been left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/Level_Arry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiTween.h"
#include "finish/ChestRoom.h"
#include "finish/FinishScene.h"

using namespace snap;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

TEST(FinishAward, AddsTheCountsAndALevelTermCappedAt500) {
    struct Case {
        int base, knockOuts, headShots, levelProgress, award;
    };
    // The level term is ten times the progress, at most 500: 50 + 3 + 2 + 70 = 125, progress 49
    // gives 50 + 490 = 540, and progress 60 stops at 50 + 500. In the last row both the sum and 10
    // * (1 << 30) exceed an int, so the award has to saturate instead of wrapping to a negative
    // payout.
    for (Case c :
         {Case{50, 0, 0, 0, 50}, Case{50, 3, 2, 7, 125}, Case{50, 0, 0, 49, 540}, Case{50, 0, 0, 60, 550},
          Case{300, 4, 1, 250, 805}, Case{kMaxInt - 10, 6, 6, 1 << 30, kMaxInt}})
        EXPECT_EQ(FinishSC::award(c.base, c.knockOuts, c.headShots, c.levelProgress), c.award)
            << "level " << c.levelProgress;
}

class Finish : public snap::test::FinishScene {
  protected:
    GameObject* object(const char* path) { return engine->find(path); }
    // ASSERT_TRUE returns only from this helper, so after a failed click the test body still runs
    // on.
    void click(const char* path) { ASSERT_TRUE(engine->service<UiSystem>()->click(*object(path))) << path; }
};

// The finish starts at t0; the gun panel opens at t0 + 1.5 s and hands over at about t0 + 3.2 s;
// the offer's ticks follow 1.4, 2.4 and 3.4 s later (the first at about t0 + 4.6 s).
constexpr double kUntilOffer = 3.8, kUntilLastTick = 7;

TEST_F(Finish, TheAwardUsesTheMultipliedCountsAndTheLevelBeforeItsAdvance) {
    play(2, 7);
    gm()._IntKO = 3;
    gm()._IntHeadShot = 2;
    // The factor applies to both counts, so 3 knock-outs pay 6 and 2 headshots pay 4.
    finish()._BonysInt = 2;
    int levelsWon = record->_MissLevel;
    finish()._FinishGO();
    EXPECT_TRUE(gm()._CanvasSucess->enabled());
    seconds(0.6);
    // The 70 is ten times the progress of 7 the level was played with. If the record advanced to 8
    // before the award was computed, the total would be 140 instead of 130.
    EXPECT_EQ(gm()._FinishScoreInt, 50 + 6 + 4 + 70);
    EXPECT_EQ(finish()._CoinTextFin->text, "130");
    EXPECT_EQ(finish()._TextKO->text, "+6");
    EXPECT_EQ(finish()._TextHS->text, "+4");
    seconds(1.2);
    EXPECT_EQ(record->_Level, 3);
    EXPECT_EQ(record->_LevelProgress, 8);
    EXPECT_EQ(record->_MissLevel, levelsWon + 1);
    EXPECT_EQ(scaleOf(gun()._MainBG), 1) << "past the tutorial the gun panel comes next";
}

TEST_F(Finish, TheOfferCountsDownAndTheVideoPaysTheFactorItStoppedAt) {
    struct Case {
        int level, levelProgress, first, last, award;
    };
    // The awards behind the two rows are 50 + 4 * 10 = 90 and 300 + 20 * 10 = 500, so the second
    // level starts from a higher base. Three ticks take the factor from 5 to 2 and from 10 to 7.
    for (Case c : {Case{3, 4, 5, 2, 90}, Case{9, 20, 10, 7, 500}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        play(c.level, c.levelProgress);
        record->_Money = 100;
        finish()._FinishGO();
        seconds(kUntilOffer);
        EXPECT_EQ(finish()._AdsMultiScore->text, formatCount("X{0}", c.first));
        EXPECT_EQ(scaleOf(finish()._SuceButX2), 1);
        seconds(kUntilLastTick - kUntilOffer);
        EXPECT_EQ(finish()._AdsMultiScore->text, formatCount("X{0}", c.last)) << "three ticks, then it stays";
        click("SuccessCanvas/XButton");
        seconds(2);
        // The video multiplies the whole award by the factor on display at the tap: 100 + 90 * 2 =
        // 280 in the first row and 100 + 500 * 7 = 3600 in the second.
        EXPECT_EQ(record->_Money, 100 + c.award * c.last);
        // The video ends somewhere within the 2 s just waited, so the stored time may lag the
        // clock by that much; the extra 0.1 s is slack.
        EXPECT_NEAR(save->DelayTime, engine->clock().time(), 2.1)
            << "the paid video restarts the pacing clock";
    }
}

TEST_F(Finish, DecliningPaysTheAwardOnceEvenIfACountdownTickFollows) {
    play(3, 4);
    record->_Money = 100;
    finish()._FinishGO();
    seconds(kUntilOffer);
    finish().Claim();
    // The second choice comes in the same frame as the first, before any scene change could hide
    // the button, so only the code's own record of the choice can turn it down.
    finish().ClaimX2();
    seconds(2);
    // The first tick falls inside the 2 s wait, since 3.8 + 2 is past 4.6. A payout scaled by the
    // factor as it stands after that tick would come out below the 90 expected next.
    EXPECT_LT(finish()._AdsMultipl, 1) << "a tick came after the choice";
    EXPECT_EQ(record->_Money, 100 + 90);
    EXPECT_EQ(calls("Advertisement.ShowRewardedVideo"), 0u) << "the x-button is dead once the player chose";
    // The Ref does not keep the manager alive. It turns false when the scene is replaced, which is
    // how the test sees the next level load.
    Ref<GameManager> hub = &gm();
    seconds(2);
    EXPECT_FALSE(hub) << "the next level loads";
    EXPECT_EQ(record->_Money, 190);
}

// A player near the coin limit stays at it, whichever payout lands the coins; the level counters
// stop at their limit too.
TEST_F(Finish, CoinsAndCountsNearTheLimitStopAtIt) {
    struct Case {
        // The payout runs as a closure after play has loaded a fresh level, because finish(), gm()
        // and gun() must resolve to that level's objects and not to those of the previous round.
        const char* payout;
        std::function<void()> pay;
    };
    const Case cases[] = {
        {"the award, declining the video",
         [this] {
             finish()._FinishGO();
             seconds(kUntilOffer);
             finish().Claim();
             seconds(2);
         }},
        {"the award times the video's factor",
         [this] {
             finish()._FinishGO();
             seconds(kUntilOffer);
             finish().ClaimX2();
             seconds(3);
         }},
        {"a collected dollar", [this] { gm().CoinRefresh(100); }},
        {"the gun panel's coin offer",
         [this] {
             gun()._GunEmpty = true;
             gun().UnlockADSvoid(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payout);
        play(3, kMaxInt);
        // This leaves room for 47 coins below the int limit of 2147483647, less than the smallest
        // payout in the table, so an unchecked addition would overflow in each case.
        record->_Money = 2147483600;
        record->_MissLevel = kMaxInt;
        c.pay();
        EXPECT_EQ(record->_Money, kMaxInt);
        // The dollar and the gun offer do not finish a level; for them these two checks only show
        // that the counters keep the values set above.
        EXPECT_EQ(record->_LevelProgress, kMaxInt);
        EXPECT_EQ(record->_MissLevel, kMaxInt);
    }
}

TEST_F(Finish, AVideoThatEndsWithoutRewardLeavesNoThanks) {
    play(3, 4);
    record->_Money = 100;
    finish()._FinishGO();
    seconds(kUntilLastTick);
    // The reward callback is called directly with false, as when a video closes early. All three
    // ticks are over by now, so no countdown change mixes into the result.
    finish().RewordADS(false);
    seconds(1);
    EXPECT_FALSE(finish()._WasClaim);
    EXPECT_EQ(record->_Money, 100);
    EXPECT_TRUE(finish()._NoThanksBut->raycastTarget) << "the player can still decline";
    click("SuccessCanvas/NoThanks");
    seconds(2);
    // Declining pays the plain 50 + 40 = 90; neither the factor nor the unrewarded video leaves a
    // trace in the sum.
    EXPECT_EQ(record->_Money, 190);
}

// The last template is the catalogue's own, however many levels it lists.
TEST_F(Finish, AfterTheLastTemplateTheGameGoesOnFromTemplateFive) {
    auto catalogue = engine->content().loadAsset<Level_Arry>(kLevelCataloguePath);
    const int last = static_cast<int>(catalogue->_Levels.size()) - 1;
    // Were the last index not above the wrap target, the two transitions below could not be told
    // apart.
    ASSERT_GT(last, Level_Arry::kWrapToLevel);
    // The first pair shows that the last template is still played, the second that only leaving it
    // wraps. A limit one too low would skip the last template.
    for (auto [from, to] : {std::pair{last - 1, last}, std::pair{last, Level_Arry::kWrapToLevel}}) {
        play(from, from + 1);
        finish()._FinishGO();
        seconds(2);
        EXPECT_EQ(record->_Level, to) << "from " << from << " of " << last + 1;
    }
}

TEST_F(Finish, ThreeKeysOpenTheInvitationInsteadOfTheNextLevel) {
    for (int keys : {2, 3}) {
        SCOPED_TRACE(std::to_string(keys) + " keys");
        play(3, 4);
        record->_KeyHave = keys;
        finish()._FinishGO();
        seconds(kUntilOffer);
        finish().Claim();
        Ref<GameManager> hub = &gm();
        seconds(4);
        // With two keys the level has been replaced by now and the Ref is false. With three the
        // scene must stay, because the invitation belongs to it.
        EXPECT_EQ(static_cast<bool>(hub), keys == 3) << "the invitation waits for the player";
        if (keys != 3) continue;
        EXPECT_EQ(record->_KeyHave, 0);
        EXPECT_EQ(scaleOf(finish().ChestInter), 1);
        click("SuccessCanvas/ChestInvite");
        seconds(1);
        EXPECT_TRUE(hub) << "the chest room keeps the player on this level";
        ASSERT_TRUE(ChestRoom::instance);
        EXPECT_TRUE(ChestRoom::instance->isOpen());
    }
}

TEST_F(Finish, ASecondFinishColliderDoesNotRestartTheSequence) {
    play(3, 4);
    auto line = engine->content().loadTemplate("templates/finish/FinishLine.json");
    instantiate(*line, engine->scene(), Vec3{0, 0, 40}, Quat::identity());
    // Each sensor is a small falling body tagged as a finish collider. The two start at heights 4
    // and 8, so they reach the line one after the other and the second arrives while the sequence
    // is already running.
    auto dropper = [&](float height) {
        GameObject* o = engine->scene().createObject("Sensor");
        o->setTag("Finish");
        o->transform().setPosition({0, height, 40});
        o->addComponent<Rigidbody>();
        o->addComponent<SphereCollider>()->setRadius(0.2f);
    };
    dropper(4);
    dropper(8);
    int levelsWon = record->_MissLevel;
    seconds(2.5);
    EXPECT_TRUE(finish()._WinWas);
    EXPECT_EQ(record->_MissLevel, levelsWon + 1);
    EXPECT_EQ(record->_LevelProgress, 5) << "advanced once";
}

TEST_F(Finish, AKeyFloatsOverTheCourseOnlyOnNormalLevelsWithRoomForIt) {
    struct Case {
        const char* what;
        int level, tutorial, keys;
        bool placed;
    };
    for (Case c : {Case{"normal level", 3, 3, 2, true}, Case{"three keys held", 3, 3, 3, false},
                   Case{"boss level", 4, 3, 0, false}, Case{"bonus level", 7, 3, 0, false},
                   Case{"tutorial", 3, 2, 0, false}}) {
        SCOPED_TRACE(c.what);
        int placed = 0;
        for (int attempt = 0; attempt < 12; ++attempt) {
            // The record is filled in before the scene loads, since the decision to place a key is
            // made as the new level starts up.
            record->_TutorialLevel = c.tutorial;
            record->_Level = c.level;
            record->_KeyHave = c.keys;
            engine->loadSceneNow(1);
            // A finish line 60 m down the course, there before the finish controller's first frame.
            instantiate(*engine->content().loadTemplate("templates/finish/FinishLine.json"), engine->scene(),
                        Vec3{0, 0, 60}, Quat::identity());
            seconds(0.05);
            GameObject* key = engine->scene().findWithTag("Key");
            // A missing key is no failure here: placement is random, so only the count over all
            // twelve attempts is judged.
            if (!key) continue;
            ++placed;
            Vec3 at = key->transform().position();
            if (GameObject* spot = engine->find("KeySpot")) {
                EXPECT_LT(distance(at, spot->transform().position()), 1e-3f) << "at the course's own spot";
            } else {
                EXPECT_LE(std::abs(at.x), 2.12f);
                EXPECT_TRUE(at.y >= 4.17f && at.y <= 5.7f) << at.y;
                // The upper bound depends on the course: the key must hang at least 6 m short of
                // the distance between player and finish, and not before z = 25.
                float d = distance(gm()._TransPlayer->transform().position(),
                                   engine->find("FinishMain")->transform().position());
                EXPECT_TRUE(at.z >= 25 && at.z <= d - 6) << at.z;
            }
            Quat before = key->transform().rotation();
            seconds(2.5);
            EXPECT_GT(angleBetween(before, key->transform().rotation()), 10) << "it turns";
        }
        // For the excluded levels one key in twelve attempts is enough to fail; the normal level
        // needs at least one key but not twelve.
        EXPECT_EQ(placed > 0, c.placed) << placed << " of 12";
        if (c.placed) {
            EXPECT_LT(placed, 12) << "placed by chance, not every time";
        }
    }
}

TEST_F(Finish, ThePreFinishReportsOnceAndAColourBlockSwellsOnce) {
    play(3, 4);
    Scene& s = engine->scene();
    instantiate(*engine->content().loadTemplate("templates/finish/PreFinish.json"), s, Vec3{0, 0, 40},
                Quat::identity());
    instantiate(*engine->content().loadTemplate("templates/finish/FinishLine.json"), s, Vec3{0, 0, 60},
                Quat::identity());
    // Two player parts cross the pre-finish at different times, as the limbs of one body would,
    // yet only one report may result.
    for (float height : {4.0f, 8.0f}) {
        GameObject* o = s.createObject("PlayerPart");
        o->setTag("Player");
        o->transform().setPosition({0, height, 40});
        o->addComponent<Rigidbody>();
        o->addComponent<SphereCollider>()->setRadius(0.2f);
    }
    GameObject* block = s.findWithTag("FinColor");
    GameObject* catcher = engine->find("FinishLine/ColorBlocks/Catcher");
    // The block starts just above the catcher and falls into it, so the swelling comes from a real
    // physics contact.
    block->transform().setPosition(catcher->transform().position() + Vec3{0, 1.5f, 0});
    seconds(2.5);
    size_t prefinish = 0;
    // Custom events share one call name, so the event is recognised by searching the text of the
    // recorded call.
    for (const Json& call : BrennoxSDK::instance->calls().named("Analytics.custom"))
        if (call.dump().find("Level_prefinish") != std::string::npos) ++prefinish;
    EXPECT_EQ(prefinish, 1u);
    EXPECT_EQ(block->transform().localScale(), (Vec3{96, 96, 450}));
    EXPECT_EQ(block->tag(), "Player") << "so the same block swells only once";
    EXPECT_EQ(scaleOf(engine->find("FinishLine/ColorBlocks/HintHand")), 0)
        << "the first block removes the hints";
}

TEST_F(Finish, TutorialLevelsClearTheMissionsAndKeepTheLevel) {
    for (int tutorial : {1, 2}) {
        SCOPED_TRACE("tutorial " + std::to_string(tutorial));
        record->_Level = 4;
        record->_LevelProgress = 6;
        // Pointers are needed because the loop writes to the record. The web counter is filled
        // too, so that the check further down can tell it was spared by the reset.
        for (int* counter : {&record->_MissKey, &record->_MissHead, &record->_MissKnock, &record->_MissLevel,
                             &record->_MissBoss, &record->_MissBomb, &record->_MissMoney, &record->_MissWall,
                             &record->_MissHostage, &record->MissionWeb})
            *counter = 5;
        playTutorial(tutorial);
        finish()._FinishGO();
        seconds(1);
        EXPECT_EQ(scaleOf(finish().TutorialCompl), tutorial == 2 ? 1 : 0) << "the banner ends the tutorial";
        EXPECT_EQ(record->_TutorialLevel, tutorial + 1);
        EXPECT_EQ(record->_Level, 4);
        EXPECT_EQ(record->_LevelProgress, 6);
        for (int counter :
             {record->_MissKey, record->_MissHead, record->_MissKnock, record->_MissLevel, record->_MissBoss,
              record->_MissBomb, record->_MissMoney, record->_MissWall, record->_MissHostage})
            EXPECT_EQ(counter, 0);
        EXPECT_EQ(record->MissionWeb, 5) << "the web mission is left alone";
        EXPECT_EQ(scaleOf(gun()._MainBG), 0) << "no gun panel in the tutorial";
        // The money is read after the finish and before the tap, so the increase checked below can
        // only come from the continue button.
        int money = record->_Money;
        click("SuccessCanvas/TutorialContinue");
        seconds(1.5);
        EXPECT_EQ(record->_Money, money + gm()._FinishScoreInt);
    }
}

// The finish screen is on top of the whole play screen and its menus: what shows through the
// dimmed background cannot be tapped, and no other canvas of the scene draws over it.
TEST_F(Finish, TheFinishScreenIsAboveEveryPlayAndMenuCanvas) {
    playTutorial(0);  // the shop button is still up on the first tutorial
    finish()._FinishGO();
    seconds(1);
    UiSystem& ui = *engine->service<UiSystem>();
    Vec2 c[4];
    ASSERT_TRUE(ui.screenCorners(*engine, *object("Canvas/ShopButton"), c));
    // c[0] and c[2] are opposite corners, so their mean is the middle of the shop button. The hit
    // test there must return something of the finish screen lying over it.
    GameObject* hit = ui.hitTest(*engine, (c[0] + c[2]) * 0.5f);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->path().starts_with("SuccessCanvas")) << hit->path();
    const Canvas& screen = *gm()._CanvasSucess;
    for (Canvas* other : engine->scene().findObjectsOfType<Canvas>()) {
        const std::string& name = other->gameObject().name();
        if (name == "SuccessCanvas" || name == "FailCanvas") continue;
        if (name == "ChestCanvas") {
            EXPECT_TRUE(Canvas::drawsBelow(screen, *other)) << "the chest room opens over the finish screen";
            continue;
        }
        EXPECT_TRUE(Canvas::drawsBelow(*other, screen)) << name;
    }
}

// The continue button grows in once and, tapped, leaves for good: its own press punch does not
// bring it back (it used to pop in a second time when the punch ended after the shrink).
TEST_F(Finish, TheTutorialContinueButtonComesInOnceAndLeavesWhenTapped) {
    playTutorial(0);
    UiSystem& ui = *engine->service<UiSystem>();
    GameObject& button = *object("SuccessCanvas/TutorialContinue");
    auto drawnWidth = [&] {
        Vec2 c[4];
        return ui.screenCorners(*engine, button, c) ? c[1].x - c[0].x : 0.0f;
    };
    finish()._FinishGO();
    int rises = 0;
    bool shown = false, tapped = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        seconds(1 / 60.0);
        bool now = drawnWidth() > 1;
        // Counts changes from hidden to drawn. Looking after each frame also catches a button that
        // reappears for just a few frames.
        rises += now && !shown;
        shown = now;
        if (!tapped && frame == 90) {
            ASSERT_TRUE(shown) << "the button is up 1.5 s into the finish";
            Vec2 c[4];
            ui.screenCorners(*engine, button, c);
            Vec2 centre = (c[0] + c[2]) * 0.5f;
            // The tap enters as pointer events instead of through click(), so the button goes
            // through its press reaction as well as its action.
            input->pushPointer({PointerEvent::Phase::Down, centre, 0, false});
            input->pushPointer({PointerEvent::Phase::Up, centre, 0, false});
            tapped = true;
        }
    }
    EXPECT_TRUE(finish()._WasClaim) << "the tap reached the button";
    EXPECT_EQ(rises, 1);
    EXPECT_FALSE(shown);
}

}  // namespace
