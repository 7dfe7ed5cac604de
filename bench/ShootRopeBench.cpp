// Live ropes: the frame cost of 50 bound ropes (springs, fixed joints, their routines and lines)
// over the same world of 100 boxes without ropes, measured in one run. The budget is the
// shooter's share of a 3 ms frame with 20 ragdolls, 50 ropes and 100 dollars.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchShooter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "shooting/ShootWeb.h"

using namespace snap;

namespace {

constexpr int kRopes = 50;
constexpr int kSide = 10;  // boxes in a kSide x kSide wall in front of the camera
constexpr float kSpacing = 0.9f, kBoxSize = 0.5f;
constexpr int kFramesToBind = 40;  // flights and the pull of one rope
constexpr double kRopeBudgetMs = 0.5;

struct RopeWorld {
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    ShootWeb* web = nullptr;
    std::vector<GameObject*> boxes;

    explicit RopeWorld(bool withRopes) {
        EngineConfig c;
        c.contentDir = SNAPLINE_CONTENT_DIR;
        c.headless = true;
        c.seed = 7;
        engine = std::make_unique<Engine>(c);
        engine->addService<PhysicsWorld>().setGravity(Vec3::zero());
        Scene& s = engine->scene();
        GameObject* cam = s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 4, -6});
        camera = cam->addComponent<Camera>();
        // Landing a first end releases the slot after it: one spare slot.
        web = bench::makeShooter(*engine, s, kRopes + 1);
        makeBoxes(s);
        frames(1);
        if (withRopes) bindRopes();
        for (GameObject* b : boxes) b->getComponent<Rigidbody>()->setIsKinematic(false);
    }
    void makeBoxes(Scene& s) {
        for (int i = 0; i < kSide * kSide; ++i) {
            GameObject* b = s.createObject("Box");
            b->setTag("Dinamic");
            b->transform().setPosition({(static_cast<float>(i % kSide) - kSide / 2.0f) * kSpacing,
                                        0.5f + (i / kSide) * kSpacing, 6});
            b->addComponent<Rigidbody>()->setIsKinematic(true);  // still while the ropes are made
            b->addComponent<BoxCollider>()->setSize(Vec3::one() * kBoxSize);
            boxes.push_back(b);
        }
    }
    void tap(GameObject* b) {
        Vec3 p = camera->worldToScreenPoint(b->transform().position());
        web->Tap({p.x, p.y});
        frames(kFramesToBind);
    }
    void bindRopes() {
        for (int r = 0; r < kRopes; ++r) {
            tap(boxes[static_cast<size_t>(2 * r)]);
            tap(boxes[static_cast<size_t>(2 * r + 1)]);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
    }
    int liveRopes() const {
        int n = 0;
        for (const ShootPool& p : web->_ShootPool) n += p._Spring ? 1 : 0;
        return n;
    }
};

double msPerFrame(RopeWorld& w, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    w.frames(frames);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_FiftyLiveRopes(benchmark::State& state) {
    RopeWorld bare(false), roped(true);
    double bareMs = 0, ropedMs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        bareMs += msPerFrame(bare, 10);
        ropedMs += msPerFrame(roped, 10);
        ++runs;
    }
    double extra = (ropedMs - bareMs) / static_cast<double>(runs);
    state.counters["ropes"] = roped.liveRopes();
    state.counters["frame_ms_bare"] = bareMs / static_cast<double>(runs);
    state.counters["frame_ms_roped"] = ropedMs / static_cast<double>(runs);
    state.counters["rope_ms"] = extra;
    state.counters["rope_share_of_budget"] = extra / kRopeBudgetMs;
}
BENCHMARK(BM_FiftyLiveRopes)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
