/*
 * Checks when a collision knocks out or kills an enemy and which effects it sets off. The earlier
 * tests build a Collision with hit() and pass it straight to one body part's damage component
 * through strike(), so the speed is exact; the last two push the bodies and let the physics
 * produce the contact. Either way the enemy must first outlive its grace period, or the blow
 * counts for nothing, which is why seconds() comes before the strikes.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyDamag.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"
#include "enemies/GunDamge.h"

using namespace snap;
using snap::test::EnemyWorld;

namespace {

class EnemyDamagTest : public EnemyWorld {
  protected:
    GameObject* other = nullptr;
    void SetUp() override {
        EnemyWorld::SetUp();
        other = scene().createObject("Crate");
    }
    // A collision of `speed` with `with`, as the physics service reports it.
    Collision hit(float speed, GameObject* with, Vec3 at = {0, 1, 0}) {
        // The speed lies along x alone, so the length of the relative velocity equals it. The
        // single contact point is where the effect tests expect the smash or the death to show.
        Collision c;
        c.gameObject = with;
        c.transform = &with->transform();
        c.relativeVelocity = {speed, 0, 0};
        c.contacts.push_back({at, {-1, 0, 0}, 0});
        return c;
    }
    template <class Damage>
    void strike(Component* enemy, const std::string& partPath, const Collision& c) {
        // The part must still own its Damage component; one that took a fatal blow loses it
        // shortly after.
        part(enemy, partPath)->getComponent<Damage>()->OnCollisionEnter(c);
    }
    int smashes() { return gm->SmashFX->aliveCount() > 0 ? 1 : 0; }
};

struct Threshold {
    float speed;
    bool knockedOut, dead;
};

TEST_F(EnemyDamagTest, RagdollThresholdsAreHalfAndTwiceForceBrake) {
    // With ForceBrake at 17 the limits are 8.5 for a knock-out and 34 for death. Both are
    // inclusive, so each is tried just below and exactly on the value.
    for (Threshold t :
         {Threshold{2.4f, false, false}, Threshold{8.4f, false, false}, Threshold{8.5f, true, false},
          Threshold{33.9f, true, false}, Threshold{34, true, true}}) {
        SCOPED_TRACE("speed " + std::to_string(t.speed));
        // A new enemy for each speed, since the flags set by one blow would spoil the next case.
        EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
        seconds(0.8);
        strike<EnemyDamag>(e, "Pelvis/Chest", hit(t.speed, other));
        EXPECT_EQ(e->_BoolDoolarWas, t.knockedOut);
        EXPECT_EQ(e->_DeadBool, t.dead);
        EXPECT_EQ(e->_WasHit, t.knockedOut) << "the smash goes with the knock-out";
        scene().destroy(&e->gameObject());
    }
}

TEST_F(EnemyDamagTest, GunnerThresholdsArePointFourAndOnceForceBrake) {
    // The same 17 gives 0.4 x 17 = 6.8 for a knock-out and 17 itself for death, so a gunner falls
    // to weaker blows than a ragdoll.
    for (Threshold t : {Threshold{6.7f, false, false}, Threshold{6.8f, true, false},
                        Threshold{16.9f, true, false}, Threshold{17, true, true}}) {
        SCOPED_TRACE("speed " + std::to_string(t.speed));
        EnemyGun* g = spawn<EnemyGun>("Gunner", {0, 0, 0});
        seconds(3.1);
        // Counted right before the strike with no time stepped in between, so a rise comes from
        // this blow, even at 6.7 where nothing else happens.
        int hitFx = gm->HitFx->aliveCount();
        strike<GunDamge>(g, "Pelvis/Chest", hit(t.speed, other));
        EXPECT_EQ(g->_BoolDoolarWas, t.knockedOut);
        EXPECT_EQ(g->_DeadBool, t.dead);
        EXPECT_GT(gm->HitFx->aliveCount(), hitFx) << "every counted collision shows the hit effect";
        scene().destroy(&g->gameObject());
        gm->HitFx->stop();
    }
}

TEST_F(EnemyDamagTest, NothingCountsWithinTheGracePeriod) {
    EnemySC* e = spawn<EnemySC>("Enemy", {-2, 0, 0});
    EnemyGun* g = spawn<EnemyGun>("Gunner", {2, 0, 0});
    // Both spawn at time 0: the strikes on e fall at 0.6 s and 2.8 s, those on g at 2.8 s and 3.1
    // s. Speed 100 is above both death limits, so the grace period alone decides.
    seconds(0.6);
    strike<EnemyDamag>(e, "Pelvis", hit(100, other));
    seconds(2.2);
    strike<GunDamge>(g, "Pelvis", hit(100, other));
    EXPECT_FALSE(e->_BoolDoolarWas) << "0.6 s: inside the ragdoll's 0.7 s";
    EXPECT_FALSE(g->_BoolDoolarWas) << "2.8 s: inside the gunner's 3 s";
    strike<EnemyDamag>(e, "Pelvis", hit(100, other));
    seconds(0.3);
    strike<GunDamge>(g, "Pelvis", hit(100, other));
    EXPECT_TRUE(e->_DeadBool);
    EXPECT_TRUE(g->_DeadBool);
}

TEST_F(EnemyDamagTest, TheShotBallAndTheEnemysOwnRootNeverDamage) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(1);
    // At 50 the blow would kill, as the limit is 34, so it is the tag that spares the enemy.
    other->setTag("BallWeb");
    strike<EnemyDamag>(e, "Pelvis/Chest", hit(50, other));
    EXPECT_FALSE(e->_BoolDoolarWas);
    // A collider that is a root itself and is the very part (the damage skips its own tree).
    GameObject* chest = part(e, "Pelvis/Chest");
    chest->transform().setParent(nullptr);
    chest->getComponent<EnemyDamag>()->OnCollisionEnter(hit(50, chest));
    EXPECT_FALSE(e->_BoolDoolarWas);
}

TEST_F(EnemyDamagTest, TheTutorialKnocksOutOnAnyContactWithoutASmash) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(1);
    other->setName("Tutorial");
    // 0.5 is far below the usual 8.5, so the other object's name is what decides here.
    strike<EnemyDamag>(e, "Pelvis", hit(0.5f, other));
    EXPECT_TRUE(e->_BoolDoolarWas);
    EXPECT_FALSE(e->_DeadBool);
    EXPECT_FALSE(e->_WasHit);
}

TEST_F(EnemyDamagTest, SmashOncePerEnemyAndADeadPartLosesItsDamage) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(1);
    strike<EnemyDamag>(e, "Pelvis/Chest", hit(10, other, {1, 1, 1}));
    EXPECT_EQ(gm->SmashFX->transform().position(), Vec3(1, 1, 1));
    // Hard enough and on a different part, yet the effect stays put: the once-only mark belongs to
    // the enemy, not to the part.
    strike<EnemyDamag>(e, "Pelvis", hit(12, other, {5, 5, 5}));
    EXPECT_EQ(gm->SmashFX->transform().position(), Vec3(1, 1, 1)) << "the smash plays once per enemy";

    strike<EnemyDamag>(e, "Pelvis/Chest", hit(40, other, {2, 2, 2}));
    EXPECT_TRUE(e->_DeadBool);
    EXPECT_EQ(gm->MoneyFX->transform().position(), Vec3(2, 2, 2))
        << "already knocked out: the death shows at the blow and bursts nothing more";
    // Gives the removal a step to take effect. The struck chest loses its component while the
    // pelvis keeps its own.
    seconds(0.02);
    EXPECT_EQ(part(e, "Pelvis/Chest")->getComponent<EnemyDamag>(), nullptr);
    EXPECT_NE(part(e, "Pelvis")->getComponent<EnemyDamag>(), nullptr);
}

// The feel of the rig: the rope gives a standing enemy an impulse of 8 to 15 toward a wall.
TEST_F(EnemyDamagTest, AYankIntoAWallKnocksOut) {
    struct Yank {
        const char* part;
        float impulse;
    };
    for (Yank y : {Yank{"Pelvis", 8}, Yank{"Pelvis/Chest", 11}, Yank{"Pelvis/Chest/Head", 15}}) {
        SCOPED_TRACE(std::string(y.part) + " " + std::to_string(y.impulse));
        EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
        GameObject* wall = snap::test::staticBox(scene(), "Wall", {2.2f, 1.5f, 0}, {0.4f, 3, 4}, 12);
        // Lets the enemy outlive its 0.7 s of grace before the push; an earlier contact with the
        // wall would not count.
        seconds(1);
        part(e, y.part)->getComponent<Rigidbody>()->addForce({y.impulse, 0, 0}, ForceMode::Impulse);
        seconds(1.5);
        EXPECT_TRUE(e->_BoolDoolarWas);
        EXPECT_EQ(e->_TransPelvis->tag(), "Enemy") << "it no longer holds the stop";
        scene().destroy(&e->gameObject());
        scene().destroy(wall);
        // Steps time so the destroyed enemy and wall are gone before the next pair is built on the
        // same spot.
        seconds(0.02);
    }
}

TEST_F(EnemyDamagTest, TwoEnemiesYankedTogetherSmash) {
    EnemySC* a = spawn<EnemySC>("Enemy", {-1.5f, 0, 0});
    EnemySC* b = spawn<EnemySC>("Enemy", {1.5f, 0, 0});
    seconds(1);
    // The rope's spring pulls both ends toward each other.
    part(a, "Pelvis/Chest")->getComponent<Rigidbody>()->addForce({6, 0, 0}, ForceMode::Impulse);
    // The pushes are equal and opposite, so the closing speed is the sum of both, and 6 each is
    // enough where a chest gets 11 against a wall.
    part(b, "Pelvis/Chest")->getComponent<Rigidbody>()->addForce({-6, 0, 0}, ForceMode::Impulse);
    seconds(1.5);
    EXPECT_TRUE(a->_BoolDoolarWas);
    EXPECT_TRUE(b->_BoolDoolarWas);
}

}  // namespace
