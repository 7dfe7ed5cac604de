// TNT and barrels on a floor with the enemy world's game manager: what sets a TNT off, what
// each blast pushes and kills, and the barrel's lingering collider.
#include <gtest/gtest.h>

#include "enemies/BarrelSC.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"
#include "enemies/TNT.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

using namespace snap;
using snap::test::dynamicBox;
using snap::test::EnemyWorld;

namespace {

class PropsExplosives : public EnemyWorld {
  protected:
    // Places the prop unrotated and returns its root; the test fetches the component it needs from
    // that.
    GameObject* prop(const std::string& name, Vec3 at) {
        auto tpl = engine.content().loadTemplate("templates/props/" + name + ".json");
        return instantiate(*tpl, scene(), at, Quat::identity());
    }
    TNT* tnt(Vec3 at = {}) { return prop("TNT", at)->getComponent<TNT>(); }
    // A contact as the physics service reports it, from an object with that tag.
    void strike(TNT& t, const std::string& tag, float speed) {
        // The striker is a bare object without a collider, and the handler is called directly, so
        // tag and speed are exactly those given, with no solver to alter them. The speed is the
        // length of relativeVelocity.
        GameObject* other = scene().createObject("Striker");
        other->setTag(tag);
        Collision c;
        c.gameObject = other;
        c.transform = &other->transform();
        c.relativeVelocity = {0, 0, speed};
        t.OnCollisionEnter(c);
    }
    // The blast hides the mesh, so a disabled renderer stands for "has exploded"; _Activer turns
    // true earlier, when the swelling begins.
    static bool exploded(TNT& t) { return !t._MR->enabled(); }
};

TEST_F(PropsExplosives, TNTGoesOffFromAStandingEnemyOrAHardKnockButNotTheBall) {
    struct Case {
        const char* tag;
        float speed;
        bool setOff;
    };
    // An ordinary object needs a hard knock: 9.9 is too slow and 10 is enough. "Energy" sets it
    // off even at 0.3, "BallWeb" not even at 25, and "Enemy", the tag of a knocked-out one, gets
    // no special treatment at 9.9.
    for (Case c : {Case{"Untagged", 9.9f, false}, Case{"Untagged", 10, true}, Case{"BallWeb", 25, false},
                   Case{"Energy", 0.3f, true}, Case{"Enemy", 9.9f, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
        TNT* t = tnt();
        steps(1);
        strike(*t, c.tag, c.speed);
        EXPECT_EQ(t->_Activer, c.setOff);
        // Longer than the swelling, so in the cases that expect no blast a late one would still be
        // caught.
        seconds(1);
        EXPECT_EQ(exploded(*t), c.setOff) << "the blast follows the 0.6 s swelling";
        scene().destroy(&t->gameObject());
        steps(1);
    }
}

TEST_F(PropsExplosives, EverySetOffAttemptDropsTheTNTToTheDefaultLayerButOnlyTheFirstCounts) {
    TNT* t = tnt();
    steps(1);
    EXPECT_EQ(t->gameObject().layer(), 12);
    t->SetOff();
    EXPECT_EQ(t->gameObject().layer(), 0);
    // Puts the layer back by hand; otherwise the 0 left by the first call would hide whether the
    // second one does anything.
    t->gameObject().setLayer(12);
    t->SetOff();
    EXPECT_EQ(t->gameObject().layer(), 0) << "even when already set off";
    seconds(1);
    EXPECT_EQ(record->_MissBomb, 1);
    EXPECT_FALSE(t->_MC->enabled()) << "the plain TNT loses its mesh collider";
    EXPECT_TRUE(t->_Rb->isKinematic());
}

TEST_F(PropsExplosives, TNTThatFallsOffTheCourseGoesOffOnceItIsAMetreDown) {
    TNT* resting = tnt({-3, 0, 0});
    TNT* falling = tnt({3, 6, 0});  // dropped from a ledge 6 m up
    // Under gravity of about 9.81 it has dropped some 0.44 m after 0.3 s and about 3.1 m after 0.8
    // s, past the one metre limit but still short of the 6 m to the floor.
    seconds(0.3);
    EXPECT_FALSE(falling->_Activer) << "not yet a metre below where it started";
    seconds(0.5);
    EXPECT_TRUE(falling->_Activer) << "set off in the air, before it lands";
    seconds(2);
    EXPECT_FALSE(resting->_Activer) << "resting on the course is no fall";
}

TEST_F(PropsExplosives, TheTNTBlastKillsAnUnactivatedEnemyWithoutAKnockOutCount) {
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, 2});
    TNT* t = tnt();
    // Lets the enemy and the TNT settle, so the death comes from the blast and not from the
    // landing.
    seconds(1);
    t->SetOff();
    seconds(1);
    EXPECT_TRUE(e->_DeadBool);
    EXPECT_EQ(gm->_IntKO, 0) << "never activated: no knock-out for the level";
    EXPECT_EQ(record->_MissKnock, 1) << "but it counts for the knock-out mission";
}

TEST_F(PropsExplosives, NeitherBlastPushesThePlayerAndOnlyTheBarrelsPushesDollars) {
    struct Case {
        const char* prop;
        bool pushesDollar;
    };
    for (Case c : {Case{"TNT", false}, Case{"Barrel", true}}) {
        SCOPED_TRACE(c.prop);
        GameObject* charge = prop(c.prop, {0, 0, 20});
        GameObject* player = dynamicBox(scene(), "Player", {1.5f, 0.5f, 20}, {0.6f, 1, 0.6f}, 60);
        // Tag and layer are both set, as on the real objects, so the result holds whichever of
        // them a blast looks at. Player and dollar lie 1.5 m to either side of the charge.
        player->setTag("Player");
        player->setLayer(8);
        GameObject* dollar = dynamicBox(scene(), "Dollar", {-1.5f, 0.2f, 20}, {0.3f, 0.3f, 0.3f}, 1);
        dollar->setTag("Dollar");
        dollar->setLayer(13);
        seconds(0.5);
        // Read after half a second of settling, so the small drop onto the floor (0.05 m for the
        // dollar) is not taken for a push.
        Vec3 playerAt = player->transform().position(), dollarAt = dollar->transform().position();
        // One of the two lookups finds its component and the other gives null, so one charge goes
        // off in each case.
        if (TNT* t = charge->getComponent<TNT>()) t->SetOff();
        if (BarrelSC* b = charge->getComponent<BarrelSC>()) b->Boom();
        seconds(1.2);
        EXPECT_LT((player->transform().position() - playerAt).length(), 0.01f);
        float moved = (dollar->transform().position() - dollarAt).length();
        if (c.pushesDollar)
            EXPECT_GT(moved, 0.2f);
        else
            EXPECT_LT(moved, 0.01f);
        for (GameObject* o : {charge, player, dollar}) scene().destroy(o);
        steps(1);
    }
}

TEST_F(PropsExplosives, ASpentBarrelHoldsTheStopAsAStandingEnemyForTwoSeconds) {
    GameObject* barrel = prop("Barrel", {});
    BarrelSC* b = barrel->getComponent<BarrelSC>();
    steps(1);
    b->Boom();
    b->Boom();
    // The checks fall 0.7, 2.5 and 2.8 s after Boom: the blast must come by the first, and the tag
    // and collider must go between the last two.
    seconds(0.7);
    EXPECT_FALSE(b->_MR->enabled());
    // "Energy" is also the tag on a standing enemy's pelvis, which is how the spent barrel passes
    // for one.
    EXPECT_EQ(barrel->tag(), "Energy");
    EXPECT_TRUE(b->_MC->enabled()) << "invisible but still there";
    seconds(1.8);
    EXPECT_EQ(barrel->tag(), "Energy");
    seconds(0.3);
    EXPECT_EQ(barrel->tag(), "Untagged");
    EXPECT_FALSE(b->_MC->enabled());
    EXPECT_EQ(record->_MissBomb, 1) << "a second Boom does nothing";
}

}  // namespace
