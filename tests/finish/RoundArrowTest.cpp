/*
 * Checks the bonus wheel, whose arrow swings over a dial of sectors and multiplies an award by the
 * sector it stops on. The first tests wire a wheel to a dial built in code and feed it angles,
 * which pins down the sector bounds without a scene. The next ones check the step to the following
 * level and the dial templates in the content. The last group plays a bonus level: the platform's
 * Active starts the wheel, the level is won before the player chooses, and a video or a decline
 * then leads to the next level.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Level_Arry.h"
#include "core/Level_progress.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTween.h"
#include "finish/FinishBonus.h"
#include "finish/FinishScene.h"
#include "finish/PrefabBonus.h"
#include "finish/RoundArrow.h"
#include "shooting/MovingPlayer.h"
#include "support/EngineFixture.h"

using namespace snap;

namespace {

// ---- The readings, on a dial built in code ----

class WheelReading : public snap::test::EngineTest {
  protected:
    RoundArrow* wheel = nullptr;
    PrefabBonus* dial = nullptr;

    void SetUp() override {
        GameObject* d = scene().createObject("Dial");
        dial = d->addComponent<PrefabBonus>();
        GameObject* arrow = scene().createObject("Arrow");
        arrow->transform().setParent(&d->transform(), false);
        dial->_Arrow = arrow;
        // The default sectors cover 0 to 180 without gaps, with the chest between x2 and x3; tests
        // that need another layout call setSectors again.
        setSectors({0, 40}, {40, 70}, {70, 110}, {110, 150}, {150, 180});
        wheel = scene().createObject("Wheel")->addComponent<RoundArrow>();
        wheel->_PrefB = dial;
        wheel->_Arrow = arrow;
        wheel->_Butttext = scene().createObject("Caption")->addComponent<UiText>();
        // With a base of 50 the captions are easy to check: x2 reads 100 and x5 reads 250.
        wheel->Money = 50;
    }
    void setSectors(std::pair<int, int> x2, std::pair<int, int> chest, std::pair<int, int> x3,
                    std::pair<int, int> x4, std::pair<int, int> x5) {
        std::tie(dial->x2_A, dial->x2_B) = x2;
        std::tie(dial->chestA, dial->chestB) = chest;
        std::tie(dial->x3_A, dial->x3_B) = x3;
        std::tie(dial->x4_A, dial->x4_B) = x4;
        std::tie(dial->x5_A, dial->x5_B) = x5;
    }
    // Sets the angle directly and takes one reading, so neither the arrow's transform nor the
    // swing's timing plays a part.
    void readAt(float degrees) {
        wheel->Range = degrees;
        wheel->ChechCount();
    }
};

TEST_F(WheelReading, AnAngleOnABoundBelongsToTheNextSector) {
    struct Case {
        float angle;
        int multiplier;
        bool chest;
        // A sector includes its lower bound and excludes its upper one: 39.99 still reads x2 while
        // 40 is the chest. The order of the rows matters at the end, because 180 matches no sector
        // and keeps the x5 left by 179.9.
        const char* caption;
    } cases[] = {{0, 2, false, "100"},    {39.99f, 2, false, "100"}, {40, 0, true, "???"},
                 {69.9f, 0, true, "???"}, {70, 3, false, "150"},     {110, 4, false, "200"},
                 {150, 5, false, "250"},  {179.9f, 5, false, "250"}, {180, 5, false, "250"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        readAt(c.angle);
        EXPECT_EQ(wheel->BonusHave, c.chest);
        EXPECT_EQ(wheel->_Butttext->text, c.caption);
        if (c.chest) {
            EXPECT_GE(wheel->Multipl, 8);
            EXPECT_LE(wheel->Multipl, 11);
        } else {
            EXPECT_EQ(wheel->Multipl, c.multiplier) << "180 lies in no sector: the last reading stays";
        }
    }
}

TEST_F(WheelReading, OverTheChestTheCaptionHidesAMultiplierOfEightToElevenDrawnAtEveryReading) {
    std::set<int> seen;
    // The draw is random, so it is repeated often enough that missing one of the four values is
    // practically impossible when they are equally likely.
    for (int i = 0; i < 200; ++i) {
        readAt(55);
        seen.insert(wheel->Multipl);
        EXPECT_EQ(wheel->_Butttext->text, "???");
    }
    EXPECT_EQ(seen, (std::set<int>{8, 9, 10, 11}));
}

TEST_F(WheelReading, TheArrowSweepsZeroToOneEightySoASectorBeyondItNeverPays) {
    // The x5 sector is put at 200 to 260, out of the arrow's reach, and x4 takes over the end of
    // the sweep.
    setSectors({0, 60}, {60, 90}, {90, 130}, {130, 180}, {200, 260});
    wheel->StartRot();
    std::set<int> seen;
    // Both start values lie outside the sweep, so the first sample replaces them.
    float lowest = 360, highest = -1;
    for (int i = 0; i < 6 * 60; ++i) {
        frames(1);
        float a = wheel->arrowAngle();
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        // The chest's multiplier varies from 8 to 11, so it is stored as 8 to keep the expected
        // set fixed.
        seen.insert(wheel->BonusHave ? 8 : wheel->Multipl);
    }
    EXPECT_LT(lowest, 5.0f);
    EXPECT_GT(highest, 175.0f);
    EXPECT_LE(highest, 180.01f);
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 8})) << "readings every 0.1 s meet every sector in the sweep";
    wheel->StopButton();
    float stopped = wheel->arrowAngle();
    frames(30);
    EXPECT_EQ(wheel->arrowAngle(), stopped) << "the stop button halts the swing";
}

TEST(WheelLevel, PastTheLastTemplateABonusLevelGoesOnFromTheFirst) {
    Engine engine{snap::test::testConfig(SNAPLINE_CONTENT_DIR)};
    const int count =
        static_cast<int>(engine.content().loadAsset<Level_Arry>(kLevelCataloguePath)->_Levels.size());
    for (int n : {10, 30, count}) {
        // The first argument is the index already advanced past the finished level. With 10
        // templates 8 and 9 are valid and stay, while 10 is one past the end and becomes 0.
        EXPECT_EQ(RoundArrow::nextLevel(n - 2, n), n - 2) << n;
        EXPECT_EQ(RoundArrow::nextLevel(n - 1, n), n - 1) << n;
        EXPECT_EQ(RoundArrow::nextLevel(n, n), 0) << n;
    }
}

// ---- The dial templates ----

uint32_t rgb(Color c) {
    // Adding 0.5 rounds to the nearest step instead of cutting off, so 0.5 becomes 128. Packed
    // into one integer, colours can be compared and kept in a set.
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255 + 0.5f); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

TEST(WheelDials, EachDialSplitsTheSweepIntoFiveSectorsAndLooksItsOwn) {
    Engine engine{snap::test::testConfig(SNAPLINE_CONTENT_DIR)};
    std::set<std::set<uint32_t>> looks;
    for (const char* name : {"DialClassic", "DialCandy", "DialNight"}) {
        SCOPED_TRACE(name);
        auto tpl = engine.content().loadTemplate(std::string("templates/finish/wheel/") + name + ".json");
        GameObject* root = instantiate(*tpl, engine.scene());
        auto* d = root->getComponent<PrefabBonus>();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->_Arrow.get(), nullptr);
        std::vector<std::pair<int, int>> sectors{{d->x2_A, d->x2_B},
                                                 {d->chestA, d->chestB},
                                                 {d->x3_A, d->x3_B},
                                                 {d->x4_A, d->x4_B},
                                                 {d->x5_A, d->x5_B}};
        // The sectors may lie in any order around the dial, so they are sorted by their start
        // before being checked for gaps and overlaps.
        std::sort(sectors.begin(), sectors.end());
        // Holds the end of the previous sector. Starting at 0 and finishing at 180 proves,
        // together with the edge checks, that the whole sweep is covered.
        int next = 0;
        for (auto [a, b] : sectors) {
            EXPECT_EQ(a, next) << "sectors meet edge to edge";
            EXPECT_LT(a, b);
            next = b;
        }
        EXPECT_EQ(next, 180);
        std::set<uint32_t> colours;
        for (UiImage* img : root->getComponentsInChildren<UiImage>())
            if (img->gameObject().name().rfind("Sector", 0) == 0) colours.insert(rgb(img->color));
        EXPECT_EQ(colours.size(), 5u);
        // A set of colour sets: two dials with the same palette would collapse into one entry and
        // fail the count of three at the end.
        looks.insert(colours);
        EXPECT_EQ(root->getComponentsInChildren<UiText>().size(), 4u) << "x2 to x5 printed on their sectors";
        EXPECT_NE(root->transform().find("ChestIcon"), nullptr) << "the chest sector shows a chest";
    }
    EXPECT_EQ(looks.size(), 3u);
}

// ---- The wheel in the game scene ----

class Wheel : public snap::test::FinishScene {
  protected:
    RoundArrow& wheel() { return *gm()._RoundArrow; }
    FinishBonus& platform() { return *engine->scene().findObjectOfType<FinishBonus>(); }
    void click(const char* path) {
        GameObject* o = engine->find(path);
        ASSERT_TRUE(o && engine->service<UiSystem>()->click(*o)) << path;
    }
    // The bonus level, with the player at its platform and the wheel swinging.
    void atTheWheel(int level = 7, int levelProgress = 8) {
        play(level, levelProgress);
        record->_Money = 100;
        // Calls the platform's entry directly, so the test need not run the player down the
        // course.
        platform().Active();
        seconds(kUntilSwing);
    }
    // The wheel starts 1 s after the platform; its panel grows for 0.5 s, then the arrow swings.
    static constexpr double kUntilSwing = 1.6;
};

TEST_F(Wheel, ReachingThePlatformHaltsThePlayerAndWinsTheLevelBeforeTheChoice) {
    play(7, 8);
    ASSERT_TRUE(Level_progress::instance->_BonusActive);
    int levelsWon = record->_MissLevel;
    platform().Active();
    EXPECT_EQ(gm()._MovingPlayer->_Speed, 0);
    EXPECT_EQ(wheel()._FinBonusSC.get(), &platform());
    EXPECT_FALSE(gm()._CanvasBonusChest->enabled());
    // Taken after Active, so the one completion counted below must come from the wheel's delayed
    // start and not from reaching the platform.
    size_t completions = calls("Analytics.level_complete");
    seconds(1.1);
    EXPECT_TRUE(gm()._CanvasBonusChest->enabled());
    EXPECT_TRUE(gm()._FinishWas);
    EXPECT_EQ(calls("Analytics.level_complete"), completions + 1);
    EXPECT_EQ(record->_Level, 8);
    EXPECT_EQ(record->_LevelProgress, 9);
    EXPECT_EQ(record->_MissLevel, levelsWon + 1);
    EXPECT_EQ(wheel().Money, 50) << "no headshots: the starting award";
    seconds(1);
    EXPECT_EQ(platform()._Platform->transform().localPosition().y, FinishBonusSettings::kPlatformY)
        << "the platform has dropped into place (its bounce is over in 2 s)";
    EXPECT_EQ(scaleOf(wheel()._Button), 1);
    const std::string caption = wheel()._Butttext->text;
    EXPECT_TRUE(caption == "???" || caption == formatCount("{0}", 50 * wheel().Multipl)) << caption;
}

// The catalogue's last bonus slot (the third of its last block) is followed by two more
// templates: its wheel moves on to the next one, not back to the first.
TEST_F(Wheel, TheLastBonusLevelOfTheCatalogueGoesOnToTheNextTemplate) {
    auto catalogue = engine->content().loadAsset<Level_Arry>(kLevelCataloguePath);
    const int count = static_cast<int>(catalogue->_Levels.size());
    // Templates come in blocks of five with the bonus level third, at offset 2. With 30 templates
    // the last block starts at 29 / 5 * 5 = 25, which gives 27, followed by 28 and 29.
    const int lastBonus = (count - 1) / 5 * 5 + 2;
    // A last block of fewer than three templates would have no bonus slot, and the index would run
    // past the catalogue.
    ASSERT_LT(lastBonus, count);
    play(lastBonus, lastBonus + 1);
    ASSERT_TRUE(Level_progress::instance->_BonusActive) << "template " << lastBonus << " of " << count;
    platform().Active();
    seconds(1.1);
    EXPECT_EQ(record->_Level, lastBonus + 1);
    EXPECT_EQ(record->_LevelProgress, lastBonus + 2);
}

TEST_F(Wheel, HeadshotsCountTwiceTowardTheBase) {
    play(7, 8);
    gm()._IntHeadShot = 3;
    gm()._IntKO = 5;
    platform().Active();
    seconds(1.1);
    // 50 + 3 * 2 = 56; the 5 knock-outs set above must leave no trace.
    EXPECT_EQ(wheel().Money, 56) << "knock-outs and the level term do not count here";
}

TEST_F(Wheel, APaidVideoPaysTheSectorOnceAndTheNextLevelFollowsFourSecondsLater) {
    atTheWheel();
    click("BonusCanvas/SpinButton");
    float stopped = wheel().arrowAngle();
    seconds(0.7);  // the video plays for 0.5 s
    ASSERT_TRUE(wheel()._WasClick);
    EXPECT_EQ(wheel().arrowAngle(), stopped);
    int paid = wheel().Money;
    // The payout replaces the base in Money with the prize, so Money must be read as the base only
    // before this point.
    EXPECT_EQ(paid, 50 * wheel().Multipl);
    EXPECT_EQ(record->_Money, 100 + paid);
    wheel().ActivGeneral(true);
    EXPECT_EQ(record->_Money, 100 + paid) << "a second reward callback pays nothing";
    Ref<GameManager> level = &gm();
    // The reward came about 0.5 s after the click, which puts the next level near 4.5 s. The
    // checks at 3.8 s and 5 s lie on either side of it.
    seconds(3.1);
    EXPECT_TRUE(level) << "the coins count in first";
    EXPECT_EQ(gm()._CoinText->text, std::to_string(record->_Money));
    seconds(1.2);
    EXPECT_FALSE(level) << "the next level";
    EXPECT_EQ(record->_Level, 8);
}

TEST_F(Wheel, TheChestSectorPaysEightToElevenTimesAndOpensTheLid) {
    atTheWheel();
    // The swing has to stop first, or it would move the arrow off the angle set by hand below.
    wheel().StopButton();
    PrefabBonus& d = *wheel()._PrefB;
    float mid = (d.chestA + d.chestB) / 2.0f;
    wheel()._Arrow->transform().setLocalEulerAngles({0, 0, mid});
    // Readings come every 0.1 s, so this wait is long enough for the wheel to read the new angle
    // before the click.
    seconds(0.2);
    EXPECT_EQ(wheel()._Butttext->text, "???");
    Quat lid = platform()._ChestHead->transform().localRotation();
    click("BonusCanvas/SpinButton");
    seconds(0.7);
    ASSERT_TRUE(wheel()._WasClick);
    EXPECT_TRUE(wheel().BonusHave);
    EXPECT_GE(wheel().Multipl, 8);
    EXPECT_LE(wheel().Multipl, 11);
    EXPECT_EQ(record->_Money, 100 + 50 * wheel().Multipl);
    seconds(1);
    EXPECT_EQ(wheel()._Butttext->text, formatCount("{0}", wheel().Money))
        << "the caption counts up to the prize";
    EXPECT_NE(platform()._ChestHead->transform().localRotation(), lid) << "the lid opens";
}

TEST_F(Wheel, DecliningPaysNothingAndTheNextLevelFollowsOneSecondLater) {
    atTheWheel();
    seconds(2.6);  // no-thanks fades in after 2 s
    click("BonusCanvas/NoThanks");
    Ref<GameManager> level = &gm();
    // Calls the spin button's handler after the decline; the count of video requests shows that
    // the first choice stands.
    wheel().GeneralVoid();
    EXPECT_EQ(calls("Advertisement.ShowRewardedVideo"), 0u) << "after a decline the button asks for no video";
    seconds(0.8);
    EXPECT_TRUE(level);
    EXPECT_EQ(record->_Money, 100);
    seconds(0.5);
    EXPECT_FALSE(level);
    EXPECT_EQ(record->_Money, 100);
    EXPECT_EQ(record->_Level, 8);
}

TEST_F(Wheel, AVideoAnsweringAfterTheLevelWasLeftTouchesNothing) {
    atTheWheel();
    click("BonusCanvas/SpinButton");
    // Leaves the level while the video is still playing, so its answer arrives when the wheel that
    // asked for it is gone.
    gm().JustRestart();
    seconds(1.5);
    EXPECT_EQ(record->_Money, 100);
    // wheel() looks the object up through the current manager, so this is the new level's wheel
    // and not the one that was clicked.
    EXPECT_FALSE(wheel().started()) << "a fresh level, its wheel idle";
}

TEST_F(Wheel, FinishingOnTheLastTemplateGoesOnAtTheFirst) {
    play(7, 8);
    // The scene loaded is an ordinary bonus level; only the saved index is moved to the end,
    // because the last template need not have a wheel. The advance then reaches the template count
    // and wraps to 0.
    record->_Level = static_cast<int>(wheel()._LevelArry->_Levels.size()) - 1;
    platform().Active();
    seconds(1.1);
    EXPECT_EQ(record->_Level, 0);
}

}  // namespace
