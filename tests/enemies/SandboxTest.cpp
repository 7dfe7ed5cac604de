/*
 * Loads the sandbox level into the enemy test world, then checks which enemies it holds and how
 * they stand and walk. SetUp() clears away the fixture's own floor and limb objects before the
 * course brings its own, and puts the target at the origin. The tests then find enemies through
 * all(), which searches below the course root afresh on each call.
 */
#include <gtest/gtest.h>

#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"

using namespace snap;
using snap::test::EnemyWorld;

namespace {

// The sandbox course with its own floor and walk cycle, in place of the fixture's ground.
class SandboxTest : public EnemyWorld {
  protected:
    GameObject* course = nullptr;
    void SetUp() override {
        EnemyWorld::SetUp();
        // Must come before the course is loaded, with a step for the removal to take effect.
        // Otherwise engine.find("Arm_Anim") could return the fixture's object and the limb checks
        // would say nothing about the course.
        for (const char* name : {"Floor", "Arm_Anim", "Leg_Anim"}) scene().destroy(engine.find(name));
        steps(1);
        course = instantiate(*engine.content().loadTemplate("levels/Sandbox.json"), scene());
        target->transform().setPosition({0, 0, 0});
    }
    template <class T>
    std::vector<T*> all() {
        return course->getComponentsInChildren<T>();
    }
};

TEST_F(SandboxTest, HoldsEveryEnemyKindAndTheReferenceLimbs) {
    EXPECT_EQ(all<EnemySC>().size(), 3u);
    EXPECT_EQ(all<EnemyGun>().size(), 1u);
    EXPECT_EQ(all<Boss_SC>().size(), 1u);
    EXPECT_NE(engine.find("Arm_Anim"), nullptr);
    EXPECT_NE(engine.find("Leg_Anim"), nullptr);
}

TEST_F(SandboxTest, EnemiesStandWaitingThenStumbleOnTheWalkWithoutFallingOrLosingLimbs) {
    seconds(5);
    for (EnemySC* e : all<EnemySC>()) {
        EXPECT_GT(e->_TransPelvis->transform().position().y, 1.1f)
            << e->gameObject().name() << " on its platform";
        e->StartMoveToPlayer();
    }
    Boss_SC* boss = all<Boss_SC>().front();
    // Counted before the boss is woken, as the baseline for the same count after the walk. A limb
    // torn off with its joint would make the later number smaller.
    size_t bossJoints = boss->gameObject().getComponentsInChildren<ConfigurableJoint>().size();
    boss->StartMoveToPlayer();
    all<EnemyGun>().front()->StartMoveToPlayer();
    seconds(4);
    for (EnemySC* e : all<EnemySC>()) {
        SCOPED_TRACE(e->gameObject().name());
        EXPECT_FALSE(e->_BoolDoolarWas) << "running never knocks an enemy out by itself";
        EXPECT_GT(e->_TransPelvis->transform().position().y, 0.7f) << "still upright";
        // The target stands at z = 0, so a smaller z means ground gained toward it.
        EXPECT_LT(e->_TransPelvis->transform().position().z, 11.0f) << "made its way toward the player";
    }
    EXPECT_EQ(boss->gameObject().getComponentsInChildren<ConfigurableJoint>().size(), bossJoints)
        << "walking tears no limb off the boss";
    EXPECT_GT(boss->_TransPelvis->transform().position().y, 1.2f);
    EXPECT_FALSE(all<EnemyGun>().front()->_BoolDoolarWas);
}

}  // namespace
