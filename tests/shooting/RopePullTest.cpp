// The rope's pull at completion for every pair of things its two ends can strike, read off the
// bodies and the spring: which anchor carries the spring, what the spring is left with, where its
// target sits and how hard each bound body is thrown. The masses and the rope's length (about
// 1.3 m) put every impulse on one of its clamp's bounds, and a clamp that read the wrong body's
// mass would land on the other bound.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shooting/ShooterWorld.h"

using namespace snap;
using snap::test::kSlots;
using snap::test::Shooter;

namespace {

constexpr float kFirstMass = 2, kSecondMass = 0.5f;

// What a completed two-tap rope leaves behind.
struct Pull {
    int springAnchor;
    float spring, damper, maxDistance, massScale;
    float firstImpulse;   // along the rope, toward the second end
    float secondImpulse;  // along the rope, toward the first end
    bool targetAtFirstHit;
};

std::ostream& operator<<(std::ostream& os, const Pull& p) {
    return os << "{anchor " << p.springAnchor << ", spring " << p.spring << ", damper " << p.damper
              << ", max " << p.maxDistance << ", mass scale " << p.massScale << ", impulses "
              << p.firstImpulse << " / " << p.secondImpulse
              << (p.targetAtFirstHit ? ", at the first hit" : "") << "}";
}

class RopePull : public Shooter {
  protected:
    // Ropes a first end on a body tagged `first` to a second on one tagged `second`. Both bodies
    // are held still while the rope is made and its spring does nothing until the pull, so the
    // bodies' speeds right after it are the pull's impulses over their masses.
    Pull pull(const std::string& first, const std::string& second, GameObject* rig = nullptr) {
        GameObject* a = target("A", first, {-0.65f, 1, 3}, kFirstMass);
        GameObject* b = target("B", second, {0.65f, 1, 3}, kSecondMass);
        if (rig) {
            a->transform().setParent(&rig->transform(), true);
            b->transform().setParent(&rig->transform(), true);
        }
        int s = web->_IntShootPool % kSlots;
        tap(a);
        settle();
        hold({a, b, slot(s)._Spher[0].get()});
        tap(b);
        SpringJoint* spring = slot(s)._Spring.get();
        EXPECT_TRUE(spring) << "bound when the second end is fired";
        if (!spring) return {};
        spring->setSpring(0);
        spring->setDamper(0);
        hold({a, b, slot(s)._Spher[0].get(), slot(s)._Spher[1].get()});
        for (int i = 0; i < 100 && web->_IntSub == 1; ++i) steps(1);
        EXPECT_EQ(web->_IntSub, 0) << "the rope completes";
        Vec3 first0 = slot(s)._Spher[0]->transform().position();
        Vec3 second1 = slot(s)._Spher[1]->transform().position();
        Vec3 dir = (second1 - first0).normalized();
        Pull p{};
        p.springAnchor = &spring->gameObject() == slot(s)._Spher[1].get() ? 1 : 0;
        p.spring = spring->spring();
        p.damper = spring->damper();
        p.maxDistance = spring->maxDistance();
        p.massScale = spring->massScale();
        EXPECT_FLOAT_EQ(spring->connectedMassScale(), p.massScale);
        EXPECT_FALSE(spring->autoConfigureConnectedAnchor());
        p.firstImpulse = dot(body(a).velocity(), dir) * kFirstMass;
        p.secondImpulse = -dot(body(b).velocity(), dir) * kSecondMass;
        float toFirst = (spring->connectedAnchor() - first0).length();
        float toSecond = (spring->connectedAnchor() - second1).length();
        EXPECT_TRUE(toFirst < 1e-3f || toSecond < 1e-3f) << "the target sits on a hit point";
        p.targetAtFirstHit = toFirst < toSecond;
        scene().destroy(a);
        scene().destroy(b);
        steps(1);
        return p;
    }
    // The bodies and the anchors fixed to them.
    void hold(std::initializer_list<GameObject*> objects) {
        for (GameObject* o : objects) {
            body(o).setVelocity(Vec3::zero());
            body(o).setAngularVelocity(Vec3::zero());
        }
    }
};

void expectPull(const Pull& got, const Pull& want) {
    SCOPED_TRACE(::testing::Message() << "got " << got);
    EXPECT_EQ(got.springAnchor, want.springAnchor);
    EXPECT_FLOAT_EQ(got.spring, want.spring);
    EXPECT_FLOAT_EQ(got.damper, want.damper);
    EXPECT_FLOAT_EQ(got.maxDistance, want.maxDistance);
    EXPECT_FLOAT_EQ(got.massScale, want.massScale);
    EXPECT_NEAR(got.firstImpulse, want.firstImpulse, 1e-3f);
    EXPECT_NEAR(got.secondImpulse, want.secondImpulse, 1e-3f);
    EXPECT_EQ(got.targetAtFirstHit, want.targetAtFirstHit);
}

// Tags whose ends the pull treats alike: walls, enemy parts, and everything else (a hostage only
// stiffens a spring that its rule leaves alone).
const std::vector<std::string> kWalls{"Static"}, kParts{"Energy"},
    kOthers{"Dinamic", "Barrel", "Hostage", "Finish", "Untagged"};

TEST_F(RopePull, EveryPairOfStruckKindsPullsByItsRule) {
    struct Case {
        const std::vector<std::string>* first;
        const std::vector<std::string>* second;
        Pull want;  // spring 0: kept from the settling (18, or 80 with a hostage end)
    };
    const Case cases[] = {
        {&kWalls, &kWalls, {1, 35, 1, 0.01f, 1, 9, 0, false}},
        {&kWalls, &kParts, {1, 25, 1, 0.01f, 1, 0, 15, false}},
        {&kWalls, &kOthers, {1, 35, 1, 0.01f, 1, 9, 0, false}},
        {&kParts, &kWalls, {0, 25, 1, 0.01f, 1, 9, 0, false}},
        {&kParts, &kParts, {0, 35, 1, 0.5f, 2, 8, 8, false}},
        {&kParts, &kOthers, {1, 35, 1, 0.01f, 1, 0, 9, false}},
        {&kOthers, &kWalls, {0, 35, 1, 0.01f, 1, 9, 0, false}},
        {&kOthers, &kParts, {0, 35, 1, 0.01f, 1, 9, 0, false}},
        {&kOthers, &kOthers, {1, 0, 1, 0.01f, 1, 8, 8, true}},
    };
    for (const Case& c : cases)
        for (const std::string& first : *c.first)
            for (const std::string& second : *c.second) {
                SCOPED_TRACE(first + " then " + second);
                Pull want = c.want;
                if (want.spring == 0) want.spring = first == "Hostage" || second == "Hostage" ? 80 : 18;
                expectPull(pull(first, second), want);
            }
}

TEST_F(RopePull, PartsOfOneEnemyAreTiedWithoutAPull) {
    GameObject* enemy = scene().createObject("Enemy");
    expectPull(pull("Energy", "Energy", enemy), {0, 0, 0, 0.01f, 1, 0, 0, false});
}

// A first end waits on its body while the player aims the second; the rope binds what the body
// is by then, so an enemy knocked out meanwhile (its parts retagged) is pulled as a prop.
TEST_F(RopePull, AFirstEndRetaggedWhileItWaitsBindsAsWhatItIsNow) {
    GameObject* a = target("A", "Energy", {-0.65f, 1, 3}, kFirstMass);
    GameObject* b = target("B", "Static", {0.65f, 1, 3}, kSecondMass);
    tap(a);
    settle();
    a->setTag("Enemy");
    tap(b);
    settle();
    ASSERT_TRUE(slot(0)._Spring);
    EXPECT_EQ(&slot(0)._Spring->gameObject(), slot(0)._Spher[0].get()) << "as any prop roped to a wall";
    EXPECT_FLOAT_EQ(slot(0)._Spring->spring(), 35);
}

// The one-tap pipeline's second end is found by the search (straight up from a finish line).
TEST_F(RopePull, TheOneTapRopeHoldsByWhatTheSearchFound) {
    struct Case {
        const char* found;
        int springAnchor;
        bool held;  // target on the found point and no slack; otherwise slack d / 80 at the first hit
    };
    for (Case c : {Case{"Static", 0, true}, Case{"Energy", 1, true}, Case{"Dinamic", 1, false}}) {
        SCOPED_TRACE(c.found);
        int s = web->_IntShootPool % kSlots;
        GameObject* finish = target("Finish", "Finish", {0, 1, 3}, 0);
        GameObject* roof = box({0, 4, 3}, {3, 0.5f, 3}, 1, "Roof");
        roof->setTag(c.found);
        body(roof).setIsKinematic(true);
        web->RayShoot(screenOf(finish));
        settle();
        SpringJoint* spring = slot(s)._Spring.get();
        ASSERT_TRUE(spring);
        EXPECT_EQ(&spring->gameObject(), slot(s)._Spher[static_cast<size_t>(c.springAnchor)].get());
        EXPECT_FLOAT_EQ(spring->spring(), 30);
        Vec3 first = slot(s)._Spher[0]->transform().position(),
             found = slot(s)._Spher[1]->transform().position();
        float d = (found - first).length();
        EXPECT_NEAR(spring->maxDistance(), c.held ? 0.01f : d / 80, 1e-4f);
        scene().destroy(finish);
        scene().destroy(roof);
        steps(1);
    }
}

}  // namespace
