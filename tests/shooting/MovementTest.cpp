/*
 * Runs the player of the shared test course through stops, releases, loose props, enemy contact,
 * knock-out pop-ups and developer captures. Tests place objects, step the engine in frames of
 * kMoveStep seconds, then read what the components left behind. StartKor runs a first check at
 * once; from there the checker's _Stop and the player's _Speed tell whether a stop holds, while
 * positions and velocities tell whether the body followed. The parameterized suites get a fresh
 * world for each row, so no row inherits another's speed or objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/Level_progress.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiImage.h"
#include "shooting/MovementWorld.h"
#include "shooting/ScreenSC.h"

using namespace snap;
using snap::test::MovementWorld;
using snap::test::TempDir;

namespace {

// The object must already carry a Rigidbody, as the pointer is dereferenced without a check.
Rigidbody& bodyOf(GameObject* o) {
    return *o->getComponent<Rigidbody>();
}

// ---- releasing a stop ----

struct ReleaseCase {
    // When false, no Level_progress is created at all, so the normal row runs in a scene without
    // one.
    bool bonus;
    float seconds;  // one check, _DelayCheck, then Delay
};

class MovementRelease : public MovementWorld, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(MovementRelease, AStopWithNothingInRangeClearsAtTheFirstCheckAndReleasesAfterBothWaits) {
    if (GetParam().bonus) {
        Level_progress* bar = scene().createObject("LevelProgress")->addComponent<Level_progress>();
        bar->_BonusActive = true;
    }
    steps(1);
    EXPECT_EQ(player->_Speed, 0) << "the player stands until play starts";
    player->StartKor();
    // No frame has run since StartKor, so the check must have happened inside that call.
    EXPECT_FALSE(checker->_Stop) << "the first check runs at once and finds nothing";
    // If the player is not released within 2 seconds this is -1, which fails the comparison below.
    float released = secondsUntilReleased(2);
    // The time is counted in whole frames of 0.02 s: 0.7 s is 35 frames and 0.12 s is 6. The
    // tolerance lets the release come two frames early or late.
    EXPECT_NEAR(released, GetParam().seconds, 0.05f) << "within the frames the waits round up to";
    EXPECT_EQ(player->_Speed, MovingPlayer::kDefaultSpeed) << "the designer's speed comes back";
}

// The names come from the bonus flag alone, so a third row would repeat one of them, and gtest
// refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Levels, MovementRelease,
                         ::testing::Values(ReleaseCase{false, 0.7f}, ReleaseCase{true, 0.12f}),
                         [](const auto& info) { return info.param.bonus ? "Bonus" : "Normal"; });

TEST_F(MovementWorld, StartKorTwiceStartsOnePushThatWalksAtAPleasantPaceWithTheCameraBobbing) {
    steps(1);
    player->StartKor();
    player->StartKor();
    // The release takes 0.7 s of this, which leaves about 1.8 s of walking for the speed to level
    // out against the body's drag.
    seconds(2.5f);
    float speed = bodyOf(playerObject).velocity().z;
    EXPECT_GT(speed, 3.0f);
    EXPECT_LT(speed, 4.2f) << "a second push would walk twice as fast";
    // Both start far outside the camera's range, so the first sample replaces them. The 60 frames
    // that follow cover 1.2 s of walking.
    float low = 100, high = -100;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        low = std::min(low, camera->transform().localPosition().y);
        high = std::max(high, camera->transform().localPosition().y);
    }
    EXPECT_GT(high - low, 0.05f) << "the camera bobs while walking";
    // About 1.777: the 1.6 at which the standing camera rests, the largest rise of the bob, and
    // 0.01 of slack.
    EXPECT_LT(high, 1.6f + 0.2f * 10 / 12 + 0.01f);
    EXPECT_NEAR(playerObject->transform().eulerAngles().y, 0, 0.01f);
}

// Shoved aside by an enemy, the walking player comes back to the centre line and stays there.
TEST_F(MovementWorld, AShovedPlayerWalksBackToTheCentreLine) {
    steps(1);
    player->StartKor();
    seconds(1.5f);
    // The body's mass is 1, so this impulse adds 8 m/s sideways.
    bodyOf(playerObject).addForce({8, 0, 0}, ForceMode::Impulse);
    // The peak is kept because the final position alone could not show that the shove had moved
    // the player at all.
    float widest = 0;
    for (int i = 0; i < 120; ++i) {
        steps(1);
        widest = std::max(widest, std::abs(playerObject->transform().position().x));
    }
    EXPECT_GT(widest, 0.3f) << "the shove moved the player";
    EXPECT_NEAR(playerObject->transform().position().x, 0, 0.05f);
    EXPECT_GT(bodyOf(playerObject).velocity().z, 3.0f) << "still walking on";
}

// StartKor is not called here, so the player stands and the camera has only its rest pose to go
// to.
TEST_F(MovementWorld, StandingTheCameraSettlesAtRestBehindAndAboveThePlayer) {
    camera->transform().setLocalPosition({1, 3, -5});
    // A pitch of 350 degrees equals -10, so the short way to the resting 8 crosses the wrap at
    // 360.
    camera->transform().setLocalEulerAngles({350, 10, 0});
    seconds(2);
    Vec3 p = camera->transform().localPosition();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 1.6f, 1e-3f);
    EXPECT_NEAR(p.z, -2.188f, 1e-3f);
    Vec3 e = camera->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 8, 0.05f);
    EXPECT_NEAR(e.y, 0, 0.05f);
}

// ---- what holds a stop ----

struct HoldCase {
    // Becomes part of the gtest name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* what;
    const char* tag;
    Vec3 at;  // relative to the player
    bool body;
    bool holds;
};

class MovementHold : public MovementWorld, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(MovementHold, OneCheckCountsStandingPartsAroundAndObstaclesJustAhead) {
    const HoldCase& c = GetParam();
    part(c.tag, c.at, c.body);
    steps(1);
    // Both values are preset so that either outcome shows. A check that holds must write 0 over
    // the 10; one that clears must drop _Stop and leave the 10 alone, since giving the speed back
    // comes later, after the waits.
    checker->_Stop = true;
    player->_Speed = 10;
    EXPECT_EQ(checker->CheckPhys(), c.holds);
    EXPECT_EQ(checker->_Stop, c.holds);
    EXPECT_EQ(player->_Speed, c.holds ? 0 : 10);
}

// The rows bracket the boxes set up by the fixture. A standing part still counts 9 ahead but not
// 12 ahead; an obstacle counts at 4, but not at 9 or 3.5 to the side. The knocked-out part lies at
// 4, well within the reach of standing parts, so its tag is what keeps it from counting.
INSTANTIATE_TEST_SUITE_P(
    Parts, MovementHold,
    ::testing::Values(HoldCase{"StandingAhead", "Energy", {1, 1, 9}, true, true},
                      HoldCase{"StandingJustBehind", "Energy", {0, 1, -0.5f}, true, true},
                      HoldCase{"StandingBeyondTheBox", "Energy", {0, 1, 12}, true, false},
                      HoldCase{"KnockedOut", "Enemy", {0, 1, 4}, true, false},
                      HoldCase{"ObstacleAhead", "Obstacle", {0, 1, 4}, false, true},
                      HoldCase{"ObstacleOffToTheSide", "Obstacle", {3.5f, 1, 4}, false, false},
                      HoldCase{"ObstaclePastTheObstacleBox", "Obstacle", {0, 1, 9}, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MovementWorld, AClearingCheckRetagsTheRemainsInTheCleanUpBoxOnly) {
    GameObject* passed = part("Obstacle", {0, 1, 9}, false);  // outside the obstacle box
    GameObject* far = part("Energy", {0, 1, 30});
    steps(1);
    // Called directly, so the retagging is seen with no frame in between. The obstacle at 9 is too
    // far to hold the stop yet near enough to be cleaned up; the part at 30 is beyond both boxes.
    EXPECT_FALSE(checker->CheckPhys());
    EXPECT_EQ(passed->tag(), "Untagged");
    EXPECT_EQ(far->tag(), "Energy") << "the next stop's enemies are left alone";
}

TEST_F(MovementWorld, AStandingEnemyHoldsTheStopUntilItsPartsAreKnockedOut) {
    GameObject* enemy = part("Energy", {0, 1, 5});
    steps(1);
    player->StartKor();
    // More than four times the 0.7 s an empty stop needs, so a player still halted is being held
    // by the part.
    seconds(3);
    EXPECT_TRUE(checker->_Stop);
    EXPECT_EQ(player->_Speed, 0);
    // The box stays where it is and only its tag changes, so the release below can come from
    // nothing else.
    enemy->setTag("Enemy");
    float released = secondsUntilReleased(1);
    // The next check clears it, then _DelayCheck and Delay pass.
    EXPECT_GT(released, 0.7f - 0.021f);
    EXPECT_LE(released, 1.2f + 0.021f);
}

// ---- loose props in the way ----

// A crate yanked into the lane lies just ahead of the walking player, still roped back down the
// course (to a knocked-out enemy behind the player, as the newest rope holds it) or loose.
struct PropCase {
    const char* what;
    float x;     // of the crate's centre, off the player's line
    bool roped;  // tied to a point behind the player
};

class MovementProp : public MovementWorld, public ::testing::WithParamInterface<PropCase> {
  protected:
    GameObject* crate = nullptr;

    // Returns void because ASSERT_GT leaves the function with a bare return. On success the crate
    // sits just ahead of a player who is already walking.
    void walkUpTo(const PropCase& c) {
        steps(1);
        player->StartKor();
        seconds(1);  // the start's check cleared; walking
        ASSERT_GT(player->_Speed, 0);
        crate = scene().createObject("Crate");
        crate->setTag("Dinamic");
        crate->setLayer(12);
        // The player's radius of 0.3 and half the crate, 0.48, make 0.78, so 0.82 leaves a gap of
        // 0.04 and the two do not start overlapped. The height of 0.48 rests the crate on the
        // floor at y 0.
        crate->transform().setPosition({c.x, 0.48f, z() + 0.82f});  // against the player's front
        crate->addComponent<Rigidbody>()->setMass(2);
        crate->addComponent<BoxCollider>()->setSize({0.96f, 0.96f, 0.96f});
        if (!c.roped) return;
        SpringJoint* rope = crate->addComponent<SpringJoint>();
        // From the crate's lower back edge to the enemy lying at the player's heels.
        rope->setAnchor({0, -0.27f, -0.48f});
        rope->setAutoConfigureConnectedAnchor(false);
        // No connected body is set, so the far end is a fixed point in the world, 0.35 behind
        // where the player is now. It stays there as the player walks on.
        rope->setConnectedAnchor({c.x + 0.25f, 0.01f, z() - 0.35f});
        rope->setSpring(35);
        rope->setDamper(1);
        // With next to no slack the spring keeps drawing the crate back toward the player, who has
        // to push it aside against that pull.
        rope->setMaxDistance(0.01f);
    }
};

TEST_P(MovementProp, AWalkingPlayerShouldersALoosePropOutOfTheLaneAndGetsPast) {
    walkUpTo(GetParam());
    // Fixed once from where the crate starts, so a crate pushed along in front does not move the
    // goal. The player has 0.82 + 1.5 = 2.32 m to cover.
    float past = crate->transform().position().z + 1.5f;
    float took = -1, aside = 0;
    // Runs for at most 4 s. If the player never gets past, took keeps its -1 and the first
    // expectation fails.
    for (int i = 1; i * snap::test::kMoveStep <= 4 && took < 0; ++i) {
        steps(1);
        aside = std::max(aside, std::abs(crate->transform().position().x));
        if (z() > past) took = i * snap::test::kMoveStep;
    }
    EXPECT_GT(took, 0) << "the player is still behind the crate at z " << z();
    // Unhindered, 2.32 m at over 3 m/s takes less than 0.8 s, so the limit leaves more than a
    // second for the shouldering.
    EXPECT_LT(took, 2) << "a crate in the way costs a moment, not the walk";
    // Half the crate and the player's radius add up to 0.78, so beyond 0.8 the crate no longer
    // overlaps the player's line of walk.
    EXPECT_GT(aside, 0.8f) << "out of the player's way";
    EXPECT_LT(aside, 2.0f) << "shouldered, not flung";
    EXPECT_NEAR(playerObject->transform().position().x, 0, 0.05f) << "the player kept its line";
}

INSTANTIATE_TEST_SUITE_P(Props, MovementProp,
                         ::testing::Values(PropCase{"RopedOffCentre", 0.3f, true},
                                           PropCase{"RopedOnTheLine", 0, true},
                                           PropCase{"LooseOnTheOtherSide", -0.4f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// At a stop the player stands its ground: a crate yanked against it stays where it landed.
TEST_F(MovementWorld, AHaltedPlayerLeavesAPropAgainstItWhereItIs) {
    // A standing part within the checker's reach holds the starting stop, which keeps the player
    // halted for the whole test.
    part("Energy", {0, 1, 6});
    steps(1);
    player->StartKor();
    seconds(1);
    ASSERT_EQ(player->_Speed, 0);
    GameObject* crate = scene().createObject("Crate");
    crate->setLayer(12);
    crate->transform().setPosition({0.2f, 0.48f, z() + 0.8f});
    crate->addComponent<Rigidbody>()->setMass(2);
    crate->addComponent<BoxCollider>()->setSize({0.96f, 0.96f, 0.96f});
    seconds(2);
    // Sideways is the way a walking player shoulders a crate, by more than 0.8, so a drift under
    // 0.05 means it was left alone.
    EXPECT_NEAR(crate->transform().position().x, 0.2f, 0.05f);
}

// ---- the stop sensor on the course ----

TEST_F(MovementWorld, WalkingIntoAStopTriggerHaltsThePlayerThereAndWakesTheEnemiesInRange) {
    // The enemy at 20 is out of reach from the start, but about 8 ahead once the player halts near
    // 12. The one at 50 is still some 38 away then.
    stopAt(12);
    EnemySC* nearEnemy = instantiate(*engine.content().loadTemplate("templates/enemies/Enemy.json"), scene(),
                                     Vec3{0, 0, 20}, Quat::euler({0, 180, 0}))
                             ->getComponent<EnemySC>();
    EnemySC* farEnemy = instantiate(*engine.content().loadTemplate("templates/enemies/Enemy.json"), scene(),
                                    Vec3{0, 0, 50}, Quat::euler({0, 180, 0}))
                            ->getComponent<EnemySC>();
    steps(1);
    player->StartKor();
    // Just past the 0.7 s release: the starting check is over and the player has barely set off.
    seconds(0.8f);
    EXPECT_FALSE(nearEnemy->_BoolCor) << "out of reach of the starting check";
    seconds(4.5f);
    EXPECT_TRUE(checker->_Stop);
    EXPECT_GT(z(), 11.5f);
    EXPECT_LT(z(), 13.5f) << "halted at the trigger";
    EXPECT_TRUE(nearEnemy->_BoolCor) << "woken by the stop";
    EXPECT_FALSE(farEnemy->_BoolCor) << "the next stop's enemy keeps waiting";
}

TEST_F(MovementWorld, AStopTriggerMetWhileACheckRunsDoesNothing) {
    // Holds the stop, so the check begun by StartKor is still running when the trigger is met.
    part("Energy", {0, 1, 5});
    // Far down the course, so the sensor cannot reach it by itself and the call below is the one
    // contact.
    GameObject* stop = stopAt(40);
    steps(1);
    player->StartKor();
    steps(1);
    ASSERT_TRUE(checker->_Stop);
    size_t running = engine.routines().count();
    // A speed other than 0 makes a halt visible: had the sensor acted on the trigger, the 3 would
    // be gone.
    player->_Speed = 3;
    sensor->OnTriggerEnter(*stop->getComponent<Collider>());
    EXPECT_EQ(player->_Speed, 3);
    EXPECT_EQ(engine.routines().count(), running) << "no second check";
}

TEST_F(MovementWorld, TheFinishLineHaltsThePlayerWithoutAnyCheck) {
    finishAt(4);
    steps(1);
    player->StartKor();
    seconds(4);
    EXPECT_FALSE(checker->_Stop);
    EXPECT_EQ(player->_Speed, 0);
    EXPECT_LT(z(), 5.5f);
    // Well over the 0.7 s that a clear stop takes to release, so a pending release would have
    // shown by now.
    seconds(2);
    EXPECT_EQ(player->_Speed, 0) << "nothing releases it";
}

// ---- contact with an enemy ----

TEST_F(MovementWorld, AnEnemyPartHittingThePlayerKicksBothFlashesRedThenChecksAgain) {
    GameObject* tint = scene().createObject("DamageTint");
    UiImage* image = tint->addComponent<UiImage>();
    // Opaque to begin with, so the alpha of 0 after the first frame shows that it was actively
    // hidden.
    image->color = Color{0.55f, 0.1f, 0.17f, 1};
    damage->_DamgeImg = image;
    steps(1);
    EXPECT_EQ(image->color.a, 0) << "the flash starts hidden";
    GameObject* enemy = part("Energy", {0, 1, 0.9f});
    Rigidbody& enemyBody = bodyOf(enemy);
    // The helper makes the part kinematic, and a kinematic body is not pushed by contacts. It has
    // to be dynamic to be kicked, and without gravity it keeps its height on the way in.
    enemyBody.setIsKinematic(false);
    enemyBody.setUseGravity(false);
    enemyBody.setMass(0.2f);
    enemyBody.setVelocity({0, 0, -4});
    float peak = 0;
    bool kicked = false;
    // The gap is 0.9 - 0.3 - 0.15 = 0.45 m, which the part crosses at 4 m/s in about 6 frames. The
    // other frames of this half second are for the kick and the flash, kept as a peak and a latch
    // because both may have passed by the end.
    for (int i = 0; i < 25; ++i) {
        steps(1);
        peak = std::max(peak, image->color.a);
        kicked = kicked || enemyBody.velocity().z > 1;
    }
    EXPECT_TRUE(kicked) << "the part is thrown away down the course";
    EXPECT_LT(bodyOf(playerObject).velocity().z, 0) << "the player is pushed back";
    EXPECT_GT(peak, 0.3f);
    EXPECT_FALSE(checker->_Stop) << "no check before the flash has faded";
    EXPECT_EQ(player->_Speed, 0);
    seconds(0.6f);
    EXPECT_NEAR(image->color.r, 0.55f, 1e-4f) << "only the alpha is animated";
    EXPECT_NEAR(image->color.a, 0, 1e-4f);
    // The kicked part is still in the box and holds the stop until it is dealt with. Play never
    // started here, so only the check run after the flash can give the speed back.
    enemy->setTag("Enemy");
    seconds(1.5f);
    EXPECT_EQ(player->_Speed, MovingPlayer::kDefaultSpeed);
}

// A real enemy running into the halted player: one touch is one hit (one flash, one push), the
// whole rig staggers back a short step instead of flying off, nothing of the touch knocks it
// out, and it then keeps its distance in front of the player, where the camera shows it.
TEST_F(MovementWorld, AnEnemyRunningIntoThePlayerStaggersAStepKeepsItsDistanceAndStands) {
    UiImage* tint = scene().createObject("DamageTint")->addComponent<UiImage>();
    damage->_DamgeImg = tint;
    gm->_TransPlayer = playerObject;
    EnemySC* enemy = instantiate(*engine.content().loadTemplate("templates/enemies/Enemy.json"), scene(),
                                 Vec3{0, 0, 2}, Quat::euler({0, 180, 0}))
                         ->getComponent<EnemySC>();
    steps(1);
    player->StartKor();
    // The enemy stands 2 ahead, within the first check's reach, and that check runs inside
    // StartKor, so no frame is needed before this.
    ASSERT_TRUE(enemy->_BoolCor) << "woken by the starting check";
    Transform& pelvis = enemy->_TransPelvis->transform();
    std::vector<float> zs;
    int flashes = 0;
    float lastAlpha = 0, nearest = 1e9f;
    for (int i = 0; i < 1000; ++i) {
        steps(1);
        // Counts the moments when the alpha leaves 0, not the frames it is lit: 0, 0.5, 0.2, 0,
        // 0.3 counts as two flashes.
        flashes += tint->color.a > 0 && lastAlpha == 0;
        lastAlpha = tint->color.a;
        nearest = std::min(nearest, z());
        // Positions are gathered from the strike on, so the run up to the player is not judged as
        // a stagger.
        if (enemy->struckAt >= 0) zs.push_back(pelvis.position().z);
    }
    ASSERT_FALSE(zs.empty()) << "the enemy reached the player";
    EXPECT_EQ(flashes, 1);
    // Ten steps. The pelvis must move less than 1 m in any such window, which is an average below
    // 5 m/s.
    constexpr int kWindow = static_cast<int>(0.2f / snap::test::kMoveStep);
    for (size_t i = kWindow; i < zs.size(); ++i)
        ASSERT_LT(std::abs(zs[i] - zs[i - kWindow]), 1.0f)
            << "a stagger, not a throw, " << i << " steps after";
    EXPECT_FALSE(enemy->_BoolDoolarWas);
    // The player faces +z, so the smallest z is the furthest it was pushed back. The 0.1 is slack
    // on top of haltGive.
    EXPECT_GT(nearest, -player->settings.haltGive - 0.1f) << "pushed back a step";
    EXPECT_GT(pelvis.position().z - z(), 3.5f) << "standing clear in front of the player";
    EXPECT_LT(pelvis.position().z - z(), 5) << "and still close";
    EXPECT_TRUE(checker->_Stop) << "and the stop holds";
}

// ---- knock-out pop-ups ----

TEST_F(MovementWorld, KnockOutPopupsTakeThePoolInTurnAndWrap) {
    GameObject* a = scene().createObject("KO0");
    GameObject* b = scene().createObject("KO1");
    player->_KOpool = {a, b};
    steps(1);
    std::vector<int> next;
    // Three calls on a pool of two: the index goes 0 to 1, wraps to 0, then to 1 again, so the
    // first object is used twice.
    for (int i = 0; i < 3; ++i) {
        callKnockOutPopup();  // as an enemy's death calls it
        next.push_back(player->HeadpoolInt);
    }
    EXPECT_EQ(next, (std::vector<int>{1, 0, 1}));
    // Read before any further frame, so this is the place where the third call put the pop-up, not
    // a point on its rise.
    Vec3 p = a->transform().localPosition();
    EXPECT_EQ(p.y, 222);
    EXPECT_GE(p.x, -100);
    EXPECT_LT(p.x, 100);
    seconds(0.3f);
    EXPECT_GT(a->transform().localPosition().y, 222) << "rising";
    EXPECT_GT(a->transform().localScale().x, 0) << "growing";
    seconds(2);
    EXPECT_NEAR(a->transform().localScale().x, 0, 1e-4f) << "gone again";
}

// ---- developer capture ----

class MovementCapture : public MovementWorld {
  protected:
    TempDir dir;
    ScreenSC* capture = nullptr;
    // Initialised after the base's engine and before SetUp runs, so the service exists by the time
    // the capture component is created.
    Input& input = engine.addService<Input>();
    void SetUp() override {
        MovementWorld::SetUp();
        capture = scene().createObject("DevCapture")->addComponent<ScreenSC>();
        capture->_PlaySO = record;
    }
    // Steps one frame for each key, so a press is handled before the next one is pushed.
    void press(const char* key) {
        input.pushKey(key);
        steps(1);
    }
};

TEST_F(MovementCapture, EachStoreSizeHasItsFolderAndOtherSizesNone) {
    EXPECT_EQ(capture->folderFor(1242, 2688), "screen/XS");
    EXPECT_EQ(capture->folderFor(2048, 2732), "screen/IPAD");
    EXPECT_EQ(capture->folderFor(1242, 2208), "screen/IPHONE");
    EXPECT_EQ(capture->folderFor(2688, 1242), "") << "width and height are not interchangeable";
    // The size of the screen in these tests, which is why the capture in the next one has no
    // folder to go to.
    EXPECT_EQ(capture->folderFor(1080, 1920), "");
}

TEST_F(MovementCapture, ACaptureAtAnotherSizeWritesNothingButStillCounts) {
    ASSERT_EQ(Camera::screenSize(), (Vec2{1080, 1920}));
    // Starts above zero so that the 5 below shows a count carried on, not one begun anew.
    record->Screen = 4;
    // Captures go under the data folder, which is the working folder here.
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    press("Space");
    // The working folder belongs to the whole process, so it is restored before the expectations
    // and before other tests run.
    std::filesystem::current_path(home);
    EXPECT_EQ(record->Screen, 5);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(MovementCapture, WPausesAndRSlowsEachTogglingBackToFullSpeed) {
    Clock& clock = engine.clock();
    std::vector<float> scales;
    // The keys share one time scale: W gives 0, then 1; R gives 0.1, 1, 0.1; the last W goes from
    // 0.1 to 0, not back to 1. The second W also shows that keys still work while time stands
    // still.
    for (const char* key : {"W", "W", "R", "R", "R", "W"}) {
        press(key);
        scales.push_back(clock.timeScale());
    }
    EXPECT_EQ(scales, (std::vector<float>{0, 1, 0.1f, 1, 0.1f, 0}));
}

}  // namespace
