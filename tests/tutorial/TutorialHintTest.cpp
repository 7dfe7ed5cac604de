// The pulsing hint marker: it stays while a living enemy part is within reach and shrinks away
// at the first check that finds none.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "support/PhysicsFixture.h"
#include "tutorial/Tutorial.h"

using namespace snap;

namespace {

class TutorialHint : public snap::test::PhysicsTest {
  protected:
    Tutorial* marker(Vec3 at) {
        GameObject* o = scene().createObject("Hint");
        o->transform().setPosition(at);
        return o->addComponent<Tutorial>();
    }
    void part(Vec3 at, const char* tag) { box(at, {0.3f, 0.3f, 0.3f}, 0, "Part")->setTag(tag); }
};

TEST_F(TutorialHint, VanishesAtItsFirstCheckWhenNoEnemyPartIsNear) {
    part({10.5f, 0, 0}, "Energy");  // just out of reach
    part({1, 0, 0}, "Static");      // near, but no enemy part
    Tutorial* hint = marker({});
    steps(14);  // 0.28 s: past the first check, whatever interval was drawn
    EXPECT_TRUE(hint->_BoolFail);
    EXPECT_EQ(hint->Col, 0);
    steps(25);
    EXPECT_EQ(hint->transform().localScale().x, 0);
    EXPECT_FALSE(hint->Check()) << "the checks stay stopped";
}

TEST_F(TutorialHint, StaysAndPulsesWhileAPartIsWithinReach) {
    part({0, 0, 9.5f}, "Energy");
    Tutorial* hint = marker({});
    steps(60);
    EXPECT_FALSE(hint->_BoolFail);
    EXPECT_EQ(hint->Col, 1);
    EXPECT_GT(hint->transform().localScale().x, 1) << "breathing toward 1.1";
}

}  // namespace
