// The developer tools: the test level's chunks, its settings panel, the cheat menu, the frame
// counter, and the game scene building the test level until the tester goes back.
#include <gtest/gtest.h>

#include <map>

#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "core/ProcedurLevel.h"
#include "core/UiActions.h"
#include "enemies/Boss_SC.h"
#include "enemies/devtools/CHank.h"
#include "enemies/devtools/CheetMenu.h"
#include "enemies/devtools/FPS_counter.h"
#include "enemies/devtools/LevelCheet.h"
#include "enemies/devtools/SO_TestLevel.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

using namespace snap;

namespace {

// Drives each developer tool through its public methods and checks what it leaves behind:
// surviving child objects, clamped numbers, caption texts and material colours. The first fixtures
// build a tool by hand in a small scene, wiring its fields before it wakes or before the first
// frame. The chunk and panel tests steer the tool through a shared settings record, which they
// also read back. The later tests use the real game scene, where that record carries the test
// level across reloads, and finally the game binary itself.
bool near(Color a, Color b) {
    // Neighbouring 8-bit channel values differ by about 0.0039, so this tolerance absorbs float
    // rounding yet still tells 0x88 from 0x89.
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// ---- Chunks --------------------------------------------------------------------------------

class TestLevelChunk : public test::EngineTest {
  protected:
    std::shared_ptr<SO_TestLevel> settings = std::make_shared<SO_TestLevel>();

    struct Built {
        GameObject* root;
        std::vector<GameObject*> enemies, obstacles;
        GameObject *tnt, *guns;
    };
    // A chunk of `enemies` enemies and `obstacles` obstacles, set up as the test level wakes it.
    Built build(int enemies, int obstacles, int tip = 2) {
        Built b{};
        b.root = scene().createObject("Chunk");
        // The chunk stays inactive while its lists and settings are filled in, because it does its
        // thinning as it wakes. Activating it earlier would let it run on empty lists.
        b.root->setActive(false);
        CHank* c = b.root->addComponent<CHank>();
        for (int i = 0; i < enemies; ++i) {
            b.enemies.push_back(scene().createObject("Enemy", &b.root->transform()));
            c->_GOEnemy.emplace_back(b.enemies.back());
        }
        for (int i = 0; i < obstacles; ++i) {
            b.obstacles.push_back(scene().createObject("Obstacle", &b.root->transform()));
            c->_Obstacl.emplace_back(b.obstacles.back());
        }
        b.tnt = scene().createObject("TNT", &b.root->transform());
        b.guns = scene().createObject("Guns", &b.root->transform());
        c->_TNT = b.tnt;
        c->_Guns = b.guns;
        c->_So_test = settings;
        c->_Tip = tip;
        b.root->setActive(true);
        // Destroyed children remain in the hierarchy until a frame has passed, so counting before
        // this would still include them.
        frames(1);  // the destroys land
        return b;
    }
};

// Counts the chunk's children of a name that are still there.
int kept(GameObject* root, const char* name) {
    int n = 0;
    for (Transform* t : root->transform().children())
        if (t->gameObject().name() == name) ++n;
    return n;
}

TEST_F(TestLevelChunk, KeepsTheEnemyCountOrOneMoreSeventyOneTimesInAHundredFewer) {
    settings->_EnemyCount = 3;
    // Maps a number of surviving enemies to how many of the builds ended with it.
    std::map<int, int> seen;
    const int runs = 400;
    for (int i = 0; i < runs; ++i) ++seen[kept(build(8, 0).root, "Enemy")];
    // Two distinct counts, together with the sum below equal to the number of runs, prove that the
    // outcomes were 3 and 4. With a 5 among them the sum would fall short.
    ASSERT_EQ(seen.size(), 2u) << "only 3 or 4 enemies stay";
    EXPECT_EQ(seen[3] + seen[4], runs);
    // Over 400 builds the share has a standard deviation of about 0.023, so the margin of 0.07 is
    // roughly three of them.
    EXPECT_NEAR(seen[3] / static_cast<double>(runs), 0.71, 0.07);
    // A list shorter than the count keeps everything it has.
    EXPECT_EQ(kept(build(2, 0).root, "Enemy"), 2);
}

TEST_F(TestLevelChunk, KeepsTenthsOfItsObstaclesAndAllOfThemAtTen) {
    struct Case {
        int count, length, kept;
    };
    // The expected numbers fit count * length / 10 in whole numbers, plus one, capped at the
    // length. Five tenths of 10 gives 5 + 1 = 6, one tenth of 6 gives 0 + 1 = 1, and ten tenths of
    // 3 gives 4, capped at 3.
    for (Case c : {Case{10, 10, 10}, Case{10, 3, 3}, Case{5, 10, 6}, Case{1, 6, 1}, Case{1, 10, 2}}) {
        settings->_ObstaclCount = c.count;
        EXPECT_EQ(kept(build(0, c.length).root, "Obstacle"), c.kept) << c.count << " tenths of " << c.length;
    }
}

TEST_F(TestLevelChunk, TheTogglesTakeTheTntAndTheGunnersAway) {
    settings->_Bomb = false;
    settings->_Guns = false;
    // One build proves little, since both objects may vanish by chance even when allowed. With a
    // 29 in 100 chance to stay, TNT whose toggle was ignored would be missing from all 20 builds
    // about once in a thousand.
    for (int i = 0; i < 20; ++i) {
        Built b = build(1, 1);
        EXPECT_EQ(kept(b.root, "TNT") + kept(b.root, "Guns"), 0);
    }
    // Allowed, they stay by chance: the TNT about 29 times in 100, the gunners about 59.
    settings->_Bomb = settings->_Guns = true;
    int tnt = 0, guns = 0;
    for (int i = 0; i < 300; ++i) {
        Built b = build(1, 1);
        tnt += kept(b.root, "TNT");
        guns += kept(b.root, "Guns");
    }
    EXPECT_NEAR(tnt / 300.0, 0.29, 0.08);
    EXPECT_NEAR(guns / 300.0, 0.59, 0.08);
}

TEST_F(TestLevelChunk, ScattersOnlyTheListItsKindNames) {
    settings->_EnemyCount = 7;
    Built b = build(8, 10, CHankSettings::kJitterObstacles);
    for (Transform* t : b.root->transform().children()) {
        Vec3 p = t->localPosition();
        // Enemies were created at the chunk's origin, so an exact zero shows that this kind left
        // their list alone.
        if (t->gameObject().name() == "Enemy") {
            EXPECT_EQ(p, Vec3::zero());
        }
        // The TNT and the gunners are children of the same root and are passed over here.
        // Obstacles may shift by up to half a unit along x and z, but must not rise or tilt about
        // x.
        if (t->gameObject().name() != "Obstacle") continue;
        EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(p.z), 0.5f + 1e-5f);
        EXPECT_EQ(p.y, 0);
        EXPECT_LE(std::abs(t->localEulerAngles().x), 1e-3f);
    }
}

// ---- The settings panel --------------------------------------------------------------------

class TestLevelSettings : public test::EngineTest {
  protected:
    std::shared_ptr<SO_TestLevel> settings = std::make_shared<SO_TestLevel>();
    std::shared_ptr<Material> enemy = std::make_shared<Material>(), wall = std::make_shared<Material>(),
                              obstacle = std::make_shared<Material>();
    LevelCheet* panel = nullptr;
    UiText *enemies = nullptr, *boss = nullptr;

    void SetUp() override {
        settings->_EnemyColor = Color{1, 0, 0, 1};
        settings->_WallColor = Color{0, 1, 0, 1};
        settings->_ObstacleColor = Color{0, 0, 1, 1};
        GameObject* o = scene().createObject("LevelSettings");
        // Kept inactive until the record, materials and captions are wired, since the panel paints
        // the materials and closes itself when it is created.
        o->setActive(false);
        enemies = scene().createObject("Enemies", &o->transform())->addComponent<UiText>();
        boss = scene().createObject("Boss", &o->transform())->addComponent<UiText>();
        panel = o->addComponent<LevelCheet>();
        panel->_So_Test = settings;
        panel->_MatEnemy = enemy;
        panel->_MatWall = wall;
        panel->_MatObstacle = obstacle;
        panel->_NumberEnemy = enemies;
        panel->_BossNumber = boss;
        o->setActive(true);
    }
};

TEST_F(TestLevelSettings, CountsStayInTheirRangesAndTheCaptionsFollow) {
    settings->_EnemyCount = 3;
    // 3 - 10 would give -7 and stops at 1. Below, boss 2 + 5 stops at 3, and the obstacle count
    // stays between 1 and 10.
    panel->ChangeCountEnemy(-10);
    EXPECT_EQ(settings->_EnemyCount, 1);
    EXPECT_EQ(enemies->text, "COUNT \nEnemy\n 1");
    settings->_BossNumb = 2;
    panel->ChangeCountBoss(+5);
    EXPECT_EQ(settings->_BossNumb, 3);
    EXPECT_EQ(boss->text, "NUMBER \nBOSS\n 3");
    settings->_ObstaclCount = 10;
    panel->ChangeCountObstacle(+1);
    EXPECT_EQ(settings->_ObstaclCount, 10);
    panel->ChangeCountObstacle(-20);
    EXPECT_EQ(settings->_ObstaclCount, 1);
}

TEST_F(TestLevelSettings, AtCreationItClosesAndPaintsTheMaterials) {
    EXPECT_EQ(panel->transform().localScale(), Vec3::zero());
    EXPECT_TRUE(near(enemy->color, Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(wall->color, Color{0, 1, 0, 1}));
    EXPECT_TRUE(near(obstacle->color, Color{0, 0, 1, 1}));
}

TEST_F(TestLevelSettings, AColourThatDoesNotParseChangesNothingButRepaints) {
    // Black stands for a change made behind the panel's back. The rejected five-digit text must
    // leave the record as it was, yet both materials return to the record's colours, the wall
    // included, although the enemy's method was called.
    enemy->color = wall->color = Color::black();  // drawn otherwise since
    panel->_ColorEnemyChange("#12345");
    EXPECT_TRUE(near(settings->_EnemyColor, Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(enemy->color, Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(wall->color, Color{0, 1, 0, 1}));
    panel->_ColorWallChange("#ff8800");
    EXPECT_TRUE(near(settings->_WallColor, Color{1, 0x88 / 255.0f, 0, 1}));
    EXPECT_TRUE(near(wall->color, settings->_WallColor));
}

TEST(HtmlColor, ReadsTheFormsOfAnHtmlColour) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    // Short forms double each digit, so F80 means ff8800. Four digits are red, green, blue and
    // alpha, which is why #ff88 reads as ff, ff, 88, 88 and not as a cut-off long form. Five
    // digits fail, as do hex digits without the hash.
    const Case cases[] = {
        {"#ff8800", Color{1, 0x88 / 255.0f, 0, 1}},
        {"#F80", Color{1, 0x88 / 255.0f, 0, 1}},
        {"#ff880080", Color{1, 0x88 / 255.0f, 0, 0x80 / 255.0f}},
        {"#f808", Color{1, 0x88 / 255.0f, 0, 0x88 / 255.0f}},
        {"Red", Color{1, 0, 0, 1}},
        {"lightblue", Color{0xad / 255.0f, 0xd8 / 255.0f, 0xe6 / 255.0f, 1}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"ff8800", std::nullopt},
        {"#ff88", Color{1, 1, 0x88 / 255.0f, 0x88 / 255.0f}},
        {"#ff880", std::nullopt},
        {"#gg8800", std::nullopt},
        {"reddish", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Color> got = LevelCheet::parseHtmlColor(c.text);
        // Stopping on a mismatch also protects the comparison below: once both sides agree, a
        // parsed colour implies an expected one to dereference.
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.text;
        if (got) {
            EXPECT_TRUE(near(*got, *c.color)) << c.text;
        }
    }
}

// ---- The cheat menu ------------------------------------------------------------------------

class CheatMenu : public test::EngineTest {
  protected:
    std::shared_ptr<PlayerSo> player = std::make_shared<PlayerSo>();
    std::shared_ptr<Level_Arry> levels = std::make_shared<Level_Arry>();
    CheetMenu* menu = nullptr;
    UiText* level = nullptr;

    void SetUp() override {
        // Ten blank entries are enough, as the catalogue's size sets the highest level index, here
        // 9.
        levels->_Levels.resize(10);
        GameObject* o = scene().createObject("CheatMenu");
        level = scene().createObject("Level", &o->transform())->addComponent<UiText>();
        menu = o->addComponent<CheetMenu>();
        menu->_Player = player;
        menu->_LevelArry = levels;
        menu->Level = level;
        frames(1);
    }
};

TEST_F(CheatMenu, LevelStopsAtTheCatalogueEndsWhileProgressMovesByTheWholeStep) {
    player->_Level = 8;
    player->_LevelProgress = 20;
    // 8 + 5 is held at 9 while progress goes from 20 to 25. The next step, -12, takes the level
    // from 9 to 0 and progress to 13, so the two values move apart at the ends.
    menu->Levelchangr(5);
    EXPECT_EQ(player->_Level, 9);
    EXPECT_EQ(player->_LevelProgress, 25);
    EXPECT_EQ(level->text, "LEVEL \n 9");
    menu->Levelchangr(-12);
    EXPECT_EQ(player->_Level, 0);
    EXPECT_EQ(player->_LevelProgress, 13);
}

TEST_F(CheatMenu, MoneyNeverGoesBelowNothingNorWraps) {
    player->_Money = 300;
    menu->MoneySet(-10000);
    EXPECT_EQ(player->_Money, 0);
    menu->MoneySet(10000);
    EXPECT_EQ(player->_Money, 10000);
    // Five below the limit, a plain addition of 10000 would overflow the int, so the sum has to be
    // capped.
    player->_Money = INT_MAX - 5;
    menu->MoneySet(10000);
    EXPECT_EQ(player->_Money, INT_MAX);
}

TEST_F(CheatMenu, HidingTheInterfaceFadesEveryGroupAndBringsItBack) {
    auto* a = scene().createObject("A")->addComponent<CanvasGroup>();
    auto* b = scene().createObject("B")->addComponent<CanvasGroup>();
    menu->_CanGroup = {a, b};
    menu->UI_OFF();
    EXPECT_EQ(a->alpha + b->alpha, 0);
    EXPECT_FALSE(menu->UI_Activ);
    menu->UI_OFF();
    EXPECT_EQ(a->alpha + b->alpha, 2);
}

TEST_F(CheatMenu, FiveQuickTapsOnTheCaptionShowTheDeveloperButtons) {
    // The flag is static and outlives the menu, so it is cleared here and again at the end to keep
    // this test independent of the others.
    CheetMenu::revealed = false;
    GameObject* buttons = scene().createObject("DevButtons");
    buttons->setActive(false);
    menu->_DevButtons = buttons;
    // Four, then a pause that starts the count again.
    for (int i = 0; i < 4; ++i) menu->CaptionTap(), frames(6);
    // Four seconds at 60 frames a second, against a tenth of a second between taps. The four taps
    // after it make eight in total and still reveal nothing, which shows that the count started
    // over.
    frames(4 * 60);
    for (int i = 0; i < 4; ++i) menu->CaptionTap(), frames(6);
    EXPECT_FALSE(buttons->activeSelf());
    menu->CaptionTap();
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_TRUE(CheetMenu::revealed);
    CheetMenu::revealed = false;
}

TEST_F(CheatMenu, TheFrameCounterShowsFramesPerSecond) {
    GameObject* o = scene().createObject("Fps");
    UiText* t = o->addComponent<UiText>();
    o->addComponent<FPS_counter>();
    frames(120);
    EXPECT_EQ(t->text, "60");
    // Two seconds of slower frames must push the earlier rate out of the reading, so an average
    // over the whole run would fail here.
    frames(60, 1.0f / 30);
    EXPECT_EQ(t->text, "30");
}

// ---- The game scene --------------------------------------------------------------------------

class TestLevelScene : public test::GameSessionTest {
  protected:
    std::shared_ptr<SO_TestLevel> settings;
    void SetUp() override {
        GameSessionTest::SetUp();
        settings = engine->content().loadAsset<SO_TestLevel>(kTestLevelRecordPath);
        // At 3 the tutorials are over, so a reload builds a normal level.
        record->_TutorialLevel = 3;
    }
    void TearDown() override {
        settings->TestActive = false;  // the record outlives the session
        GameSessionTest::TearDown();
    }
    // Looked up afresh on each call, because a reload replaces the scene's objects and a stored
    // reference would dangle.
    CheetMenu& menu() { return *engine->scene().findObjectOfType<CheetMenu>(true); }
    void reload() {
        engine->loadSceneNow(1);
        seconds(0.1);
    }
    bool testLevelBuilt() {
        GameObject* white = engine->scene().find("WhiteLevel");
        return white && white->activeInHierarchy() && engine->scene().findObjectOfType<Boss_SC>();
    }
};

TEST_F(TestLevelScene, TheTestLevelStaysThroughReloadsUntilTheTesterGoesBack) {
    reload();
    EXPECT_FALSE(testLevelBuilt());
    EXPECT_EQ(engine->scene().find("WhiteLevel"), nullptr) << "a normal level drops the test level";
    // Chosen before the spawn, since the boss is picked while the test level is being built.
    settings->_BossNumb = 1;
    menu().TestLevelSpawn();
    seconds(0.1);
    ASSERT_TRUE(testLevelBuilt());
    GameObject* boss = engine->scene().find("WhiteLevel/PosBoss/Boss1");
    EXPECT_NE(boss, nullptr) << "the chosen boss stands under its place";
    reload();
    EXPECT_TRUE(testLevelBuilt()) << "a restart builds the test level again";
    menu().ReturnNormal();
    seconds(0.1);
    EXPECT_FALSE(testLevelBuilt());
    EXPECT_FALSE(settings->TestActive);
}

TEST_F(TestLevelScene, EveryDeveloperButtonNamesAnOperation) {
    reload();
    std::vector<Button*> buttons;
    // A search from position 0 backwards can match only at the start of the path, so this is a
    // prefix test.
    for (Button* b : engine->scene().findObjectsOfType<Button>(true))
        if (b->gameObject().path().rfind("DevCanvas/", 0) == 0 || b->gameObject().name() == "LevelText")
            buttons.push_back(b);
    // Guards the loop below, which would pass without checking anything if the filter found no
    // buttons.
    EXPECT_GT(buttons.size(), 40u);
    for (Button* b : buttons)
        EXPECT_TRUE(UiActions::has(b->onClickName)) << b->gameObject().path() << ": " << b->onClickName;
}

// The shipped test level with its default settings, played by the bot through the real game:
// two seeds build it two ways, and both are won (the boss's fall ends it).
TEST(TestLevelRun, TheBotWinsTheTestLevelAsShipped) {
    for (const char* seed : {"1", "2"}) {
        // A new directory for each seed keeps progress saved by the first run away from the
        // second.
        test::TempDir dir;
        test::GameRun run =
            test::runGame(std::string("--headless --level TestLevel --autoplay 1 --seed ") + seed, dir.path);
        EXPECT_EQ(run.exitCode, 0) << "seed " << seed << "\n" << run.output;
        EXPECT_NE(run.output.find(" won "), std::string::npos) << run.output;
    }
}

}  // namespace
