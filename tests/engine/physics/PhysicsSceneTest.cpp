// The sandbox scene from content: a ragdoll standing on its drives beside a wall and a crate.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/scene/Content.h"
#include "support/PhysicsFixture.h"

using namespace snap;
using namespace snap::test;

namespace {

// Builds the whole sandbox afresh for each test. The physics service is registered while the
// members are initialised, and SetUp runs after that, so the world and its layer settings exist
// before the scene creates bodies and colliders.
class PhysicsSandbox : public ::testing::Test {
  protected:
    Engine engine{testConfig(SNAPLINE_CONTENT_DIR)};
    // Must stay declared after engine, because its initialiser uses engine to load the settings
    // and to register the service.
    PhysicsWorld& physics = engine.addService<PhysicsWorld>(PhysicsSettings::load(engine.content()));
    void SetUp() override {
        instantiate(*engine.content().loadTemplate("scenes/Sandbox.json"), engine.scene());
    }
    // Runs whole engine frames of kStep each, so scripts and physics advance together. 50 steps
    // make one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kStep);
    }
    // The path names each parent from the scene root down, separated by slashes.
    GameObject* part(const char* path) { return engine.scene().find(path); }
};

TEST_F(PhysicsSandbox, RagdollStandsOnItsDrivesAndFallsAsleep) {
    GameObject* head = part("Ragdoll/Pelvis/Chest/Head");
    ASSERT_NE(head, nullptr);
    // Taken before the first frame, so any sag while the drives take up the load counts against
    // the 0.1 allowed below.
    float startHeight = head->transform().position().y;
    steps(250);  // 5 s
    EXPECT_GT(head->transform().position().y, startHeight - 0.1f);
    EXPECT_EQ(physics.stats().bodies, 12);  // eleven parts and the crate
    // Nothing may keep jittering: one restless part would keep this count above zero.
    EXPECT_EQ(physics.stats().awakeBodies, 0);
}

TEST_F(PhysicsSandbox, AScriptedImpulseThrowsTheRagdollIntoTheWallAndTheWallHearsIt) {
    // Added before any step, so the log holds every contact the wall has from the start of the
    // run.
    auto* wallLog = part("Wall")->addComponent<ContactRecorder>();
    steps(50);
    // Pelvis and chest get the same push, mostly along +x toward the wall and slightly upward. An
    // impulse changes the velocity at once, without waiting for a force to build up.
    for (const char* p : {"Ragdoll/Pelvis", "Ragdoll/Pelvis/Chest"})
        part(p)->getComponent<Rigidbody>()->addForce({12, 2, 0}, ForceMode::Impulse);
    steps(75);
    // Stops the test here when nothing was recorded, since the next line reads the first entry.
    ASSERT_FALSE(wallLog->collisions.empty());
    const auto& first = wallLog->collisions[0];
    // Which limb arrives first is left open, so any of the eleven parts will do, but the crate
    // will not.
    const std::vector<std::string> parts = {"Pelvis",    "Chest",    "Head",     "UpperArmL",
                                            "UpperArmR", "ForearmL", "ForearmR", "ThighL",
                                            "ThighR",    "ShinL",    "ShinR"};
    EXPECT_NE(std::find(parts.begin(), parts.end(), first.other), parts.end()) << first.other;
    EXPECT_GT(first.speed, 2);
    // Checks every rigidbody in the scene, the crate included, and not just the part that touched
    // first.
    for (Rigidbody* rb : engine.scene().findObjectsOfType<Rigidbody>())
        EXPECT_LT(rb->transform().position().x, 2.5f) << rb->gameObject().name() << " went through the wall";
}

TEST_F(PhysicsSandbox, LayersComeFromContent) {
    EXPECT_EQ(physics.layers().layer("Enemy"), 9);
    EXPECT_TRUE(physics.layers().collides(9, 10));
    EXPECT_FALSE(physics.layers().collides(physics.layers().layer("Anchor"), 9));
    // A mask has one bit per layer: 9 and 10 give 512 + 1024 = 1536.
    EXPECT_EQ(physics.mask({"Enemy", "Ground"}).bits, (1u << 9) | (1u << 10));
}

TEST_F(PhysicsSandbox, RagdollGoesLimpWhenItsDrivesDropTo0_01) {
    steps(50);
    // The drives change on a ragdoll that has already been standing for a second, so the running
    // joints must pick up the new values. The first number is the spring and the last the maximum
    // force, both now close to nothing.
    for (ConfigurableJoint* j : engine.scene().findObjectsOfType<ConfigurableJoint>()) {
        j->setAngularXDrive({0.01f, 0, 0.01f});
        j->setAngularYZDrive({0.01f, 0, 0.01f});
    }
    steps(150);
    EXPECT_LT(part("Ragdoll/Pelvis/Chest/Head")->transform().position().y, 0.6f);
    // Limp parts must still collide with the floor; 0.1 allows for slight penetration.
    for (Rigidbody* rb : engine.scene().findObjectsOfType<Rigidbody>())
        EXPECT_GT(rb->transform().position().y, -0.1f) << rb->gameObject().name() << " sank into the floor";
}

struct BadSettings {
    const char* json;
    const char* path;  // where the message must point
};

class PhysicsBadSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(PhysicsBadSettings, NameTheFileAndField) {
    try {
        PhysicsSettings::fromJson(Json::parse(GetParam().json), "physics.json");
        // Reached only when the settings were accepted. An exception of another type is not caught
        // here and fails the test as well.
        FAIL() << "accepted " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "physics.json");
        EXPECT_EQ(e.jsonPath(), GetParam().path) << e.what();
    }
}

// Each entry has a single fault. When two layers share a number the second name is blamed, an
// unknown layer is reported at its pair, and a misspelt key is an error rather than being ignored.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsBadSettings,
                         ::testing::Values(BadSettings{R"({"layers": {"Enemy": 40}})", "/layers/Enemy"},
                                           BadSettings{R"({"layers": {"A": 3, "B": 3}})", "/layers/B"},
                                           BadSettings{R"({"ignoreCollisions": [["Default", "Nope"]]})",
                                                       "/ignoreCollisions/0"},
                                           BadSettings{R"({"solverIterations": 0})", "/solverIterations"},
                                           BadSettings{R"({"gravity": [0, -9.81]})", "/gravity"},
                                           BadSettings{R"({"gravty": [0, -9.81, 0]})", "/gravty"}));

TEST(PhysicsDesignerData, LayerMasksAndDrivesReadFromJson) {
    // The load context below carries no physics world, yet layer names must resolve to these
    // numbers. The world therefore has to be alive while the masks are parsed.
    PhysicsWorld world(
        PhysicsSettings::fromJson(Json::parse(R"({"layers": {"Default": 0, "Ground": 10}})"), "p"));
    LoadContext ctx{"t.json", "", nullptr, {}, {}};
    EXPECT_EQ(FieldTraits<LayerMask>::parse(Json::parse(R"(["Default", "Ground"])"), ctx).bits,
              1u | (1u << 10));
    // A plain number is taken as the bits themselves, so 6 means layers 1 and 2, not layer 6.
    EXPECT_EQ(FieldTraits<LayerMask>::parse(Json(6), ctx).bits, 6u);
    EXPECT_THROW(FieldTraits<LayerMask>::parse(Json::parse(R"(["Sky"])"), ctx), DataError);
    JointDrive d =
        FieldTraits<JointDrive>::parse(Json::parse(R"({"positionSpring": 20, "maximumForce": 5})"), ctx);
    // Fields left out of the JSON stay at zero, here the middle one.
    EXPECT_EQ(d, (JointDrive{20, 0, 5}));
    EXPECT_THROW(FieldTraits<JointDrive>::parse(Json::parse(R"({"spring": 20})"), ctx), DataError);
}

}  // namespace
