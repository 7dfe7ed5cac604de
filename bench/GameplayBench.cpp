// A busy stop: 20 activated ragdoll enemies stumbling at the player, 50 live ropes and 100
// dollars on the floor. Reports game logic + physics CPU time per frame (mean and 99th
// percentile) against the 3 ms budget, and checks that shots instantiate nothing once the pool
// exists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/BenchShooter.h"
#include "bench/CpuClock.h"
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "enemies/EnemySC.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "shooting/ShootWeb.h"

using namespace snap;

namespace {

// The rope loop takes dollars two at a time, so dollars must be at least twice ropes; 50 ropes use
// up all 100.
struct Crowd {
    int enemies = 20;
    int ropes = 50;  // between pairs of dollars
    int dollars = 100;
    double budgetMs = 3.0;
};

// The whole scene is built and brought to its busy state in the constructor, so the benchmark loop
// only has to step frames. The stage goes in first, then shooter, enemies and dollars, and the
// ropes last because each tap needs the camera and its target.
struct Stop {
    Crowd crowd;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    ShootWeb* web = nullptr;
    std::vector<GameObject*> dollars;

    Stop() {
        EngineConfig c;
        c.contentDir = SNAPLINE_CONTENT_DIR;
        c.headless = true;
        c.seed = 3;
        engine = std::make_unique<Engine>(c);
        engine->addService<PhysicsWorld>(PhysicsSettings::load(engine->content()));
        Scene& s = engine->scene();
        makeStage(s);
        // Landing a first end releases the slot after it: one spare slot.
        web = bench::makeShooter(*engine, s, crowd.ropes + 1);
        for (int i = 0; i < crowd.enemies; ++i) {
            // Rows of five facing the origin: enemy 7 has column 2 and row 1, so it stands at x 0,
            // z 10.2.
            Vec3 at{(static_cast<float>(i % 5) - 2) * 0.9f, 0, 9 + static_cast<float>(i / 5) * 1.2f};
            instantiate(*engine->content().loadTemplate("templates/enemies/Enemy.json"), s, at,
                        Quat::euler(0, 180, 0));
        }
        auto dollar = engine->content().loadTemplate("templates/enemies/Dollar.json");
        for (int i = 0; i < crowd.dollars; ++i) {
            // A wall ten wide at z 6, in front of the enemies: dollar 23 has column 3 and row 2,
            // so x is -0.675 and y 0.9.
            Vec3 at{(static_cast<float>(i % 10) - 4.5f) * 0.45f, 0.3f + static_cast<float>(i / 10) * 0.3f, 6};
            GameObject* d = instantiate(*dollar, s, at);
            d->transform().setLocalScale(Vec3::one());
            d->getComponent<Rigidbody>()->setIsKinematic(true);  // still while the ropes are made
            dollars.push_back(d);
        }
        frames(2);
        // Rope r joins neighbours in one row, as rows hold an even ten: r = 7 ties dollars 14 and
        // 15. Each rope takes two taps, so 80 frames pass per rope.
        for (int r = 0; r < crowd.ropes; ++r) {
            tap(dollars[static_cast<size_t>(2 * r)]);
            tap(dollars[static_cast<size_t>(2 * r + 1)]);
        }
        for (GameObject* d : dollars) d->getComponent<Rigidbody>()->setIsKinematic(false);
        for (EnemySC* e : s.findObjectsOfType<EnemySC>()) e->StartMoveToPlayer();
        // One simulated second with enemies moving and dollars released passes before anything is
        // timed.
        frames(60);
    }
    void makeStage(Scene& s) {
        GameObject* cam = s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 3.5f, -2});
        cam->transform().setEulerAngles({20, 0, 0});
        camera = cam->addComponent<Camera>();
        GameObject* floor = s.createObject("Floor");
        floor->setTag("Static");
        // Layer 10 is not among those the shooter's mask leaves out, so a tap's cast can strike
        // the floor.
        floor->setLayer(10);
        floor->transform().setPosition({0, -0.5f, 15});
        floor->addComponent<BoxCollider>()->setSize({10, 1, 40});
        GameObject* target = s.createObject("Target");
        target->transform().setPosition({0, 1, 0});
        GameObject* hub = s.createObject("GameManager");
        auto* gm = hub->addComponent<GameManager>();
        // One fixed object serves as both the enemies' goal and the player, so no player has to be
        // built.
        gm->_TargetEnemyMove = target;
        gm->_TransPlayer = target;
    }
    void tap(GameObject* target) {
        // Projected anew on each call, so the tap follows a target that has moved since the last
        // one.
        Vec3 p = camera->worldToScreenPoint(target->transform().position());
        web->Tap({p.x, p.y});
        frames(40);  // the flights and the pull
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    int liveRopes() const {
        int n = 0;
        for (const ShootPool& p : web->_ShootPool) n += p._Spring ? 1 : 0;
        return n;
    }
    int standing() const {
        int n = 0;
        // Counts tagged objects above 0.6, not whole enemies, so the figure may exceed the enemy
        // count.
        for (GameObject* o : engine->scene().findAllWithTag("Energy"))
            n += o->transform().position().y > 0.6f;
        return n;
    }
};

void BM_BusyStop(benchmark::State& state) {
    Stop stop;
    std::vector<double> ms;
    size_t objectsBefore = stop.engine->scene().objectCount();
    for (auto _ : state) {
        // Only this thread's CPU time is taken; work done on another thread would not show.
        ms.push_back(bench::cpuMsOf([&] { stop.engine->frame(1.0f / 60.0f); }));
    }
    // A shot and its rope reuse the pool: firing instantiates no object.
    size_t beforeShot = stop.engine->scene().objectCount();
    // Fired after the timed loop, so the 80 frames of these two taps stay out of the samples.
    stop.tap(stop.dollars[0]);
    stop.tap(stop.dollars[1]);
    std::sort(ms.begin(), ms.end());
    double mean = 0;
    for (double m : ms) mean += m;
    mean /= static_cast<double>(ms.size());
    // With 600 sorted samples the index is 0.99 * 599 = 593.01, cut to 593, which leaves six
    // slower frames above it.
    double p99 = ms[static_cast<size_t>(0.99 * static_cast<double>(ms.size() - 1))];
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[static_cast<size_t>(0.9 * static_cast<double>(ms.size() - 1))];
    state.counters["max_ms"] = ms.back();
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    state.counters["p99_share_of_budget"] = p99 / stop.crowd.budgetMs;
    state.counters["ropes"] = stop.liveRopes();
    state.counters["enemy_parts_standing"] = stop.standing();
    // Both counts become doubles before subtracting, since an unsigned difference would wrap if
    // objects had been destroyed.
    state.counters["objects_made_by_frames"] =
        static_cast<double>(beforeShot) - static_cast<double>(objectsBefore);
    state.counters["objects_made_by_shot"] =
        static_cast<double>(stop.engine->scene().objectCount()) - static_cast<double>(beforeShot);
}
// The count is fixed because the fight moves on with every frame: 600 frames cover the same ten
// simulated seconds on a fast or slow machine, and the divisions by the sample count never meet
// zero.
BENCHMARK(BM_BusyStop)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
