// Hostages, the dollar collector and the multi-kill pop-up in the enemy world.
#include <gtest/gtest.h>

#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"
#include "enemies/Hostage_SC.h"
#include "enemies/MoneyCollect.h"
#include "enemies/MultyKill_SC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animator.h"
#include "engine/ui/UiText.h"
#include "shooting/MovingPlayer.h"

using namespace snap;
using snap::test::EnemyWorld;
using snap::test::staticBox;

namespace {

// Base for the hostage and pop-up tests, and for PropsDollars below. hostage() builds the real
// template, and the two helpers read what a player would see, the animator flag and the material,
// rather than the script's inner state.
class PropsPickups : public EnemyWorld {
  protected:
    Hostage_SC* hostage(Vec3 at) {
        auto tpl = engine.content().loadTemplate("templates/props/Hostage.json");
        return instantiate(*tpl, scene(), at, Quat::identity())->getComponent<Hostage_SC>();
    }
    static bool safe(Hostage_SC& h) { return h._Animator->getBool("Safe"); }
    // Looks at the first renderer alone, so _SMR must not be empty. Comparing sharedMaterial by
    // identity shows that the material was swapped, not merely tinted.
    static bool happyLook(Hostage_SC& h) { return h._SMR.front()->sharedMaterial == h._matHappy; }
};

TEST_F(PropsPickups, AHostageFretsWhileAStandingEnemyIsNearAndIsFreedAtTheNextCheck) {
    Hostage_SC* h = hostage({0, 0, 0});
    // The two boxes sit on either side of the 9 m limit. Guard's centre is about 8.6 m from the
    // hostage's origin, while FarGuard's nearest face is still at least 9.4 m away along z, so a
    // count of 1 pins the range as well as the tag.
    GameObject* guard = staticBox(scene(), "Guard", {0, 1, 8.5f}, {0.4f, 0.4f, 0.4f}, 9);
    guard->setTag("Energy");
    staticBox(scene(), "FarGuard", {0, 1, 9.6f}, {0.2f, 0.2f, 0.2f}, 9)->setTag("Energy");
    seconds(1);
    EXPECT_EQ(h->Col, 1) << "one standing enemy within 9 m; the other is beyond";
    EXPECT_FALSE(safe(*h));
    for (const Ref<Rigidbody>& b : h->_TransArr) EXPECT_TRUE(b->isKinematic()) << "animated, not simulated";

    guard->setTag("Enemy");  // knocked out
    // The guard has not moved, so its new tag alone has to end the threat. The wait is short, so a
    // check must come round within 0.26 s of the tag change.
    seconds(0.26);
    EXPECT_TRUE(safe(*h));
    EXPECT_TRUE(happyLook(*h));
    EXPECT_EQ(record->_MissHostage, 1);
    // Several more checks would fit into this second, and each would raise _MissHostage again if
    // they were still running.
    seconds(1);
    EXPECT_EQ(record->_MissHostage, 1) << "freed once: the checks have ended";
}

TEST_F(PropsPickups, AFailedHostageBecomesARagdollAndLosesTheLevelOnce) {
    Hostage_SC* h = hostage({0, 0, 0});
    seconds(0.5);
    ASSERT_TRUE(safe(*h)) << "nobody near: freed, and still able to fail";
    h->Fail();
    EXPECT_TRUE(gm->Fail);
    EXPECT_TRUE(h->_BoolFail);
    EXPECT_FALSE(h->_Animator->enabled());
    for (const Ref<Rigidbody>& b : h->_TransArr) EXPECT_FALSE(b->isKinematic());
    // A marker for the second call: had Fail() run its ragdoll switch again, this body would have
    // been set back to non-kinematic. It is released afterwards so that the whole ragdoll can
    // drop.
    h->_TransArr.back()->setIsKinematic(true);
    h->Fail();
    EXPECT_TRUE(h->_TransArr.back()->isKinematic()) << "a second Fail does nothing";
    h->_TransArr.back()->setIsKinematic(false);
    EXPECT_TRUE(physics.paused()) << "the lost level's world stands still";
    physics.setPaused(false);  // let it run to see the ragdoll drop
    seconds(2);
    EXPECT_LT(h->transform().find("Pelvis")->position().y, 0.6f) << "it dropped as a ragdoll";
}

// Adds what a dollar needs to be collected: a trigger sphere with a goal to fly to and, when a
// test asks for it, a player mover whose speed decides whether the dollar waits.
class PropsDollars : public PropsPickups {
  protected:
    GameObject* goal = nullptr;
    // The hub's player mover, whose push says whether the player stands.
    MovingPlayer* player() {
        // Made on the first call and kept in gm, so later calls return the same mover. The step
        // lets the new component run once before the caller sets _Speed.
        if (!gm->_MovingPlayer) {
            gm->_MovingPlayer = scene().createObject("PlayerMover")->addComponent<MovingPlayer>();
            steps(1);
        }
        return gm->_MovingPlayer.get();
    }
    void makeCollector() {
        GameObject* o = scene().createObject("Collector");
        o->transform().setPosition({0, 0.5f, 0});
        o->addComponent<SphereCollider>()->setIsTrigger(true);
        o->getComponent<SphereCollider>()->setRadius(1.5f);
        // The goal is a child of the collector, at world height 0.5 + 2 = 2.5. Destroying the
        // collector therefore takes the goal with it.
        goal = scene().createObject("Goal", &o->transform());
        goal->transform().setLocalPosition({0, 2, 0});
        o->addComponent<MoneyCollect>()->_MoneyCollect_Trans = goal;
    }
    GameObject* dollar(Vec3 at) {
        auto tpl = engine.content().loadTemplate("templates/enemies/Dollar.json");
        return instantiate(*tpl, scene(), at, Quat::identity());
    }
};

TEST_F(PropsDollars, DollarsWaitHalfASecondWhileThePlayerStandsThenFlyInForOneCoinEach) {
    struct Case {
        float speed;
        bool waits;
    };
    for (Case c : {Case{0, true}, Case{4, false}}) {
        SCOPED_TRACE("player speed " + std::to_string(c.speed));
        player()->_Speed = c.speed;
        makeCollector();
        int money = record->_Money;
        // About 0.36 m from the collector's centre, well inside its 1.5 m trigger, so the wait is
        // counted from the dollar's first moments.
        GameObject* d = dollar({0, 0.3f, 0.3f});
        seconds(0.3);
        // At 0.3 s a waiting dollar still has its own tag, while one near a running player has
        // already been retagged. By 0.7 s the half second is over and both cases must be on their
        // way.
        EXPECT_EQ(d->compareTag("Dollar"), c.waits);
        seconds(0.4);
        EXPECT_TRUE(d->compareTag("Player")) << "on its way, out of the explosions' reach";
        EXPECT_TRUE(d->getComponent<Rigidbody>()->isKinematic());
        seconds(1);
        EXPECT_FALSE(d->activeSelf()) << "arrived";
        EXPECT_LT((d->transform().position() - goal->transform().position()).length(), 0.01f);
        EXPECT_EQ(record->_Money, money + 1);
        EXPECT_EQ(record->_MissMoney, 1);
        // The record outlives the pass and _MissMoney is compared with a plain 1, so it has to
        // start from zero again. _Money needs no reset because it is compared with the value read
        // at the start of the pass.
        record->_MissMoney = 0;
        // Removes the collector through its goal, and the step lets that take effect, so the next
        // pass has one collector to fly to.
        scene().destroy(&goal->transform().parent()->gameObject());
        steps(1);
    }
}

TEST_F(PropsDollars, WithNoPlayerToAskDollarsFlyAtOnce) {
    makeCollector();
    GameObject* d = dollar({0, 0.3f, 0.3f});
    // player() is not called here, so the test makes no mover. A tenth of a second is far less
    // than the half second a standing player would cost.
    seconds(0.1);
    EXPECT_TRUE(d->compareTag("Player"));
}

TEST_F(PropsPickups, TheSecondKnockOutOfOneShotShowsX2AndTheFirstShowsNothing) {
    GameObject* o = scene().createObject("MultiKill");
    UiText* text = o->addComponent<UiText>();
    MultyKill_SC* mk = o->addComponent<MultyKill_SC>();
    mk->_TextMK = {text};
    gm->_MultKill = mk;
    EnemySC* a = spawn<EnemySC>("Enemy", {-1, 0, 0});
    EnemySC* b = spawn<EnemySC>("Enemy", {1, 0, 0});
    EnemySC* idle = spawn<EnemySC>("Enemy", {3, 0, 0});
    steps(2);
    // The pop-up hides by having zero scale while its object stays active, so the scale is what
    // tells shown from hidden.
    EXPECT_EQ(o->transform().localScale(), Vec3::zero());
    a->StartMoveToPlayer();
    b->StartMoveToPlayer();
    // This enemy was not sent StartMoveToPlayer(), so its knock-out must leave the count alone. Of
    // the first two DollarSpawn() calls only a's counts, which gives 1.
    idle->DollarSpawn();
    a->DollarSpawn();
    EXPECT_EQ(mk->_KillInt, 1) << "only activated enemies count";
    seconds(0.3);
    EXPECT_EQ(o->transform().localScale(), Vec3::zero()) << "one knock-out is no multi-kill";
    // Comes 0.3 s after a's knock-out and must still join it: the count goes from 1 to 2 and the
    // text reads X2.
    b->DollarSpawn();
    EXPECT_EQ(text->text, "X2");
    seconds(0.3);
    EXPECT_GT(o->transform().localScale().x, 0.5f);
    EXPECT_GT(o->transform().localPosition().y, 122);
    seconds(2);
    EXPECT_EQ(o->transform().localScale(), Vec3::zero()) << "gone again";
}

}  // namespace
