/*
 * Plays single enemies through waiting, running, knock-out and death in the simulated world of
 * EnemyWorld, then reads their bodies, joints, materials and the kill counters. Control goes from
 * StartMoveToPlayer, which starts the run, through DollarSpawn, which turns the enemy limp and
 * throws its dollars, to _Dead, which also does the knock-out if none came before. Time passes
 * just in seconds(), so checks straight after a call see the state that call left, before physics
 * moves anything. The counters belong to the fixture and are shared by the enemies one test
 * spawns.
 */
#include <gtest/gtest.h>

#include <set>

#include "enemies/CopyAnimation.h"
#include "enemies/EnemyDamag.h"
#include "enemies/EnemyRig.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"

using namespace snap;
using snap::test::EnemyWorld;

namespace {

// Heights are world positions taken from the pelvis body, since the physics moves the body parts
// and not just the root. The head is found by its path below the pelvis.
class EnemySCTest : public EnemyWorld {
  protected:
    static float pelvisHeight(EnemySC& e) { return e._TransPelvis->transform().position().y; }
    static float headHeight(EnemySC& e) {
        return e._TransPelvis->transform().find("Chest/Head")->position().y;
    }
    // Returns copies, so a test can hold a burst and compare it exactly later. That works only
    // with no frame in between, as loose dollars move with each step.
    std::vector<Vec3> dollarPositions(EnemySC& e) {
        std::vector<Vec3> out;
        for (auto& d : e.Dollars) out.push_back(d->transform().position());
        return out;
    }
};

// spawn turns the enemy toward -Z and the target stands at z = -8, so progress shows as a falling
// z. The first four seconds (200 steps) prove that it does not drift or sink before activation.
TEST_F(EnemySCTest, StandsUntilActivatedThenStumblesTowardTheTargetWithoutFalling) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(4);
    EXPECT_GT(pelvisHeight(*e), 0.85f) << "stands on its drives while waiting";
    EXPECT_NEAR(e->_TransPelvis->transform().position().z, 0, 0.2f) << "waits in place";
    EXPECT_FALSE(e->_BoolDoolarWas);

    e->StartMoveToPlayer();
    seconds(4);
    EXPECT_TRUE(e->_BoolCor);
    EXPECT_LT(e->_TransPelvis->transform().position().z, -0.5f) << "runs toward the target at -Z";
    EXPECT_GT(pelvisHeight(*e), 0.7f) << "still upright after four seconds of running";
    EXPECT_GT(headHeight(*e), pelvisHeight(*e) + 0.2f) << "and not folded over";
    EXPECT_FALSE(e->_BoolDoolarWas) << "running alone never knocks out";
    EXPECT_EQ(e->_TransPelvis->tag(), "Energy");
}

// A wall between a running enemy and the player: it steps around it instead of pushing there
// for good (where the player cannot see it and the stop would never clear).
TEST_F(EnemySCTest, ARunHeldByAWallStepsAroundIt) {
    // The wall covers x 1.4 to 3.0 and z -1.35 to -1.05. The straight line from the enemy at (2,
    // 0) to the target at (0, -8) reaches z = -1.05 at x of about 1.74, inside the wall, so
    // passing it takes a real detour. Its layer differs from the ground's layer 10.
    constexpr int kCourseWallLayer = 12;
    snap::test::staticBox(scene(), "Wall", {2.2f, 1, -1.2f}, {1.6f, 2, 0.3f}, kCourseWallLayer);
    EnemySC* e = spawn<EnemySC>("Enemy", {2, 0, 0});
    seconds(1);
    e->StartMoveToPlayer();
    seconds(10);
    EXPECT_LT(e->_TransPelvis->transform().position().z, -3) << "past the wall, on its way to the target";
    EXPECT_EQ(e->_TransPelvis->tag(), "Energy") << "still on its feet";
}

TEST_F(EnemySCTest, KnockOutRunsOnceAndGoesLimpGreyAndBursts) {
    // Creates the multi-kill counter read below; without this call multiKill is null.
    addKillFeedback();
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(1);
    // With no joints the loop over them further down would pass without checking anything.
    ASSERT_FALSE(e->_CJ_Boss.empty());
    std::vector<Vec3> parked = dollarPositions(*e);
    // Exact equality after 50 steps shows that waiting dollars are held at their parking place and
    // do not fall.
    for (Vec3 p : parked) EXPECT_EQ(p, Vec3(20, 20, 20));

    e->DollarSpawn();
    EXPECT_TRUE(e->_BoolDoolarWas);
    EXPECT_FALSE(e->_GoToPlayerBool);
    Vec3 pelvis = e->_TransPelvis->transform().position();
    // Let go by the knock-out, the dollars start within 1 m of the pelvis; the extra 0.0001
    // absorbs float rounding.
    for (auto& d : e->Dollars) {
        EXPECT_FALSE(d->isKinematic());
        EXPECT_LE((d->transform().position() - pelvis).length(), 1.0001f);
    }
    for (auto& j : e->_CJ_Boss) {
        EXPECT_EQ(j->gameObject().tag(), "Enemy") << j->gameObject().name();
        // The pelvis joint gets a limp spring of its own. On the YZ drive the same number also
        // caps the force, and the damper drops to zero.
        float expected =
            j.get() == e->_PelvisCJ.get() ? EnemyTuning::kLimpPelvisSpring : EnemyTuning::kLimpLimbSpring;
        EXPECT_FLOAT_EQ(j->angularXDrive().positionSpring, expected) << j->gameObject().name();
        EXPECT_FLOAT_EQ(j->angularYZDrive().maximumForce, expected);
        EXPECT_EQ(j->angularYZDrive().positionDamper, 0);
    }
    EXPECT_EQ(e->_SMR.front()->sharedMaterial, e->_GreyMan);
    // One face of the three shows at a time: the normal one gives way to the knocked-out one, and
    // the dead one waits for _Dead.
    EXPECT_FALSE(e->_MimikNorm->enabled());
    EXPECT_TRUE(e->_MimikNotGood->enabled());
    EXPECT_FALSE(e->_MimikDead->enabled());
    // SpringForce already holds the dead value here, while the joints still carry the limp springs
    // checked above.
    EXPECT_FLOAT_EQ(e->SpringForce, EnemyTuning::kDeadSpring);
    EXPECT_EQ(multiKill->_KillInt, 0) << "not activated: no multi-kill";

    std::vector<Vec3> burst = dollarPositions(*e);
    e->DollarSpawn();
    EXPECT_EQ(dollarPositions(*e), burst) << "a second knock-out changes nothing";
}

// Both enemies get the same push in the same world, 4 m apart, so the knock-out is the one
// difference that can explain the result.
TEST_F(EnemySCTest, AKnockedOutEnemyFallsFromANudgeThatAStandingOneShrugsOff) {
    EnemySC* standing = spawn<EnemySC>("Enemy", {-2, 0, 0});
    EnemySC* limp = spawn<EnemySC>("Enemy", {2, 0, 0});
    seconds(1);
    limp->DollarSpawn();
    for (EnemySC* e : {standing, limp})
        part(e, "Pelvis/Chest")->getComponent<Rigidbody>()->addForce({0.2f, 0, 0}, ForceMode::Impulse);
    seconds(3);
    EXPECT_GT(headHeight(*standing), 1.1f) << "the standing drives bring it back";
    EXPECT_LT(headHeight(*limp), 0.6f) << "limp: it folds to the ground";
    EXPECT_FALSE(standing->_BoolDoolarWas) << "a nudge is below every threshold";
}

// The multi-kill is counted at the knock-out, before death, and must not be counted again by the
// death that follows.
TEST_F(EnemySCTest, DeathAfterKnockOutCountsButDoesNotBurstAgain) {
    addKillFeedback();
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(0.5);
    e->StartMoveToPlayer();
    seconds(0.5);
    e->DollarSpawn();
    EXPECT_EQ(multiKill->_KillInt, 1) << "an activated enemy's knock-out is a multi-kill";
    std::vector<Vec3> burst = dollarPositions(*e);

    e->_Dead({1, 2, 3});
    EXPECT_EQ(dollarPositions(*e), burst);
    EXPECT_EQ(record->_MissKnock, 1);
    EXPECT_EQ(gm->_IntKO, 1);
    EXPECT_EQ(knockOutPopups(), 1);
    EXPECT_EQ(e->_SMR.front()->sharedMaterial, e->_DeadMat);
    // Death changes the pelvis spring once more, from the limp value to the dead one.
    EXPECT_FLOAT_EQ(e->_PelvisCJ->angularXDrive().positionSpring, EnemyTuning::kDeadSpring);
    EXPECT_FALSE(e->_MimikNorm->enabled());
    EXPECT_FALSE(e->_MimikNotGood->enabled());

    // Repeats both calls, since each must also do nothing on an enemy that is already dead.
    e->_Dead({1, 2, 3});
    e->DollarSpawn();
    EXPECT_EQ(record->_MissKnock, 1) << "a second death changes nothing";
    EXPECT_EQ(gm->_IntKO, 1);
    EXPECT_EQ(knockOutPopups(), 1);
    EXPECT_EQ(multiKill->_KillInt, 1);
}

// Without activation a death still adds to the mission count, but not to the knock-out count, the
// pop-ups or the multi-kill.
TEST_F(EnemySCTest, AnEnemyKilledBeforeActivationCountsOnlyTheMission) {
    addKillFeedback();
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(0.5);
    e->_Dead({0, 1, 0});
    EXPECT_TRUE(e->_BoolDoolarWas) << "death knocks out first";
    EXPECT_TRUE(e->_DeadBool);
    EXPECT_EQ(record->_MissKnock, 1);
    EXPECT_EQ(gm->_IntKO, 0);
    EXPECT_EQ(knockOutPopups(), 0);
    EXPECT_EQ(multiKill->_KillInt, 0);
    EXPECT_EQ(e->_SMR.front()->sharedMaterial, e->_DeadMat) << "the dead material wins over grey";
}

// The maximum of 5 is never reached: the batches hold 3 or 4. Sixty draws make it very unlikely
// that one of two fairly common sizes fails to turn up.
TEST_F(EnemySCTest, DefaultMaxMoneyGivesThreeOrFourDollars) {
    TemplateRef dollar{engine.content().loadTemplate("templates/enemies/Dollar.json"),
                       "templates/enemies/Dollar.json"};
    std::set<size_t> counts;
    for (int i = 0; i < 60; ++i) {
        auto dollars = parkDollars(dollar, 5, {20, 20, 20});
        counts.insert(dollars.size());
        for (auto& d : dollars) {
            EXPECT_TRUE(d->isKinematic());
            // Clears each batch, or 180 to 240 dollars would pile up on one spot.
            scene().destroy(&d->gameObject());
        }
    }
    EXPECT_EQ(counts, (std::set<size_t>{3, 4}));
}

TEST_F(EnemySCTest, LosingTheGroundKnocksOutOnlyWithTheBalanceCheck) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "_Boss" : "ordinary");
        EnemySC* e = spawn<EnemySC>("Enemy", {boss ? 3.0f : -3.0f, 0, 0});
        e->_Boss = boss;
        seconds(1.5);
        // Proves the enemy stood firmly before the launch, so the knock-out below can come only
        // from leaving the ground.
        EXPECT_FLOAT_EQ(e->_PelvisCJ->angularXDrive().positionSpring, e->SpringForce) << "grounded";
        // Lift it well above the ray's reach.
        for (auto* b : e->gameObject().getComponentsInChildren<Rigidbody>())
            b->addForce({0, 9, 0}, ForceMode::VelocityChange);
        // VelocityChange ignores mass, so all parts rise together at 9 m/s, at most about 1.8 m in
        // these ten steps.
        seconds(0.2);
        EXPECT_EQ(e->_BoolDoolarWas, boss);
    }
}

// Off the course (past the floor's end here) an enemy falls for ever, out of the web's reach:
// standing or already knocked out, it dies once below the course, so the fall still counts.
TEST_F(EnemySCTest, FallingBelowTheCourseKills) {
    for (bool knockedOutFirst : {false, true}) {
        SCOPED_TRACE(knockedOutFirst ? "knocked out first" : "standing");
        // Both passes share one record; without the reset the second would read 2.
        record->_MissKnock = 0;
        // The floor is 100 m wide around the origin and ends at x = 50 on either side, so 70 is
        // well past it.
        EnemySC* e = spawn<EnemySC>("Enemy", {knockedOutFirst ? 70.0f : -70.0f, 0.2f, 0});
        if (knockedOutFirst) e->DollarSpawn();
        seconds(0.3);
        EXPECT_FALSE(e->_DeadBool) << "still above the course";
        seconds(1.5);
        EXPECT_TRUE(e->_DeadBool);
        EXPECT_TRUE(e->_BoolDoolarWas);
        EXPECT_EQ(record->_MissKnock, 1);
    }
    // Stands for 2 s, longer than the 1.8 s each falling enemy was given.
    EnemySC* grounded = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(2);
    EXPECT_FALSE(grounded->_DeadBool) << "standing on the floor never counts as a fall";
}

// While the balance check runs on a grounded enemy it puts the pelvis spring back to SpringForce,
// except when the spring is exactly 10. The second half with 12 is needed: it shows that the check
// was running when 10 was left alone.
TEST_F(EnemySCTest, ABalanceSpringOfTenIsKept) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    e->_Boss = true;
    seconds(1.5);
    setBothDrives(*e->_PelvisCJ, 10);
    seconds(0.3);
    EXPECT_FLOAT_EQ(e->_PelvisCJ->angularXDrive().positionSpring, 10);
    setBothDrives(*e->_PelvisCJ, 12);
    seconds(0.3);
    EXPECT_FLOAT_EQ(e->_PelvisCJ->angularXDrive().positionSpring, e->SpringForce);
}

TEST_F(EnemySCTest, LimbCopiersRestBentArmsAndStraightLegs) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    seconds(0.5);
    ASSERT_EQ(e->_CopyAnim.size(), 4u);
    for (auto& c : e->_CopyAnim) {
        Quat q = c->_cj->targetRotation();
        Quat want = c->_Leg          ? Quat::identity()
                    : c->_BoolMirror ? CopyAnimationSettings::kArmRestMirror
                                     : CopyAnimationSettings::kArmRest;
        want = want.normalized();  // the joint keeps unit rotations
        // Compares components and not rotations, so the sign matters: -q is the same rotation as q
        // but would fail here.
        EXPECT_NEAR(q.z, want.z, 1e-5f) << c->gameObject().name();
        EXPECT_NEAR(q.w, want.w, 1e-5f) << c->gameObject().name();
    }
}

TEST_F(EnemySCTest, RunningLimbsCopyTheReferenceLimbMirroredOnTheOtherSide) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 0});
    // A turn of 25 degrees about x gives a quaternion x of sin(12.5°), about 0.216, and the
    // inverse gives -0.216. The tolerance therefore easily tells a mirrored arm from a plain one.
    Quat swing = Quat::euler({25, 0, 0});
    engine.find("Arm_Anim")->transform().setLocalRotation(swing);
    seconds(0.5);
    e->StartMoveToPlayer();
    e->StartMoveToPlayer();  // a second activation starts nothing more
    seconds(0.3);
    for (auto& c : e->_CopyAnim) {
        // Only Arm_Anim was turned, so legs have no swing to compare.
        if (c->_Leg) continue;
        Quat want = c->_BoolMirror ? swing.inverse() : swing;
        EXPECT_NEAR(c->_cj->targetRotation().x, want.x, 1e-5f) << c->gameObject().name();
    }
}

}  // namespace
