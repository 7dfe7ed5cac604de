// Re-arming the start screen's trigger volumes in a small physics world.
#include <gtest/gtest.h>

#include "support/PhysicsFixture.h"
#include "tutorial/TutorialSC.h"

using namespace snap;
using namespace snap::test;

namespace {

class StartTriggers : public PhysicsTest {};

TEST_F(StartTriggers, ReArmedTriggersReportTheBodiesAlreadyInside) {
    zeroGravity();
    GameObject* volume = box({0, 0, 0}, {2, 2, 2}, 0, "Volume");
    volume->getComponent<BoxCollider>()->setIsTrigger(true);
    auto* heard = volume->addComponent<ContactRecorder>();
    sphere({0.3f, 0, 0}, 0.2f, 1, "Inside");
    GameObject* outside = box({0, 0, 8}, {2, 2, 2}, 0, "OtherVolume");
    outside->getComponent<BoxCollider>()->setIsTrigger(true);

    // Parked inactive: the re-arm needs no hub, and no start screen runs.
    GameObject* surface = scene().createObject("Surface");
    surface->setActive(false);
    auto* start = surface->addComponent<TutorialSC>();
    start->ObjTriger = {volume->getComponent<BoxCollider>(), outside->getComponent<BoxCollider>(), nullptr};
    steps(5);
    ASSERT_EQ(heard->triggers, std::vector<std::string>{"Inside"});

    start->ReArmTriggers();
    steps(5);
    EXPECT_EQ(heard->triggers, (std::vector<std::string>{"Inside", "Inside"}));
    EXPECT_TRUE(volume->getComponent<BoxCollider>()->enabled());
}

}  // namespace
