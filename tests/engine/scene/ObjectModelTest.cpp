/*
 * Drives a real engine frame by frame and compares the hooks its components receive with an exact
 * expected sequence. Recorder components append to one global log, which tests clear between
 * phases so that each comparison covers a single phase. Creation, activation and destruction are
 * requested through the scene, while engine.frame() or frames() advances time and carries out the
 * work that was put off. Further tests cover weak references, transforms, lookups and scene
 * changes, and the last two use the clock and the random source without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace snap;
using snap::test::EngineTest;

namespace {

// Shared by all recorders, so the log also shows the order of calls between different objects.
std::vector<std::string> gLog;

// Records every lifecycle call as "<object>.<hook>".
class Recorder : public Component {
  public:
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

  private:
    void note(const char* hook) { gLog.push_back(gameObject().name() + "." + hook); }
};

// The log outlives each fixture, so it is emptied before every test; otherwise entries of an
// earlier test would break the exact comparisons.
class ObjectModel : public EngineTest {
  protected:
    void SetUp() override { gLog.clear(); }
};

TEST_F(ObjectModel, LifecycleRunsInTheDocumentedOrder) {
    GameObject* a = scene().createObject("A");
    a->addComponent<Recorder>();
    // Awake and OnEnable run inside addComponent, before any frame; Start is held back for the
    // next frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    gLog.clear();
    // 0.02 s of game time: exactly one fixed step in this frame.
    engine.frame(0.02f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    gLog.clear();
    // Each switch calls its hook at once, and the frame between them logs nothing because A is
    // inactive. Reactivation repeats neither Awake nor Start, and destroy() adds no entry until
    // the next frame.
    a->setActive(false);
    engine.frame(0.02f);
    a->setActive(true);
    scene().destroy(a);
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
    gLog.clear();
    engine.frame(0.001f);  // no fixed step this frame
    // An object marked for destruction still gets its updates in that frame, and is torn down
    // after LateUpdate, disabled first.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(ObjectModel, ComponentsAddedDuringUpdateStartNextFrame) {
    // Creates B from inside A's own Update, while the engine is in the middle of its update pass.
    // The flag keeps later frames from creating more.
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            scene().createObject("B")->addComponent<Recorder>();
        }
    };
    scene().createObject("A")->addComponent<Spawner>();
    engine.frame(0.001f);
    // B wakes within the spawning frame but gets no Start, Update or LateUpdate from it.
    EXPECT_EQ(gLog, (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
    gLog.clear();
    engine.frame(0.001f);
    EXPECT_EQ(gLog, (std::vector<std::string>{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(ObjectModel, InactiveObjectsWaitForAwakeUntilActivated) {
    GameObject* parent = scene().createObject("P");
    // The parent is switched off before the child exists, so the child is inactive through the
    // hierarchy although its own flag was not touched.
    parent->setActive(false);
    GameObject* child = scene().createObject("C", &parent->transform());
    child->addComponent<Recorder>();
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
}

TEST_F(ObjectModel, RefsReadNullOnceTheTargetIsGone) {
    GameObject* a = scene().createObject("A");
    auto* rec = a->addComponent<Recorder>();
    GameObject* child = scene().createObject("Child", &a->transform());
    // Handles to the object, its child and its component are taken before the destroy, so that all
    // three can be checked after a single removal.
    Ref<GameObject> ra = a, rchild = child;
    Ref<Recorder> rrec = rec;
    scene().destroy(a);
    EXPECT_TRUE(ra) << "destroy is deferred to the end of the frame";
    frames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rchild) << "children go with their parent";
    EXPECT_FALSE(rrec);
    // A new object may reuse the slot; the old handle must still read null.
    GameObject* b = scene().createObject("B");
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST_F(ObjectModel, DestroyingOneComponentKeepsTheObject) {
    GameObject* a = scene().createObject("A");
    auto* rec = a->addComponent<Recorder>();
    Ref<Recorder> r = rec;
    scene().destroy(rec);
    EXPECT_EQ(a->getComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
    frames(1);
    EXPECT_FALSE(r);
    EXPECT_TRUE(Ref<GameObject>(a));
}

TEST_F(ObjectModel, TransformHierarchyKeepsOrDropsTheWorldPose) {
    GameObject* parent = scene().createObject("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* a = scene().createObject("A");
    a->transform().setPosition({0, 0, 5});
    a->transform().setParent(&parent->transform(), true);
    Vec3 p = a->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // The parent's scale is 2, so keeping the world pose means the local scale must have become
    // 0.5.
    EXPECT_NEAR(a->transform().lossyScale().x, 1, 1e-5);

    GameObject* b = scene().createObject("B");
    b->transform().setLocalPosition({0, 0, 1});
    b->transform().setParent(&parent->transform(), false);
    // Local (0,0,1) scaled by 2 and turned 90 degrees about Y lands at +X 2 from the parent.
    p = b->transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(b->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(ObjectModel, EulerHelpersRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 300}, {80, 10, 20}, {0, 270, 0}};
    for (Vec3 e : cases) {
        // Different angle triples can describe one rotation, so the rotations are compared and not
        // the angles.
        Vec3 back = Quat::euler(e).eulerAngles();
        EXPECT_LT(angleBetween(Quat::euler(back), Quat::euler(e)), 1e-2) << e.x << " " << e.y << " " << e.z;
    }
    // The composition order: yaw about world Y after pitch about X.
    Vec3 f = Quat::euler({90, 90, 0}) * Vec3::forward();
    EXPECT_NEAR(f.y, -1, 1e-5);
}

TEST_F(ObjectModel, FindsByNamePathTagAndComponent) {
    GameObject* level = scene().createObject("Level");
    GameObject* stop = scene().createObject("Stop1", &level->transform());
    GameObject* enemy = scene().createObject("Enemy", &stop->transform());
    enemy->setTag("Energy");
    enemy->addComponent<Recorder>();
    EXPECT_EQ(scene().find("Enemy"), enemy);
    EXPECT_EQ(scene().find("Level/Stop1/Enemy"), enemy);
    EXPECT_EQ(scene().find("Level/Nope"), nullptr);
    EXPECT_EQ(scene().findWithTag("Energy"), enemy);
    // Both searches begin at the object itself: the parent search finds the recorder on enemy,
    // where it started.
    EXPECT_EQ(level->getComponentInChildren<Recorder>(), enemy->getComponent<Recorder>());
    EXPECT_EQ(enemy->getComponentInParent<Recorder>(), enemy->getComponent<Recorder>());
    EXPECT_EQ(enemy->path(), "Level/Stop1/Enemy");
    // Only the middle object is switched off, which makes Enemy inactive through its parent.
    stop->setActive(false);
    EXPECT_EQ(scene().find("Enemy"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(scene().findIncludingInactive("Enemy"), enemy);
    EXPECT_EQ(level->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(level->getComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(ObjectModel, PersistentObjectsSurviveSceneReset) {
    GameObject* keep = scene().createObject("Keep");
    keep->addComponent<Recorder>();
    scene().createObject("Drop")->addComponent<Recorder>();
    engine.dontDestroyOnLoad(*keep);
    Ref<GameObject> rk = keep;
    gLog.clear();
    // The reset tears Drop down before it returns, without a frame. Keep moved scenes earlier and
    // must see no OnDisable or OnDestroy from it.
    engine.resetScene();
    EXPECT_TRUE(rk);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Drop.OnDisable", "Drop.OnDestroy"}));
    EXPECT_EQ(engine.find("Keep"), keep);
    gLog.clear();
    frames(1);
    // Start was still due when the scene was reset, and it must not be lost with the move.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Keep.Start", "Keep.Update", "Keep.LateUpdate"}));
}

// What a list of components gathered earlier relies on: the count moves whenever a component
// joins a scene, attached there or moved in with its object, and never goes back.
TEST_F(ObjectModel, ScenesCountTheComponentsThatJoinThem) {
    Scene& persistent = engine.persistentScene();
    const uint64_t here = scene().componentsJoined(), kept = persistent.componentsJoined();
    GameObject* o = scene().createObject("O");
    o->addComponent<Recorder>();
    EXPECT_EQ(scene().componentsJoined(), here + 1);
    scene().destroy(o->getComponent<Recorder>());
    frames(1);
    EXPECT_EQ(scene().componentsJoined(), here + 1) << "leaving does not count down";
    o->addComponent<Recorder>();
    engine.dontDestroyOnLoad(*o);
    EXPECT_EQ(persistent.componentsJoined(), kept + 1) << "moved in with its object";
}

// Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s. Some frames therefore
// run no step, and the remainder has to carry over between frames.
TEST(Clock, FixedStepsFollowScaledTime) {
    Clock c;
    int steps = 0;
    for (int f = 0; f < 60; ++f) {
        c.beginFrame(1.0f / 60.0f);
        while (c.nextFixedStep()) ++steps;
    }
    EXPECT_EQ(steps, 50);
    c.setTimeScale(0);
    c.beginFrame(1.0f / 60.0f);
    EXPECT_FALSE(c.nextFixedStep());
    EXPECT_EQ(c.deltaTime(), 0.0f);
    EXPECT_GT(c.unscaledDeltaTime(), 0.0f);
}

TEST(RandomSource, RangesAndSeeds) {
    // Both generators share a seed, so they agree as long as they make the same draws in the same
    // order.
    Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(0, 3);
        EXPECT_EQ(v, b.range(0, 3)) << "same seed, same draws";
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3) << "integer ranges exclude the upper bound";
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = a.range(-1.0f, 1.0f);
        // The result is dropped; the call keeps b in step with a for the next comparison.
        b.range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(a.insideUnitSphere().length(), 1.0f + 1e-6f);
        b.insideUnitSphere();
        Quat q = a.rotationUniform();
        b.rotationUniform();
        EXPECT_NEAR(std::sqrt(dot(q, q)), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range answers its bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
