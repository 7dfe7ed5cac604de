/*
 * Exercises a chest that bursts into pieces and dollars when something hits it hard enough. Most
 * tests call OnCollisionEnter directly with a made-up contact, which pins the speed limit exactly;
 * the last one lets moving crates cause the contact through the physics. The chest's pieces,
 * colliders and dollars are then read from its own fields. Stepping the world between calls
 * matters, because shrinking and flight take time.
 */
#include <gtest/gtest.h>

#include <set>

#include "enemies/EnemyWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "finish/ChestBonus.h"

using namespace snap;
using snap::test::dynamicBox;
using snap::test::EnemyWorld;

namespace {

class ChestBonusTest : public EnemyWorld {
  protected:
    ChestBonus* chest(Vec3 at = {0, 0, 0}) {
        auto tpl = engine.content().loadTemplate("templates/finish/ChestBonus.json");
        return instantiate(*tpl, scene(), at, Quat::identity())->getComponent<ChestBonus>();
    }
    // Fills in the relative velocity alone, so the tests using it show that the burst needs
    // nothing else from the contact.
    static Collision contactAt(float speed) {
        Collision c;
        c.relativeVelocity = {0, 0, speed};
        return c;
    }
    // Dollars wait at a fixed parking position until the burst, so being away from it means they
    // were released.
    static bool parked(const Rigidbody& dollar) {
        return distance(dollar.transform().position(), ChestBonusSettings::kDollarPark) < 0.01f;
    }
};

TEST_F(ChestBonusTest, AContactBurstsTheChestFromEightMetresASecondOnwardsAndOnlyOnce) {
    struct Case {
        // The values straddle the limit: 7.9 must leave the chest whole and exactly 8 must already
        // burst it.
        float speed;
        bool bursts;
    } cases[] = {{7.9f, false}, {8.0f, true}, {14, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // x grows before use, putting the chests at 5, 10 and 15 so they stay clear of each other.
        ChestBonus* box = chest({x += 5, 0, 0});
        steps(2);
        box->OnCollisionEnter(contactAt(c.speed));
        EXPECT_EQ(box->_BoolDoolarWas, c.bursts);
        EXPECT_EQ(box->_main->enabled(), !c.bursts) << "the whole chest hides at the burst";
        EXPECT_EQ(box->_BoxCollider->enabled(), !c.bursts);
        // The three piece lists run in parallel, with one index naming the same piece's body, mesh
        // and collider. Before the burst, pieces are kinematic, hidden and triggers; afterwards
        // all three are reversed.
        for (size_t i = 0; i < box->_FractCells.size(); ++i) {
            EXPECT_EQ(box->_FractCells[i]->isKinematic(), !c.bursts);
            EXPECT_EQ(box->_FractCellsMesh[i]->enabled(), c.bursts);
            EXPECT_EQ(box->_FractCellsColl[i]->isTrigger(), !c.bursts);
        }
        for (const Ref<Rigidbody>& d : box->Dollars) EXPECT_EQ(parked(*d), !c.bursts);
        EXPECT_EQ(box->gameObject().tag(), c.bursts ? "Enemy" : "Dinamic");
        if (!c.bursts) continue;
        for (const Ref<Rigidbody>& p : box->_FractCells) EXPECT_EQ(p->gameObject().tag(), "Enemy");
        steps(1);
        // Positions are recorded after one step and compared without another, so any difference
        // could only come from the second contact itself.
        std::vector<Vec3> first;
        for (const Ref<Rigidbody>& d : box->Dollars) first.push_back(d->transform().position());
        box->OnCollisionEnter(contactAt(c.speed));
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(box->Dollars[i]->transform().position(), first[i]) << "a second contact sprays nothing";
    }
}

TEST_F(ChestBonusTest, ThePiecesShrinkAwayAndTheDollarsFlyOutWhileTheChestStaysOnTheFloor) {
    ChestBonus* box = chest();
    steps(2);
    box->OnCollisionEnter(contactAt(9));
    // Checked before any step runs: the burst itself must bring the dollars to within about a
    // metre of the chest.
    for (const Ref<Rigidbody>& d : box->Dollars)
        EXPECT_LT(distance(d->transform().position(), box->transform().position()), 1.01f);
    seconds(2);
    for (const Ref<Rigidbody>& p : box->_FractCells)
        EXPECT_NEAR(p->transform().localScale().x, ChestBonusSettings::kPieceScale, 1e-3f);
    EXPECT_GT(box->transform().position().y, -0.1f) << "the emptied chest must not sink through the floor";
    for (const Ref<Rigidbody>& d : box->Dollars) EXPECT_FALSE(d->isKinematic());
}

TEST_F(ChestBonusTest, AChestWithoutPiecesStillBurstsIntoDollars) {
    // Built in code, as a designer might leave it: a body, a collider, dollars and no pieces.
    GameObject* o = scene().createObject("BareChest");
    // The object stays inactive while it is put together, so the dollar template is in place
    // before activation creates the dollars.
    o->setActive(false);
    o->addComponent<Rigidbody>()->setMass(2);
    o->addComponent<BoxCollider>()->setSize({1, 1, 1});
    auto* box = o->addComponent<ChestBonus>();
    const char* dollar = "templates/enemies/Dollar.json";
    box->_DollarPrefab = TemplateRef{engine.content().loadTemplate(dollar), dollar};
    o->setActive(true);
    // No step has run yet, so this also shows that activation alone fills the list. An empty list
    // would let the final loop pass without checking anything.
    ASSERT_FALSE(box->Dollars.empty());
    box->OnCollisionEnter(contactAt(8));
    EXPECT_TRUE(box->_BoolDoolarWas);
    for (const Ref<Rigidbody>& d : box->Dollars) EXPECT_FALSE(parked(*d));
}

TEST_F(ChestBonusTest, EveryChestHoldsFiveToSevenDollarsDecidedAtCreation) {
    std::set<size_t> seen;
    for (int i = 0; i < 40; ++i) {
        // Lays the chests out in rows of eight, three metres apart: number 13 stands at x 15, z 3.
        ChestBonus* box = chest({static_cast<float>(i % 8) * 3, 0, static_cast<float>(i / 8) * 3});
        seen.insert(box->Dollars.size());
    }
    // Equality checks both ways: no count outside the range, and each of the three seen. If the
    // counts were independent and equally likely, 40 chests would miss one less than once in a
    // million runs.
    EXPECT_EQ(seen, (std::set<size_t>{5, 6, 7}));
}

// Through the physics: a crate yanked into the chest bursts it, one rolled gently does not.
TEST_F(ChestBonusTest, ACrateFlungIntoTheChestBurstsItAndAGentleOneDoesNot) {
    ChestBonus* hit = chest({-4, 0, 0});
    ChestBonus* nudged = chest({4, 0, 0});
    steps(5);
    // The crates differ in speed, 14 against 3, on either side of the limit of 8. The slow one
    // starts closer, and at its initial speed would cover its 1.2 m in 0.4 s, well within the
    // second simulated below.
    GameObject* fast = dynamicBox(scene(), "Fast", {-4, 0.45f, -2}, {0.6f, 0.6f, 0.6f}, 2);
    GameObject* slow = dynamicBox(scene(), "Slow", {4, 0.45f, -1.2f}, {0.6f, 0.6f, 0.6f}, 2);
    fast->getComponent<Rigidbody>()->setVelocity({0, 0, 14});
    slow->getComponent<Rigidbody>()->setVelocity({0, 0, 3});
    seconds(1);
    EXPECT_TRUE(hit->_BoolDoolarWas);
    EXPECT_FALSE(nudged->_BoolDoolarWas);
}

}  // namespace
