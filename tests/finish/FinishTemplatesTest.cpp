/*
 * Checks the finish line and key templates by loading them into a physics scene and looking at
 * what they contain and how they behave. Each test places one template through the shared helper,
 * then finds its parts by name, tag or component. Two tests also step the physics world, one to
 * move a body through the line and one to see that the key stays put.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "finish/FinColorActivate.h"
#include "finish/FinishActivator.h"
#include "finish/PreFinishEvent.h"
#include "support/PhysicsFixture.h"

using namespace snap;

namespace {

class FinishTemplates : public snap::test::PhysicsTest {
  protected:
    GameObject* place(const std::string& name) {
        auto tpl = engine.content().loadTemplate("templates/finish/" + name + ".json");
        return instantiate(*tpl, scene(), Vec3{0, 0, 40}, Quat::identity());
    }
};

TEST_F(FinishTemplates, TheFinishLineCarriesWhatLevelsAndThePlayerLookFor) {
    place("FinishLine");
    GameObject* line = scene().find("FinishMain");
    ASSERT_NE(line, nullptr) << "keys are placed relative to FinishMain";
    EXPECT_EQ(line->tag(), "Finish");
    ASSERT_NE(line->getComponent<FinishActivator>(), nullptr);
    EXPECT_TRUE(line->getComponent<Collider>()->isTrigger());
    // Tested before the loop because a loop over no blocks would pass without checking anything.
    EXPECT_FALSE(scene().findAllWithTag("FinColor").empty());
    for (GameObject* block : scene().findAllWithTag("FinColor"))
        EXPECT_NE(block->getComponent<Rigidbody>(), nullptr) << "a trigger only meets bodies";
    EXPECT_EQ(scene().findAllWithTag("Static").size(), 1u) << "the arch takes web anchors";
}

// The player's finish sensor is a kinematic body on the Anchor layer riding inside the player.
TEST_F(FinishTemplates, TheLineSeesThePlayersSensorPass) {
    place("FinishLine");
    auto* line = scene().find("FinishMain")->getComponent<FinishActivator>();
    GameObject* sensor = scene().createObject("StopSensor");
    sensor->setTag("Finish");
    sensor->setLayer(14);
    sensor->transform().setPosition({0, 1, 30});
    auto* body = sensor->addComponent<Rigidbody>();
    body->setIsKinematic(true);
    sensor->addComponent<BoxCollider>()->setSize({0.3f, 0.6f, 0.3f});
    steps(5);
    EXPECT_FALSE(line->_FinBool);
    for (int i = 0; i < 100; ++i) {
        // The sensor moves 0.2 a step and is 0.3 deep, so successive positions overlap and leave
        // no gap. It runs from z = 30 to 49.8, across the template placed at z = 40.
        sensor->transform().setPosition({0, 1, 30 + i * 0.2f});
        steps(1);
    }
    EXPECT_TRUE(line->_FinBool);
    EXPECT_EQ(scene().find("FinishLine/Banner")->transform().localScale(), Vec3::one())
        << "the banner pops up";
}

TEST_F(FinishTemplates, TheKeyFloatsWhereTheWebCanReachIt) {
    GameObject* key = place("Key");
    EXPECT_EQ(key->tag(), "Key");
    // 38401 is 32768 + 4096 + 1024 + 512 + 1, so only layers 0, 9, 10, 12 and 15 pass.
    EXPECT_TRUE((38401 >> key->layer()) & 1) << "layer " << key->layer() << " is outside the shooter's mask";
    ASSERT_NE(key->getComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(key->getComponent<Rigidbody>()->isKinematic());
    steps(50);
    EXPECT_NEAR(key->transform().position().y, 0, 1e-4) << "it does not fall";
}

}  // namespace
