// The player as the real game scene and the sandbox course build it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MoverCheck.h"
#include "shooting/MovingPlayer.h"
#include "shooting/PlayerDamage.h"
#include "shooting/ScreenSC.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"
#include "tutorial/TutorialSC.h"

using namespace snap;
using snap::test::TempDir;

namespace {

constexpr int kPlayerLayer = 8, kEnemyLayer = 9, kWebLayer = 11, kPropLayer = 12, kTriggerLayer = 15;

class MovementGameScene : public snap::test::GameSessionTest {
  protected:
    void SetUp() override {
        open();
        play(0, 1);
        seconds(1);
    }
    GameObject& find(const char* path) {
        GameObject* o = engine->scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

TEST_F(MovementGameScene, ThePlayerIsWiredAndStandsWithTheCourseFramedAsBefore) {
    GameObject& playerObject = find("Player");
    MovingPlayer* player = playerObject.getComponent<MovingPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(GameManager::instance->_MovingPlayer.get(), player);
    EXPECT_EQ(playerObject.tag(), "Player");
    EXPECT_EQ(playerObject.layer(), kPlayerLayer);
    EXPECT_EQ(player->_Rb.get(), playerObject.getComponent<Rigidbody>());
    EXPECT_EQ(player->_Speed, 0) << "standing until play starts";
    CheckMoveContinue* checker = find("Player/Checker").getComponent<CheckMoveContinue>();
    EXPECT_EQ(player->_CMC.get(), checker);
    EXPECT_EQ(checker->Speed, MovingPlayer::kDefaultSpeed) << "recorded before the player stood still";
    EXPECT_EQ(find("Player/StopSensor").getComponent<MoverCheck>()->_CheckerBox.get(), checker);
    EXPECT_EQ(playerObject.getComponent<PlayerDamage>()->_CheckerBox.get(), checker);
    ASSERT_EQ(player->_KOpool.size(), 3u);
    for (auto& text : player->_KOpool) EXPECT_EQ(text->transform().parent(), &find("Shooter").transform());

    Transform& camera = find("CameraMount/Main Camera").transform();
    Vec3 offset = camera.position() - playerObject.transform().position();
    EXPECT_NEAR(offset.y, 3.9f, 0.01f);
    EXPECT_NEAR(offset.z, -4.2f, 0.01f);
    EXPECT_NEAR(camera.eulerAngles().x, 24, 0.1f);
}

// Physics moves the player in 0.02 s steps; on a 60 Hz screen the camera still advances on
// every frame, by about the same distance (a camera riding the body would stand still on one
// frame in six and jump on the next).
TEST_F(MovementGameScene, TheCameraAdvancesEveryFrameWhileThePlayerWalks) {
    Rigidbody* body = find("Player").getComponent<Rigidbody>();
    Transform& camera = find("CameraMount/Main Camera").transform();
    auto frame = [&] {
        body->setVelocity({0, 0, 4});  // a steady walk, whatever the course holds
        engine->frame(1 / 60.0f);
    };
    for (int i = 0; i < 30; ++i) frame();
    std::vector<float> steps;
    float last = camera.position().z;
    for (int i = 0; i < 30; ++i) {
        frame();
        steps.push_back(camera.position().z - last);
        last = camera.position().z;
    }
    float mean = 0;
    for (float d : steps) mean += d / static_cast<float>(steps.size());
    ASSERT_GT(mean, 0.03f) << "the player walks";
    for (float d : steps) EXPECT_NEAR(d, mean, 0.5f * mean);
}

TEST_F(MovementGameScene, TheStopSensorMeetsTriggersButNothingSolidAndCastsPassIt) {
    GameObject& sensor = find("Player/StopSensor");
    const LayerTable& layers = engine->service<PhysicsWorld>()->layers();
    EXPECT_TRUE(layers.collides(sensor.layer(), kTriggerLayer));
    for (int solid : {kPlayerLayer, kEnemyLayer, kWebLayer, kPropLayer})
        EXPECT_FALSE(layers.collides(sensor.layer(), solid)) << layers.name(solid);
    Rigidbody* body = sensor.getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    auto stop = engine->content().loadTemplate("templates/course/StopTrigger.json");
    GameObject* trigger = instantiate(*stop, engine->scene());
    EXPECT_EQ(trigger->tag(), "Stop");
    EXPECT_FALSE(layers.collides(trigger->layer(), trigger->layer()))
        << "stop triggers never meet each other";
}

// A course laid out as the shipped levels are: stop triggers 22 m apart, each stop's enemies
// 6-7 m past its trigger. The first tap wakes the first stop's enemy without holding the player
// at the start; the player walks on to the stop and is held there; the next stop sleeps.
TEST_F(MovementGameScene, TheFirstTapWakesTheFirstStopWhichHoldsThePlayerOnlyOnceItGetsThere) {
    if (GameObject* course = engine->scene().find("Level01")) engine->scene().destroy(course);
    GameObject* floor = engine->scene().createObject("Floor");
    floor->setTag("Static");
    floor->setLayer(10);
    floor->transform().setPosition({0, -0.5f, 30});
    floor->addComponent<BoxCollider>()->setSize({6, 1, 80});
    auto stop = engine->content().loadTemplate("templates/course/StopTrigger.json");
    auto enemy = engine->content().loadTemplate("templates/enemies/Enemy.json");
    Quat facing = Quat::euler({0, 180, 0});
    instantiate(*stop, engine->scene(), Vec3{0, 0, 10});
    instantiate(*stop, engine->scene(), Vec3{0, 0, 32});
    EnemySC* first = instantiate(*enemy, engine->scene(), Vec3{0, 0, 16.5f}, facing)->getComponent<EnemySC>();
    EnemySC* next = instantiate(*enemy, engine->scene(), Vec3{0, 0, 38.5f}, facing)->getComponent<EnemySC>();
    MovingPlayer* player = find("Player").getComponent<MovingPlayer>();
    CheckMoveContinue* checker = player->_CMC.get();
    engine->frame(1 / 60.0f);
    player->StartKor();
    for (int i = 0; i < 60; ++i) engine->frame(1 / 60.0f);
    EXPECT_TRUE(first->_BoolCor) << "woken by the first tap";
    EXPECT_EQ(player->_Speed, MovingPlayer::kDefaultSpeed)
        << "and walking: the first stop does not hold the start";
    bool heldAtTheStop = false;
    for (int i = 0; i < 300; ++i) {
        engine->frame(1 / 60.0f);
        float z = find("Player").transform().position().z;
        heldAtTheStop = heldAtTheStop || (checker->_Stop && player->_Speed == 0 && z > 9.5f && z < 11.5f);
    }
    EXPECT_TRUE(heldAtTheStop) << "halted by the first stop's trigger and held while its enemy stands";
    EXPECT_FALSE(next->_BoolCor);
}

// A player who taps nothing at the first stop of a real level for a minute: the enemies run at
// it and strike, which pushes it back a step and flashes red, but the stop holds it where it
// halted, every enemy is still standing, in front of it and in sight, and no coin comes in.
TEST_F(MovementGameScene, AnIdlePlayerAtAStopIsHeldThereAndEarnsNothingFromTheEnemiesStrikes) {
    play(3, 5);  // Level04: three enemies at its first stop, one up on a ledge
    seconds(0.3);
    int money = record->_Money;
    TutorialSC::instance->TapAt({15, 300});
    MovingPlayer* player = find("Player").getComponent<MovingPlayer>();
    UiImage* tint = find("Canvas/DamageTint").getComponent<UiImage>();
    auto z = [&] { return find("Player").transform().position().z; };
    float furthest = 0, lastAlpha = 0;
    int flashes = 0;
    bool halted = false;
    float furthestBack = 0;  // the most it was ever pushed behind where it halted
    for (int i = 0; i < 60 * 60; ++i) {
        engine->frame(1 / 60.0f);
        flashes += tint->color.a > 0 && lastAlpha == 0;
        lastAlpha = tint->color.a;
        halted = halted || (player->_StartBool && player->_Speed == 0 && z() > 5);
        if (!halted) continue;
        furthest = std::max(furthest, z());
        furthestBack = std::max(furthestBack, furthest - z());
    }
    ASSERT_TRUE(halted);
    EXPECT_GE(flashes, 1) << "the enemies reached the player";
    EXPECT_LE(flashes, 3) << "one flash a strike, no strobe";
    EXPECT_LT(furthestBack, 2.0f);
    EXPECT_LT(z(), 12) << "still at the first stop (its trigger stands at 10)";
    EXPECT_EQ(record->_Money, money);
    for (EnemySC* e : engine->scene().findObjectsOfType<EnemySC>()) {
        if (e->gameObject().path().find("/Stop1/") == std::string::npos) continue;
        SCOPED_TRACE(e->gameObject().path());
        EXPECT_FALSE(e->_BoolDoolarWas);
        Vec3 at = e->_TransPelvis->transform().position();
        EXPECT_GT(at.z - z(), 3) << "in front, where the camera shows it over the player's head";
        Vec3 s = Camera::main()->worldToScreenPoint(at, Camera::screenSize());
        EXPECT_GT(s.z, 0);
    }
}

// The sandbox starts the player inside its first stop: the checker wakes the first group at
// once and leaves the boss at the second stop waiting.
TEST(MovementSandbox, TheFirstStopWakesTheFirstGroupAndNotTheBoss) {
    TempDir dir;
    auto run = snap::test::runGame("--headless --level sandbox --seed 3 --quit-after 4 --dump-state s.json",
                                   dir.path);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json s = snap::test::readJsonFile(dir.path / "s.json");
    double enemy = 0, boss = 0, player = 0;
    for (auto& o : s["objects"]) {
        const std::string path = o["path"];
        double z = o["position"][2].get<double>();
        if (path == "Sandbox/Stop1/Enemy3/Pelvis") enemy = z;
        if (path == "Sandbox/Stop2/Boss1/Pelvis") boss = z;
        if (path == "Player") player = z;
    }
    EXPECT_LT(enemy, 11.0) << "ran from its platform (z 12.4) toward the player";
    EXPECT_NEAR(boss, 26.0, 0.2);
    EXPECT_NEAR(player, 3.6, 1.5) << "nothing started play, so the player stays at the stop";
}

// Space on a phone-sized screen saves numbered pictures into that size's folder of the data
// folder, and only there.
TEST(MovementCapturePicture, SpaceOnAStoreSizedScreenSavesNumberedPicturesIntoItsFolder) {
    std::string why;
    Window* window = snap::test::sharedTestWindow(why);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context can be made here: " << why;
    TempDir dir;
    EngineConfig config = snap::test::testConfig();
    config.dataDir = dir.path;
    Engine engine{config};
    RendererSettings rs;  // the picture's size is the screen's
    rs.width = 1242;
    rs.height = 2688;
    rs.presentToWindow = false;
    Renderer& renderer = engine.addService<Renderer>(*window, rs);
    Input& input = engine.addService<Input>();
    auto record = std::make_shared<PlayerSo>();
    engine.scene().createObject("DevCapture")->addComponent<ScreenSC>()->_PlaySO = record;
    for (int i = 0; i < 2; ++i) {
        renderer.drawNow(engine);
        input.pushKey("Space");
        engine.frame(1 / 60.0f);
    }
    EXPECT_EQ(record->Screen, 2);
    for (const char* file : {"screen/XS/0.png", "screen/XS/1.png"})
        EXPECT_TRUE(std::filesystem::exists(dir.path / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "screen/IPAD"));
}

}  // namespace

// A gunner's shot is an enemy's touch: it reaches the halted player and flashes the screen.
TEST_F(MovementGameScene, AGunnersBulletReachesThePlayer) {
    play(3, 5);  // the player stands at the start, the course's own enemies asleep
    seconds(0.5);
    Vec3 at = find("Player").transform().position() + Vec3{0, 0, 7};
    auto tpl = engine->content().loadTemplate("templates/enemies/Gunner.json");
    GameObject* root = instantiate(*tpl, engine->scene(), at, Quat::euler({0, 180, 0}));
    seconds(0.5);
    EnemyGun* gunner = root->getComponent<EnemyGun>();
    ASSERT_NE(gunner, nullptr);
    gunner->StartMoveToPlayer();
    UiImage* tint = find("Canvas/DamageTint").getComponent<UiImage>();
    bool flashed = false;
    for (int i = 0; i < 60 * 8 && !flashed; ++i) {
        engine->frame(1 / 60.0f);
        flashed = tint->color.a > 0;
    }
    EXPECT_TRUE(flashed) << "the bullet meets the player's body";
}
