// Frame-budget benchmarks for the object model's per-frame services: the tween and timed
// sequence passes with a crowded scene, and instantiating a large template.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Tween.h"

using namespace snap;

namespace {

struct FrameLoad {
    int floatTweens = 4000;
    int moveTweens = 4000;  // Vec3 local moves, one object each
    int colorTweens = 2000;
    int waitingSequences = 2000;
    float frameTime = 1.0f / 60.0f;
};

// Frame-time budgets the figures are compared against (milliseconds).
struct Budgets {
    double tweenAndSequencePasses = 1.0;
    double instantiateTemplate = 2.0;
};

// Times the timed part of each iteration, to report it as a share of its budget.
struct BudgetClock {
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    int64_t runs = 0;
    Clock::time_point started;
    void start() { started = Clock::now(); }
    void stop() {
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
        ++runs;
    }
    double shareOf(double budgetMs) const {
        return runs ? seconds * 1000 / static_cast<double>(runs) / budgetMs : 0;
    }
};

struct TemplateShape {
    int objects = 500;
    int childrenPerGroup = 25;  // the root holds groups, each group holds leaves
};

EngineConfig benchConfig() {
    EngineConfig c;
    c.seed = 1;
    c.headless = true;
    return c;
}

// Owns a sequence that waits far longer than any benchmark runs.
class Waiter : public Component {
  public:
    Routine waitLong() { co_await waitSeconds(1e9f); }
};

// A component with a few designer fields, so a template carries the usual data.
class BenchPart : public Component {
  public:
    float _Speed = 1;
    int _Count = 0;
    Vec3 _Offset;
    static void reflect(Fields<BenchPart>& f) {
        f.add("_Speed", &BenchPart::_Speed)
            .add("_Count", &BenchPart::_Count)
            .add("_Offset", &BenchPart::_Offset);
    }
};
SNAP_COMPONENT(BenchPart)

// Live tweens that never finish (endless ping-pongs) and sequences that never wake.
struct CrowdedScene {
    Engine engine{benchConfig()};
    std::vector<float> floats;
    std::vector<Color> colors;

    explicit CrowdedScene(const FrameLoad& load) {
        floats.resize(static_cast<size_t>(load.floatTweens));
        colors.resize(static_cast<size_t>(load.colorTweens));
        TweenManager& tweens = engine.tweens();
        Scene& scene = engine.resetScene("Bench");
        GameObject* holder = scene.createObject("Holder");
        for (float& f : floats)
            tweens
                .to(
                    holder, [&f] { return f; }, [&f](float v) { f = v; }, 1, 10)
                .loops(-1, LoopType::Yoyo);
        for (Color& c : colors)
            tweens
                .to(
                    holder, [&c] { return c; }, [&c](Color v) { c = v; }, Color::clear(), 10)
                .ease(Ease::InOutSine)
                .loops(-1, LoopType::Yoyo);
        for (int i = 0; i < load.moveTweens; ++i) {
            GameObject* o = scene.createObject("Mover");
            tweenLocalMove(o->transform(), {0, 0, 10}, 10).ease(Ease::OutQuad).loops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < load.waitingSequences; ++i) {
            auto* w = scene.createObject("Waiter")->addComponent<Waiter>();
            w->startRoutine(w->waitLong());
        }
        engine.frame(load.frameTime);  // Start runs and every tween begins
    }
};

void BM_TweenAndSequencePasses(benchmark::State& state) {
    FrameLoad load;
    CrowdedScene world(load);
    BudgetClock budget;
    for (auto _ : state) {
        budget.start();
        world.engine.routines().update();
        world.engine.tweens().update(load.frameTime, load.frameTime);
        budget.stop();
    }
    state.counters["share of budget"] = budget.shareOf(Budgets{}.tweenAndSequencePasses);
    state.counters["tweens"] = static_cast<double>(world.engine.tweens().count());
    state.counters["sequences"] = static_cast<double>(world.engine.routines().count());
}
BENCHMARK(BM_TweenAndSequencePasses)->Unit(benchmark::kMillisecond);

// The tween pass alone over the same crowd, to split the figure above.
void BM_TweenPassOnly(benchmark::State& state) {
    FrameLoad load;
    CrowdedScene world(load);
    for (auto _ : state) world.engine.tweens().update(load.frameTime, load.frameTime);
    state.counters["tweens"] = static_cast<double>(world.engine.tweens().count());
}
BENCHMARK(BM_TweenPassOnly)->Unit(benchmark::kMillisecond);

// The same load through a whole engine frame (lifecycle passes included).
void BM_EngineFrameWithCrowd(benchmark::State& state) {
    FrameLoad load;
    CrowdedScene world(load);
    for (auto _ : state) world.engine.frame(load.frameTime);
    state.counters["tweens"] = static_cast<double>(world.engine.tweens().count());
}
BENCHMARK(BM_EngineFrameWithCrowd)->Unit(benchmark::kMillisecond);

Json leafNode(int i) {
    return {{"name", "Leaf" + std::to_string(i)},
            {"position", {i % 7, 0, i}},
            {"components", Json::array({{{"type", "BenchPart"}, {"_Speed", 2.5}, {"_Count", i}}})}};
}

// {"root": ...} with shape.objects nodes in all.
Json buildTemplate(const TemplateShape& shape) {
    Json root = {{"name", "Course"}, {"children", Json::array()}};
    int made = 1;
    for (int g = 0; made < shape.objects; ++g) {
        Json group = {{"name", "Group" + std::to_string(g)}, {"children", Json::array()}};
        ++made;
        for (int i = 0; i < shape.childrenPerGroup && made < shape.objects; ++i, ++made)
            group["children"].push_back(leafNode(made));
        root["children"].push_back(std::move(group));
    }
    return {{"root", std::move(root)}};
}

void BM_InstantiateTemplate(benchmark::State& state) {
    TemplateShape shape;
    Engine engine(benchConfig());
    auto tpl = engine.content().compileTemplate(buildTemplate(shape), "bench/Course.json");
    Scene& scene = engine.resetScene("Bench");
    // One instance up front shows the whole tree comes out (and goes again).
    GameObject* probe = instantiate(*tpl, scene);
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    scene.destroy(probe);
    scene.flushDestroyed();
    state.counters["left after destroy"] = static_cast<double>(scene.objectCount());
    BudgetClock budget;
    for (auto _ : state) {
        budget.start();
        GameObject* root = instantiate(*tpl, scene);
        budget.stop();
        state.PauseTiming();
        scene.destroy(root);
        scene.flushDestroyed();
        state.ResumeTiming();
    }
    state.counters["share of budget"] = budget.shareOf(Budgets{}.instantiateTemplate);
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
