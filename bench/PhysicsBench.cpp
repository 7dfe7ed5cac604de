// Ragdoll crowd: our physics service against a bare Bullet world built from the same shapes and
// constraints, stepped side by side in one run. Rows report ms per fixed step, their ratio, the
// settled cost, how long the crowd takes to fall asleep, and query costs; every row checks that
// no body left the arena and every ragdoll still stands (or sleeps standing), or fails.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

using namespace snap;

namespace {

// Both worlds advance by this fixed step, and BareWorld's angular damping is derived from it, so
// changing it moves both sides of the comparison together. One second is 50 steps.
constexpr float kStep = 0.02f;
constexpr int kYankEverySteps = 25;   // 0.5 s
constexpr float kYankImpulse = 1.0f;  // N s on the chest, direction turning each time
constexpr float kSpacing = 1.3f;
constexpr float kWallHeight = 2;
constexpr float kStandingHeadHeight = 1.2f;  // the head starts at about 1.5 m
// One second of simulated time, which lets the ragdolls drop into contact before anything is
// timed.
constexpr int kWarmupSteps = 50;
// Four simulated seconds. With a yank every 25 steps that is 8 yanks, numbered 0 to 7. The
// per-step figures are totals divided by this count.
constexpr int kMeasuredSteps = 200;
constexpr float kServoSpeed = 4;  // rad/s at which the bare world's servos return to the pose

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The direction depends only on the yank's number, so both worlds get the same push when given the
// same number. The vector is slightly longer than 1: the horizontal part has length 1 and the lift
// is 0.2, giving about 1.02 before kYankImpulse scales it.
Vec3 yankDirection(int yank) {
    float a = static_cast<float>(yank) * 2.4f;  // turns by ~137 degrees each time
    return {std::cos(a), 0.2f, std::sin(a)};
}

// Half the arena's width. The ragdolls stand on the smallest square grid that holds them, and the
// 1.5 m added here keeps the outer ones clear of the walls. For 5 ragdolls the grid is 3 wide, so
// 3 * 1.3 * 0.5 + 1.5 = 3.45. It must round the grid side the same way as slot().
float arenaHalf(int ragdolls) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ragdolls))));
    return side * kSpacing * 0.5f + 1.5f;
}

// Grid place of ragdoll i, filled row by row and centred on the origin. For 5 ragdolls the side is
// 3 and the start is -1.3, so i = 4 lands in column 1, row 1, at (0, 0, 0). The outermost place is
// 2.15 m from arenaHalf() whatever the count.
Vec3 slot(int i, int ragdolls) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ragdolls))));
    float start = -(side - 1) * kSpacing * 0.5f;
    return {start + (i % side) * kSpacing, 0, start + (i / side) * kSpacing};
}

// ---- Our service ----

struct OurWorld {
    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody*> chests;
    std::vector<Transform*> heads;
    std::vector<Rigidbody*> bodies;
    float half = 0;

    // The order matters: staticBox() asks the physics service for its layers, so the service is
    // added first, and buildArena() needs half. The arena exists before any ragdoll is placed on
    // it.
    explicit OurWorld(int ragdolls) : engine(config()) {
        physics = &engine.addService<PhysicsWorld>(PhysicsSettings::load(engine.content()));
        half = arenaHalf(ragdolls);
        buildArena();
        auto tpl = engine.content().loadTemplate("templates/Ragdoll.json");
        for (int i = 0; i < ragdolls; ++i) {
            GameObject* r = instantiate(*tpl, engine.scene(), slot(i, ragdolls), std::nullopt);
            // The path must exist in the template and the chest must carry a Rigidbody, since the
            // result is used without a null check. BareWorld finds the same parts by the names
            // Chest and Head, so renaming them in the template affects both worlds.
            chests.push_back(r->transform().find("Pelvis/Chest")->gameObject().getComponent<Rigidbody>());
            heads.push_back(r->transform().find("Pelvis/Chest/Head"));
        }
        // Gathered last so that the list covers every ragdoll. The arena's boxes have no Rigidbody
        // and so do not appear in it.
        bodies = engine.scene().findObjectsOfType<Rigidbody>();
    }
    // Static because it runs in the constructor's initialiser list, before the engine member
    // exists. The fixed seed gives every run the same random sequence.
    static EngineConfig config() {
        EngineConfig c;
        c.contentDir = SNAPLINE_CONTENT_DIR;
        c.seed = 7;
        c.headless = true;
        return c;
    }
    // A collider with no Rigidbody. BareWorld relies on that: it turns such an object into a body
    // of mass 0, which Bullet treats as static.
    void staticBox(const char* name, Vec3 p, Vec3 size) {
        GameObject* o = engine.scene().createObject(name);
        o->setLayer(physics->layers().layer("Ground"));
        o->transform().setPosition(p);
        o->addComponent<BoxCollider>()->setSize(size);
    }
    // The floor is 1 m thick and centred at -0.5, so its top is at height 0, where slot() puts the
    // ragdolls. The walls are centred on half and 0.4 m thick, so their inner faces are 0.2 m
    // inside it.
    void buildArena() {
        staticBox("Floor", {0, -0.5f, 0}, {half * 2, 1, half * 2});
        for (float s : {-1.0f, 1.0f}) {
            staticBox("WallX", {s * half, kWallHeight / 2, 0}, {0.4f, kWallHeight, half * 2});
            staticBox("WallZ", {0, kWallHeight / 2, s * half}, {half * 2, kWallHeight, 0.4f});
        }
    }
    void yank(int n) {
        for (Rigidbody* c : chests) c->addForce(yankDirection(n) * kYankImpulse, ForceMode::Impulse);
    }
    // Steps the physics service directly instead of running an engine frame, so the timings cover
    // physics alone.
    void step() { physics->step(kStep); }
    // Counts bodies whose centre has passed the middle plane of a wall, dropped more than 1 m
    // below the floor's top or risen above 10 m. Each body adds at most 1, however many limits it
    // breaks.
    int outOfArena() const {
        int n = 0;
        for (Rigidbody* b : bodies) {
            Vec3 p = b->transform().position();
            n += std::fabs(p.x) > half || std::fabs(p.z) > half || p.y < -1 || p.y > 10;
        }
        return n;
    }
    // Counts heads below kStandingHeadHeight. Height is the only test, so a ragdoll that leans but
    // keeps its head above 1.2 m still counts as standing.
    int fallen() const {
        int n = 0;
        for (Transform* h : heads) n += h->position().y < kStandingHeadHeight;
        return n;
    }
    bool allAsleep() const { return physics->stats().awakeBodies == 0; }
    // Some body still moves faster than the sleep thresholds.
    bool moving() const {
        const PhysicsSettings& s = physics->settings();
        for (Rigidbody* b : bodies)
            if (b->velocity().length() > s.sleepLinearVelocity ||
                b->angularVelocity().length() > s.sleepAngularVelocity)
                return true;
        return false;
    }
};

// ---- Bare Bullet, mirrored from the same components ----

struct BareWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::vector<btRigidBody*> chests;
    std::vector<btRigidBody*> heads;
    btRigidBody* fixed = nullptr;
    float half = 0;

    // Copies the poses the objects have at this moment, so it must be built before the other world
    // takes its first step, or the two crowds would not start alike. Bodies come first and joints
    // second, because a joint needs both of its bodies in the map.
    explicit BareWorld(OurWorld& ours) : half(ours.half) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = ours.physics->settings().solverIterations;
        // Stands in for the world wherever a joint has no connected body. addBody() keeps it out
        // of the simulation because its shape is empty.
        fixed = addBody(0, std::make_unique<btEmptyShape>(), btTransform::getIdentity(), 0);
        std::unordered_map<const Rigidbody*, btRigidBody*> map;
        std::unordered_map<const Rigidbody*, btVector3> centers;
        for (GameObject* o : ours.engine.scene().allObjects()) {
            auto* col = o->getComponent<Collider>();
            if (!col) continue;
            auto* rb = o->getComponent<Rigidbody>();
            Transform& t = o->transform();
            btVector3 center = btVector3(col->center().x, col->center().y, col->center().z);
            // Bullet places a body by its centre, so the collider's local centre is rotated and
            // added to the object's position. The body's origin is therefore the collider's
            // centre, not the object's own position.
            btTransform pose(bt(t.rotation()), bt(t.position()) + btMatrix3x3(bt(t.rotation())) * center);
            btRigidBody* body = addBody(rb ? rb->mass() : 0, shapeOf(*col), pose, rb ? rb->angularDrag() : 0);
            // Static boxes need no map entry, as joints are looked up by Rigidbody.
            if (!rb) continue;
            map[rb] = body;
            centers[rb] = center;
            if (o->name() == "Chest") chests.push_back(body);
            if (o->name() == "Head") heads.push_back(body);
        }
        for (ConfigurableJoint* j : ours.engine.scene().findObjectsOfType<ConfigurableJoint>())
            addJoint(*j, map, centers);
    }
    static btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
    static btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

    static std::unique_ptr<btCollisionShape> shapeOf(const Collider& c) {
        ColliderShape s = c.shape();
        if (s.kind == ColliderShape::Kind::Sphere) return std::make_unique<btSphereShape>(s.radius);
        // Bullet's capsule height leaves out the two round ends, while the collider's includes
        // them. A height of 0.5 with radius 0.1 becomes 0.3, and a capsule shorter than its two
        // ends becomes 0, which is a sphere.
        if (s.kind == ColliderShape::Kind::Capsule)
            return std::make_unique<btCapsuleShape>(s.radius, std::max(s.height - 2 * s.radius, 0.0f));
        // Bullet takes half extents. The collision margin is held to a fifth of the smallest one
        // so that it stays small against a thin limb: a box 0.1 m thin has a half extent of 0.05
        // and a margin of at most 0.01.
        auto box = std::make_unique<btBoxShape>(bt(s.size * 0.5f));
        float smallest = std::min({s.size.x, s.size.y, s.size.z}) * 0.5f;
        box->setMargin(std::min(box->getMargin(), smallest * 0.2f));
        return box;
    }
    // Mass 0 makes a static body. Bullet scales angular velocity by (1 - damping)^dt, so the
    // damping set below leaves a factor of 1 / (1 + angDrag * kStep) per step. With a drag of 5
    // that is 1 / 1.1, about 0.91, and the damping value itself is about 0.99. Linear damping is
    // 0.
    btRigidBody* addBody(float mass, std::unique_ptr<btCollisionShape> shape, const btTransform& pose,
                         float angDrag) {
        btVector3 inertia(0, 0, 0);
        // Only for moving bodies: a static one keeps zero inertia, and an empty shape has no
        // inertia to compute.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        // The same drag mapping and sleep thresholds as the service.
        body->setDamping(0, 1 - std::pow(1 + angDrag * kStep, -1 / kStep));
        body->setSleepingThresholds(0.25f, 0.3f);
        if (mass > 0 || !dynamic_cast<btEmptyShape*>(shape.get())) world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        // The pointer stays valid as the vector grows, because the vector moves the owning
        // pointers and not the bodies.
        return bodies.back().get();
    }
    // A 6-dof constraint with the joint's limits and its drives as Bullet's own angular springs.
    void addJoint(const ConfigurableJoint& j, std::unordered_map<const Rigidbody*, btRigidBody*>& map,
                  std::unordered_map<const Rigidbody*, btVector3>& centers) {
        const Rigidbody* own = j.getComponent<Rigidbody>();
        const Rigidbody* other = j.connectedBody();
        // Both bodies must already be in the map, which needs a collider on the same object as the
        // Rigidbody. A missing entry would yield a null pointer here.
        btRigidBody& a = *map[own];
        btRigidBody& b = other ? *map[other] : *fixed;
        btVector3 anchorWorld = bt(own->transform().transformPoint(j.anchor()));
        // Both frames describe one world frame, at the anchor and turned like body a, seen from
        // each body in turn. All angles are therefore zero in the starting pose, and the limits
        // and servo targets below are measured from it.
        btTransform frameA =
            a.getWorldTransform().inverse() * btTransform(a.getWorldTransform().getRotation(), anchorWorld);
        btTransform frameB =
            b.getWorldTransform().inverse() * btTransform(a.getWorldTransform().getRotation(), anchorWorld);
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
        // Bullet reads the pair as a rule: equal bounds lock the axis, low below high limits it,
        // and low above high frees it, hence 1 and -1 in the last case. Axes 0 to 2 are linear and
        // 3 to 5 angular.
        auto lim = [&](int axis, JointMotion m, float lo, float hi) {
            if (m == JointMotion::Locked)
                c->setLimit(axis, 0, 0);
            else if (m == JointMotion::Limited)
                c->setLimit(axis, lo, hi);
            else
                c->setLimit(axis, 1, -1);
        };
        float l = j.linearLimit();
        lim(0, j.xMotion(), -l, l);
        lim(1, j.yMotion(), -l, l);
        lim(2, j.zMotion(), -l, l);
        // The joint holds degrees and Bullet wants radians. X has separate low and high bounds,
        // while Y and Z each have one angle used both ways: 30 degrees becomes -0.524 to 0.524.
        lim(3, j.angularXMotion(), j.lowAngularXLimit() * kDeg2Rad, j.highAngularXLimit() * kDeg2Rad);
        lim(4, j.angularYMotion(), -j.angularYLimit() * kDeg2Rad, j.angularYLimit() * kDeg2Rad);
        lim(5, j.angularZMotion(), -j.angularZLimit() * kDeg2Rad, j.angularZLimit() * kDeg2Rad);
        // Bullet's own force-capped drive: a servo motor toward the rest pose. (Its angular
        // springs have no force cap, and either explode on light limbs or, with Bullet's stiffness
        // limit, are too weak to stand.)
        for (int axis = 3; axis < 6; ++axis) {
            // X has its own drive, while Y and Z share one. The servo works only with the motor
            // enabled too. Its torque cap is the lower of the drive's maximum force and its spring
            // value, so a spring of 200 with a maximum of 1000 gives 200.
            const JointDrive& d = axis == 3 ? j.angularXDrive() : j.angularYZDrive();
            c->enableMotor(axis, true);
            c->setServo(axis, true);
            c->setServoTarget(axis, 0);
            c->setTargetVelocity(axis, kServoSpeed);
            c->setMaxMotorForce(axis, std::min(d.maximumForce, d.positionSpring));
        }
        // The true turns off collisions between the two joined bodies, whose shapes may overlap at
        // the joint and would otherwise push each other apart.
        world.addConstraint(c.get(), true);
        constraints.push_back(std::move(c));
        (void)centers;
    }
    void yank(int n) {
        Vec3 d = yankDirection(n) * kYankImpulse;
        for (btRigidBody* c : chests) {
            c->applyCentralImpulse(bt(d));
            // An impulse alone does not wake a sleeping Bullet body, so without this a yank on a
            // chest at rest would have no effect.
            c->activate(true);
        }
    }
    // With 0 substeps Bullet takes exactly one step of the given length on each call, with no time
    // carried over or interpolated. That keeps it step for step with the other world.
    void step() { world.stepSimulation(kStep, 0, kStep); }
    // This list also holds the floor, the walls and the fixed body. The walls' centres lie at half
    // itself, so the comparison has to stay strict or they would be counted as out.
    int outOfArena() const {
        int n = 0;
        for (auto& b : bodies) {
            btVector3 p = b->getWorldTransform().getOrigin();
            n += std::fabs(p.x()) > half || std::fabs(p.z()) > half || p.y() < -1 || p.y() > 10;
        }
        return n;
    }
    int fallen() const {
        int n = 0;
        for (btRigidBody* h : heads) n += h->getWorldTransform().getOrigin().y() < kStandingHeadHeight;
        return n;
    }
};

// Records both counts under the given prefix, then fails the row if either is above zero. The
// result tells the caller whether to go on.
bool sane(benchmark::State& state, int out, int fallen, const char* who) {
    state.counters[std::string(who) + "_out"] = out;
    state.counters[std::string(who) + "_fallen"] = fallen;
    if (out == 0 && fallen == 0) return true;
    state.SkipWithError((std::string(who) + ": bodies left the arena or ragdolls fell").c_str());
    return false;
}

// Awake crowd, yanked every 0.5 s: our step against bare Bullet's, interleaved in one run.
void BM_RagdollCrowdAwake(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        OurWorld ours(n);
        BareWorld bare(ours);
        for (int i = 0; i < kWarmupSteps; ++i) {
            ours.step();
            bare.step();
        }
        double oursTime = 0, bareTime = 0;
        for (int i = 0; i < kMeasuredSteps; ++i) {
            // Both crowds get the same yank number, hence the same direction, and the yanks fall
            // outside the timed spans.
            if (i % kYankEverySteps == 0) {
                ours.yank(i / kYankEverySteps);
                bare.yank(i / kYankEverySteps);
            }
            auto t0 = std::chrono::steady_clock::now();
            ours.step();
            oursTime += secondsSince(t0);
            auto t1 = std::chrono::steady_clock::now();
            bare.step();
            bareTime += secondsSince(t1);
        }
        state.counters["ours_ms"] = oursTime * 1e3 / kMeasuredSteps;
        state.counters["bare_ms"] = bareTime * 1e3 / kMeasuredSteps;
        // Above 1 means our step costs more than bare Bullet's. Both totals cover the same number
        // of steps, so they divide directly.
        state.counters["ratio"] = oursTime / bareTime;
        // A single reading after the last step, 25 steps after the final yank at i = 175.
        state.counters["awake"] = ours.physics->stats().awakeBodies;
        if (!sane(state, ours.outOfArena(), ours.fallen(), "ours")) return;
        if (!sane(state, bare.outOfArena(), bare.fallen(), "bare")) return;
    }
}
// One iteration is enough, as a single pass already averages over kMeasuredSteps.
BENCHMARK(BM_RagdollCrowdAwake)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same crowd left alone after its last yank: seconds until all sleep, and the settled cost.
void BM_RagdollCrowdSettled(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        OurWorld ours(n);
        double awake = 0;
        // There is no warm-up here: the first yank comes before the first step, and these steps
        // give the awake cost that the settled cost is compared with.
        for (int i = 0; i < kMeasuredSteps; ++i) {
            if (i % kYankEverySteps == 0) ours.yank(i / kYankEverySteps);
            auto t0 = std::chrono::steady_clock::now();
            ours.step();
            awake += secondsSince(t0);
        }
        // Both counts start here, after the 25 steps that follow the last yank. The wait is capped
        // at 500 steps, 10 simulated seconds, so a crowd that stays awake cannot hang the run.
        int toSleep = 0, lastMoving = 0;
        constexpr int kMaxSleepSteps = 500;
        while (!ours.allAsleep() && toSleep < kMaxSleepSteps) {
            ours.step();
            ++toSleep;
            // Keeps the last step after which a body was still above a sleep threshold. If the
            // crowd sleeps at step 90 and last moved at step 65, asleep_after_rest_s is 25 * 0.02
            // = 0.5 s: the quiet time before sleep, apart from the time taken to come to rest.
            if (ours.moving()) lastMoving = toSleep;
        }
        double settled = 0;
        for (int i = 0; i < kMeasuredSteps; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            ours.step();
            settled += secondsSince(t0);
        }
        state.counters["asleep_after_yank_s"] = toSleep * kStep;
        state.counters["asleep_after_rest_s"] = (toSleep - lastMoving) * kStep;
        state.counters["awake_ms"] = awake * 1e3 / kMeasuredSteps;
        state.counters["settled_ms"] = settled * 1e3 / kMeasuredSteps;
        state.counters["settled_ratio"] = settled / awake;
        // Tested after the settled steps, so it also fails a crowd that fell asleep and then woke
        // while they were being timed.
        if (!ours.allAsleep()) state.SkipWithError("the crowd never fell asleep");
        sane(state, ours.outOfArena(), ours.fallen(), "ours");
    }
}
BENCHMARK(BM_RagdollCrowdSettled)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 1,000 sphere casts (radius 0.35, length 22, as the tap cast) and 1,000 box overlaps through
// the awake crowd.
void BM_RagdollCrowdQueries(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        OurWorld ours(n);
        for (int i = 0; i < kWarmupSteps; ++i) ours.step();
        constexpr int kQueries = 1000;
        int castHits = 0;
        size_t overlapHits = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueries; ++i) {
            // The casts start 3 m up and 4 m beyond the arena's edge, at z = -7.45 for 5 ragdolls.
            // Their targets cycle through the ragdolls' places, swaying 0.5 m sideways and between
            // -0.2 and 1.4 m in height. The sway comes from i alone, so every run asks the same
            // questions.
            Vec3 from{0, 3, -ours.half - 4};
            Vec3 to = slot(i % n, n) + Vec3{std::sin(i * 0.7f) * 0.5f, 0.6f + 0.8f * std::cos(i * 0.3f), 0};
            castHits += ours.physics->sphereCast(from, 0.35f, to - from, 22).has_value();
        }
        double casts = secondsSince(t0);
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueries; ++i) {
            Vec3 c = slot(i % n, n) + Vec3{std::sin(i * 0.9f), 0.8f, std::cos(i * 0.4f)};
            // Adds up the results of every query, so a box that touches several limbs counts more
            // than once. The counter below therefore gives an average per query, which can exceed
            // 1.
            overlapHits += ours.physics->overlapBox(c, {0.6f, 0.6f, 0.6f}).size();
        }
        double overlaps = secondsSince(t1);
        // Seconds for the whole batch turned into microseconds per query: 0.004 s for 1,000 casts
        // is 4 us each. Working out the query points is included in the time.
        state.counters["cast_us"] = casts * 1e6 / kQueries;
        state.counters["overlap_us"] = overlaps * 1e6 / kQueries;
        state.counters["cast_hits"] = castHits;
        state.counters["overlap_hits_per_query"] = static_cast<double>(overlapHits) / kQueries;
        if (castHits == 0 || overlapHits == 0)
            state.SkipWithError("queries found nothing: the crowd is not there");
        sane(state, ours.outOfArena(), ours.fallen(), "ours");
    }
}
BENCHMARK(BM_RagdollCrowdQueries)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
