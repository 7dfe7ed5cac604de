// The course props in the enemy world: each template stands quietly on the floor with only a
// position and rotation, and boxes, fans, push-back strips and activators do their one thing.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/Activator_SC.h"
#include "enemies/BarrelSC.h"
#include "enemies/Box_SC.h"
#include "enemies/EnemySC.h"
#include "enemies/EnemyWorld.h"
#include "enemies/Hostage_SC.h"
#include "enemies/TNT.h"
#include "enemies/VentMain.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace snap;
using snap::test::dynamicBox;
using snap::test::EnemyWorld;
using snap::test::staticBox;

namespace {

class PropsCourse : public EnemyWorld {
  protected:
    // Unlike spawn, this adds no half turn: without `euler` the prop keeps the world's axes, and
    // the caller gets the root object, not a component.
    GameObject* prop(const std::string& name, Vec3 at, Vec3 euler = {}) {
        auto tpl = engine.content().loadTemplate("templates/props/" + name + ".json");
        return instantiate(*tpl, scene(), at, Quat::euler(euler));
    }
    static float lowestSolid(GameObject& root) {
        // The huge start value makes a prop without any solid collider fail the height check
        // instead of passing it. Triggers are skipped because nothing rests on them.
        float y = 1e9f;
        for (Collider* c : root.getComponentsInChildren<Collider>())
            if (!c->isTrigger()) y = std::min(y, c->bounds().min.y);
        return y;
    }
    static std::vector<Vec3> bodyPositions(GameObject& root) {
        // The order is that of the component search, so two lists can be compared index by index
        // as long as no body is added or removed between them.
        std::vector<Vec3> out;
        for (Rigidbody* b : root.getComponentsInChildren<Rigidbody>())
            out.push_back(b->transform().position());
        return out;
    }
    // Every body of the enemy flying at this velocity.
    static void throwEnemy(EnemySC& e, Vec3 v) {
        // Giving every body the same velocity throws the enemy as a whole; pushing one body would
        // leave the joints to drag the others along.
        for (Rigidbody* b : e.gameObject().getComponentsInChildren<Rigidbody>()) b->setVelocity(v);
    }
};

TEST_F(PropsCourse, EveryTemplateStandsQuietlyOnTheFloorWithOnlyAPlaceAndATurn) {
    struct Case {
        const char* name;
        float bottom;  // lowest solid collider
    };
    // Bottoms are relative to the prop's origin: the first eight stand on theirs, while the
    // trapdoor reaches 0.3 below it.
    const Case cases[] = {{"TNT", 0},  {"TNTFire", 0},  {"Barrel", 0},
                          {"Box", 0},  {"BoomWall", 0}, {"Fan", 0},
                          {"Wall", 0}, {"Hostage", 0},  {"ActivatorFloor", -0.3f}};
    std::vector<GameObject*> roots;
    // Props stand 10 m apart so that they cannot disturb each other: the nine cases take x = -40
    // to 40, and the strip lands at x = 50, where the 100 m floor ends.
    float x = -40;
    for (const Case& c : cases) {
        // The trapdoor is the floor where it lies, so it gets a ledge of its own above the ground.
        float y = std::string(c.name) == "ActivatorFloor" ? 5.0f : 0.0f;
        roots.push_back(prop(c.name, {x, y, 10}));
        x += 10;
    }
    // The strip is not put into roots, so neither the height check nor the rest check covers it;
    // it is here to show that placing it does not fail the level.
    prop("ForceBack", {x, 0, 10});
    // The baseline is read after the first frame, so a shift within that frame does not count
    // toward the 5 cm allowed later.
    steps(1);
    std::vector<std::vector<Vec3>> before;
    for (size_t i = 0; i < roots.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        float base = roots[i]->transform().position().y;
        // Collider bounds carry the physics margin; resting in place below is the finer test.
        EXPECT_NEAR(lowestSolid(*roots[i]) - base, cases[i].bottom, 0.1f);
        before.push_back(bodyPositions(*roots[i]));
    }
    seconds(3);
    for (size_t i = 0; i < roots.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        if (Hostage_SC* h = roots[i]->getComponent<Hostage_SC>()) {
            // Animated, so it moves: it must still stand and not have failed.
            EXPECT_GT(h->transform().find("Pelvis")->position().y, 0.9f);
            EXPECT_FALSE(h->_BoolFail);
            continue;
        }
        std::vector<Vec3> after = bodyPositions(*roots[i]);
        // Stops the test before the loop below could index past the shorter list.
        ASSERT_EQ(after.size(), before[i].size());
        for (size_t k = 0; k < after.size(); ++k) EXPECT_LT((after[k] - before[i][k]).length(), 0.05f) << k;
        if (TNT* t = roots[i]->getComponent<TNT>()) {
            EXPECT_FALSE(t->_Activer);
        }
        if (BarrelSC* b = roots[i]->getComponent<BarrelSC>()) {
            EXPECT_FALSE(b->_Activer);
        }
    }
    EXPECT_FALSE(gm->Fail);
}

TEST_F(PropsCourse, AThrownEnemyBurstsABoxIntoHarmlessPiecesButAPlainKnockDoesNot) {
    GameObject* box = prop("Box", {0, 0, 0});
    // The crate comes along x and the enemy along z, both at 14 m/s, so the box tells them apart
    // by what hits it and not by speed.
    GameObject* crate = dynamicBox(scene(), "Crate", {-3, 0.5f, 0}, {0.8f, 0.8f, 0.8f}, 1);
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0, -2.5f});
    steps(2);
    crate->getComponent<Rigidbody>()->setVelocity({14, 0, 0});
    // At 14 m/s half a second covers up to 7 m, more than the 3 m from the crate to the box, so
    // the crate has time to arrive.
    seconds(0.5);
    Box_SC* b = box->getComponent<Box_SC>();
    EXPECT_TRUE(b->_box->enabled()) << "only a thrown enemy breaks it";
    throwEnemy(*e, {0, 0, 14});
    seconds(0.5);
    EXPECT_FALSE(b->_box->enabled());
    EXPECT_FALSE(b->_mr->enabled());
    // _rb and _rbcol run in parallel: the same index is the body and the collider of one piece.
    // The tag "BallWeb" is what makes a piece harmless, for instance to a TNT, which ignores it
    // even at 25 m/s.
    for (size_t i = 0; i < b->_rb.size(); ++i) {
        EXPECT_FALSE(b->_rb[i]->isKinematic());
        EXPECT_FALSE(b->_rbcol[i]->isTrigger());
        EXPECT_EQ(b->_rbcol[i]->gameObject().tag(), "BallWeb");
    }
}

TEST_F(PropsCourse, AFanShredsAnEnemyDroppedIntoIt) {
    GameObject* fan = prop("Fan", {0, 0, 0});
    Transform* blades = fan->transform().find("Blades");
    steps(1);
    // Taken after one frame and compared for inequality later, so the test asks for some turning
    // and not for a particular speed.
    Quat turned = blades->localRotation();
    EnemySC* e = spawn<EnemySC>("Enemy", {0, 0.4f, 0});
    seconds(0.6);
    EXPECT_NE(blades->localRotation(), turned) << "the game manager spins what is tagged Ventil";
    EXPECT_TRUE(e->_DeadBool);
    GameObject* pelvis = e->_TransPelvis.get();
    // Without its tag and layer the shredded pelvis no longer passes for a standing enemy, whose
    // pelvis is tagged "Energy".
    EXPECT_EQ(pelvis->tag(), "Untagged");
    EXPECT_EQ(pelvis->layer(), 0);
    EXPECT_EQ(pelvis->transform().localScale(), fan->getComponent<VentMain>()->streakScale)
        << "stretched into a streak";
    seconds(1.5);
    for (Rigidbody* b : e->gameObject().getComponentsInChildren<Rigidbody>())
        EXPECT_LT((b->transform().position() - fan->transform().position()).length(), 5)
            << b->gameObject().name() << ": the streaks stay at the fan";
}

TEST_F(PropsCourse, APushBackStripKnocksOnlyThePlayerBack) {
    prop("ForceBack", {0, 0, 0});
    // Player and crate have the same size, mass and height and mirrored places, so the tag is what
    // decides who is pushed.
    GameObject* player = dynamicBox(scene(), "Player", {-1, 0.6f, 0}, {0.5f, 1, 0.5f}, 1);
    player->setTag("Player");
    GameObject* other = dynamicBox(scene(), "Crate", {1, 0.6f, 0}, {0.5f, 1, 0.5f}, 1);
    steps(2);
    EXPECT_LT(player->getComponent<Rigidbody>()->velocity().z, -1.5f) << "toward the start of the course";
    EXPECT_NEAR(other->getComponent<Rigidbody>()->velocity().z, 0, 0.01f);
}

TEST_F(PropsCourse, AnActivatorActsByItsTypeOnceForEachActivatorThatEntersIt) {
    struct Case {
        _TypeActiver type;
        float untagAfter;  // _GO loses its tag after this long; < 0: never
        bool drops, fires;
    };
    // `drops` is read from piece 0 and `fires` from piece 2. _Flor frees two bodies and so expects
    // true and false; _Force frees the third as well and expects true twice.
    for (Case c : {Case{_TypeActiver::_Bridge, 1, false, false},
                   Case{_TypeActiver::_Vert, 0.3f, false, false}, Case{_TypeActiver::_Flor, -1, true, false},
                   Case{_TypeActiver::_Force, -1, true, true}, Case{_TypeActiver::_Rod, -1, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* root = scene().createObject("Switch");
        root->transform().setPosition({0, 5, 0});
        root->addComponent<BoxCollider>()->setIsTrigger(true);
        GameObject* released = scene().createObject("Bridge");
        released->setTag("Static");
        std::vector<GameObject*> pieces;
        for (float px : {-2.0f, 2.0f, 6.0f}) {
            GameObject* p = dynamicBox(scene(), "Piece", {px, 8, 0}, {0.5f, 0.5f, 0.5f}, 2);
            // Kinematic pieces hang in the air until the switch releases them, so isKinematic
            // tells whether it acted.
            p->getComponent<Rigidbody>()->setIsKinematic(true);
            pieces.push_back(p);
        }
        Activator_SC* a = root->addComponent<Activator_SC>();
        // Type and targets are set before any frame runs, so they are in place when the weight,
        // which starts inside the trigger, is noticed.
        a->_Type = c.type;
        a->_GO = released;
        for (GameObject* p : pieces) a->_RB.emplace_back(p->getComponent<Rigidbody>());
        GameObject* weight = dynamicBox(scene(), "Weight", {0, 5.2f, 0}, {0.3f, 0.3f, 0.3f}, 1);
        weight->setTag("Activator");
        steps(2);
        EXPECT_EQ(weight->tag(), "Untagged") << "it cannot switch anything again";
        // Two frames (0.04 s) have already passed. For the bridge the tag is read at about 0.94 s
        // and, as 0.15 s rounds to eight frames, again at about 1.1 s, on either side of the 1 s
        // delay.
        if (c.untagAfter > 0) {
            seconds(c.untagAfter - 0.1f);
            EXPECT_EQ(released->tag(), "Static");
            seconds(0.15);
            EXPECT_EQ(released->tag(), "Untagged");
        }
        EXPECT_EQ(!pieces[0]->getComponent<Rigidbody>()->isKinematic(), c.drops);
        EXPECT_EQ(!pieces[2]->getComponent<Rigidbody>()->isKinematic(), c.fires)
            << "a floor drops its first two bodies only";
        if (c.fires) {
            // The pieces are not rotated, so their forward is +Z; gravity alone would leave z at
            // 0.
            EXPECT_GT(pieces[2]->getComponent<Rigidbody>()->velocity().z, 50) << "along its forward";
        }
        for (GameObject* o : pieces) scene().destroy(o);
        for (GameObject* o : {root, released, weight}) scene().destroy(o);
        // A frame passes with the old switch gone before the next case builds a new one in the
        // same place.
        steps(1);
    }
}

}  // namespace
