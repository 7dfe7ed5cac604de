/*
 * Plays the boss and the gunner in a simulated enemy world and checks their timed behaviour. Each
 * fixture spawns one enemy; most tests activate it with StartMoveToPlayer, step time with
 * seconds() and read its public state. The waits add up, so a check belongs to the total time
 * since the activation, shot or defeat before it. Changing one wait shifts the later checks of
 * that test against the game's own delays.
 */
#include <gtest/gtest.h>

#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemyWorld.h"

using namespace snap;
using snap::test::EnemyWorld;

namespace {

class BossTest : public EnemyWorld {
  protected:
    Boss_SC* boss = nullptr;
    void SetUp() override {
        EnemyWorld::SetUp();
        boss = spawn<Boss_SC>("Boss", {0, 0, 0});
    }
    void hitAndSettle() {
        boss->DamageBoss();
        seconds(0.3);
    }
    // The bar shows health as the x scale of its fill: 1 when full, 0.25 with a quarter left.
    float barFill() { return boss->_BarFill->transform().localScale().x; }
};

TEST_F(BossTest, StandsWithItsBarHiddenUntilActivated) {
    seconds(3);
    EXPECT_GT(boss->_TransPelvis->transform().position().y, 1.4f) << "the big rig stands on its drives";
    EXPECT_EQ(boss->BarGO->transform().localScale(), Vec3::zero());
    boss->StartMoveToPlayer();
    seconds(0.5);
    EXPECT_EQ(boss->BarGO->transform().localScale(), Vec3::one());
    Vec3 above = boss->_TransPelvis->transform().position() + Boss_SCSettings::kBarAbove;
    EXPECT_LT((boss->_canvas->transform().position() - above).length(), 0.05f) << "the bar rides above it";
    seconds(1.5);
    ASSERT_EQ(boss->_LegArmHeadBoss.size(), 5u);
    for (auto& j : boss->_LegArmHeadBoss) {
        ASSERT_TRUE(j);
        EXPECT_EQ(j->breakForce(), Boss_SCSettings::kLimbBreak) << "limbs breakable once activated";
    }
}

TEST_F(BossTest, SurvivesThreeHitsAndFallsAtTheFourthOnce) {
    addKillFeedback();
    seconds(1);
    boss->StartMoveToPlayer();
    seconds(1.5);
    // Three hits take 75 of 100 health, which leaves the 25 and the quarter bar checked next.
    for (int i = 0; i < 3; ++i) hitAndSettle();
    EXPECT_FLOAT_EQ(boss->_BossHealth, 25);
    EXPECT_NEAR(barFill(), 0.25f, 1e-4f);
    EXPECT_FALSE(boss->_DeadBool);
    EXPECT_EQ(record->_MissBoss, 0);

    // hitAndSettle() already spends 0.3 s after the fatal blow. The joint check therefore falls at
    // 0.4 s, and the later finish and tag checks at 1.6 s, past the delays of 1.2 s and 1.3 s.
    hitAndSettle();
    EXPECT_TRUE(boss->_DeadBool);
    EXPECT_TRUE(boss->_BoolDoolarWas);
    EXPECT_EQ(record->_MissBoss, 1);
    EXPECT_EQ(gm->_IntKO, 1) << "an activated boss counts a knock-out";
    EXPECT_EQ(knockOutPopups(), 1);
    EXPECT_EQ(multiKill->_KillInt, 0) << "the boss defeat makes no multi-kill call";
    for (auto* b : boss->gameObject().getComponentsInChildren<Rigidbody>()) EXPECT_EQ(b->mass(), 1);
    seconds(0.1);
    EXPECT_EQ(boss->gameObject().getComponentsInChildren<ConfigurableJoint>().size(), 0u) << "falls apart";
    EXPECT_FALSE(finish->_WinWas);
    seconds(1.2);
    EXPECT_TRUE(finish->_WinWas) << "the finish starts 1.2 s after the defeat";
    EXPECT_EQ(boss->_TransPelvis->tag(), "Enemy") << "retagged 1.3 s after the defeat";

    // Spends 1.8 s in all, longer than the finish delay, so a second defeat would have had time to
    // show.
    hitAndSettle();
    seconds(1.5);
    EXPECT_EQ(record->_MissBoss, 1) << "a hit after the defeat changes nothing";
    EXPECT_TRUE(finish->_WinWas);
}

class GunnerTest : public EnemyWorld {
  protected:
    EnemyGun* gunner = nullptr;
    void SetUp() override {
        EnemyWorld::SetUp();
        target->transform().setPosition({0, 1, -6});
        gunner = spawn<EnemyGun>("Gunner", {0, 0, 0});
    }
    Vec3 bullet() { return gunner->_Bullet->transform().position(); }
};

TEST_F(GunnerTest, FiresItsOneBulletAtThePlayerAndRecallsIt) {
    seconds(1);
    EXPECT_EQ(bullet(), EnemyGunSettings::kPark);
    gunner->StartMoveToPlayer();
    // Just past the 4.2 s limit for the first shot and well before its recall.
    seconds(4.25);
    EXPECT_FALSE(gunner->_Bullet->isKinematic()) << "the first shot leaves 4 to 4.2 s after activation";
    EXPECT_LT(bullet().z, gunner->_ShootStart->transform().position().z) << "flying toward the player at -Z";
    EXPECT_GT(gunner->_Bullet->velocity().length(), 5);
    // Now 6.25 s after activation. The shot left by 4.2 s at the latest, and 1.5 s until the
    // recall plus 0.2 s of shrinking end by 5.9 s.
    seconds(2);
    EXPECT_EQ(bullet(), EnemyGunSettings::kBulletRest) << "recalled 1.5 s after the shot and a 0.2 s shrink";
    EXPECT_TRUE(gunner->_Bullet->isKinematic());
    EXPECT_GT(gunner->_TransPelvis->transform().position().y, 0.8f) << "stands while shooting";
}

TEST_F(GunnerTest, AGunnerKnockedOutBeforeItsFirstShotNeverFires) {
    addKillFeedback();
    seconds(1);
    gunner->StartMoveToPlayer();
    seconds(1);
    gunner->DollarSpawn();
    EXPECT_EQ(gunner->_Bullet->gameObject().tag(), "Untagged")
        << "a knocked-out gunner's bullet hurts no one";
    EXPECT_EQ(gunner->_TransPelvis->tag(), "Enemy");
    EXPECT_EQ(multiKill->_KillInt, 1) << "an activated gunner's knock-out is a multi-kill";
    // Runs to 11 s after activation, far past the time the first shot would have been due.
    seconds(10);
    EXPECT_NE(bullet(), EnemyGunSettings::kPark) << "parked for the shot that never came";
    EXPECT_TRUE(gunner->_Bullet->isKinematic());
    EXPECT_EQ(bullet(), EnemyGunSettings::kBulletRest);
    EXPECT_EQ(gunner->_Gun.get(), nullptr) << "the gun joint broke: it fell from the hand";
}

TEST_F(GunnerTest, LosingTheGroundKnocksOutAndRaisesTheHands) {
    seconds(1);
    // VelocityChange ignores mass, so each body gains the same 9 m/s upward and the rig lifts as
    // one instead of straining its joints.
    for (auto* b : gunner->gameObject().getComponentsInChildren<Rigidbody>())
        b->addForce({0, 9, 0}, ForceMode::VelocityChange);
    seconds(0.1);
    EXPECT_TRUE(gunner->_BoolDoolarWas);
    EXPECT_FALSE(gunner->_MimikNorm->enabled());
    EXPECT_TRUE(gunner->_MimikNotGood->enabled());
    EXPECT_NEAR(gunner->_LEftHand->targetRotation().x, EnemyGunSettings::kHandsUp.normalized().x, 1e-4f);
    // A launch at 9 m/s lasts about 1.8 s under ordinary gravity, so 4 s leave time to land and
    // for the loop to run again.
    seconds(4);
    EXPECT_TRUE(gunner->_MimikNorm->enabled()) << "back on the ground the loop shows the normal face again";
}

}  // namespace
