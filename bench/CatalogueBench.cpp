// Every level the catalogue lists, drawn as the game draws it (DrawnGame.h: 1080x1920 offscreen,
// software GL on machines without a GPU), all figures measured in the one run:
// - the busiest stop of the catalogue: every stop's crowd counted (enemies, props and rigid
//   bodies), the most crowded few played hot (enemies woken, two ropes fired and pulling, the
//   fight run); the most crowded one's CPU per frame is reported, p50 and p99, in all and outside
//   the GL calls (game frame plus the renderer's culling and batching), beside the game frame and
//   the drawing alone, and which of the few had the worst 99th percentiles;
// - next-level reload, one run per level: from "load the next level" (the level before it on
//   screen) to its first frame drawn, the first time the level is loaded in the process (its
//   files read and compiled) and again once they are;
// - memory across 100 reloads cycling the catalogue, after one warming round: resident set and
//   live heap after reloads 10, 50 and 100.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/DrawnGame.h"
#include "bench/ProcessMemory.h"
#include "enemies/EnemyCore.h"
#include "publisher/PublisherLog.h"

using namespace snap;
using namespace snap::bench;

namespace {

// Frame budgets at the busiest stop and for a reload (milliseconds).
struct Targets {
    double stopP50 = 2.5;
    double stopP99 = 3.5;
    double reload = 5.0;
};
constexpr Targets kTargets;

struct StopCrowd {
    int level = 0, stop = 0;  // catalogue index, stop index along the course
    float z = 0;
    int enemies = 0, props = 0, bodies = 0;
    int size() const { return enemies + props + bodies; }
};

// The most crowded stops that are played; the rest only counted.
constexpr int kPlayedStops = 3;
constexpr int kFightFrames = 240;

// The current level's stops: each trigger's parent holds the stop's pieces.
std::vector<StopCrowd> crowdsOf(Engine& engine, int level) {
    std::vector<StopCrowd> out;
    for (float z : stopsOf(engine)) out.push_back({level, static_cast<int>(out.size()), z});
    for (GameObject* trigger : engine.scene().findAllWithTag("Stop")) {
        Transform* group = trigger->transform().parent();
        if (!group) continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const StopCrowd& c) { return c.z == trigger->transform().position().z; });
        for (Transform* piece : group->children()) {
            if (piece == &trigger->transform()) continue;
            if (piece->gameObject().getComponentInChildren<EnemyCore>())
                ++it->enemies;
            else
                ++it->props;
        }
        it->bodies = static_cast<int>(group->gameObject().getComponentsInChildren<Rigidbody>().size());
    }
    return out;
}

struct StopCpu {
    StopCrowd crowd;
    double frameP50 = 0, frameP99 = 0, outsideP50 = 0, outsideP99 = 0;
    double logicP50 = 0, logicP99 = 0, drawP50 = 0, drawP99 = 0, gatherP50 = 0, uiP50 = 0;
    int frames = 0;
};

// Every frame from the first rope to the end of the fight is measured.
StopCpu playHot(DrawnGame& game, const StopCrowd& crowd) {
    startStop(game, crowd.level, crowd.z);
    std::vector<FrameCpu> frames;
    game.recording = &frames;
    fireRopes(game, crowd.z);
    for (int i = 0; i < kFightFrames; ++i) game.frame();
    game.recording = nullptr;
    const auto share = [&](double (*of)(const FrameCpu&)) {
        std::vector<double> v;
        for (const FrameCpu& f : frames) v.push_back(of(f));
        return v;
    };
    std::vector<double> total = share([](const FrameCpu& f) { return f.total(); });
    std::vector<double> outside = share([](const FrameCpu& f) { return f.outsideGl(); });
    std::vector<double> logic = share([](const FrameCpu& f) { return f.logic; });
    std::vector<double> draw = share([](const FrameCpu& f) { return f.draw; });
    std::vector<double> gather = share([](const FrameCpu& f) { return f.gather; });
    std::vector<double> ui = share([](const FrameCpu& f) { return f.ui; });
    return {crowd,
            percentile(total, 0.5),
            percentile(total, 0.99),
            percentile(outside, 0.5),
            percentile(outside, 0.99),
            percentile(logic, 0.5),
            percentile(logic, 0.99),
            percentile(draw, 0.5),
            percentile(draw, 0.99),
            percentile(gather, 0.5),
            percentile(ui, 0.5),
            static_cast<int>(frames.size())};
}

bool usable(benchmark::State& state, const DrawnGame& game) {
    if (!game.error.empty()) {
        state.SkipWithError(("no GL ES 3.0 context: " + game.error).c_str());
        return false;
    }
    if (game.levels == 0) {
        state.SkipWithError("the catalogue lists no level");
        return false;
    }
    return true;
}

void BM_CatalogueBusiestStop(benchmark::State& state) {
    DrawnGame game("snapline-catbench");
    if (!usable(state, game)) return;
    std::vector<StopCrowd> crowds;
    std::vector<StopCpu> played;
    for (auto _ : state) {
        crowds.clear();
        for (int level = 0; level < game.levels; ++level) {
            game.load(level);
            for (const StopCrowd& c : crowdsOf(*game.engine, level)) crowds.push_back(c);
        }
        std::stable_sort(crowds.begin(), crowds.end(),
                         [](const StopCrowd& a, const StopCrowd& b) { return a.size() > b.size(); });
        played.clear();
        for (size_t i = 0; i < crowds.size() && i < kPlayedStops; ++i)
            played.push_back(playHot(game, crowds[i]));
    }
    if (played.empty()) return;
    const StopCpu& busiest = played.front();
    state.counters["stops_counted"] = static_cast<double>(crowds.size());
    state.counters["level"] = busiest.crowd.level + 1;  // LevelNN's NN
    state.counters["stop"] = busiest.crowd.stop + 1;    // StopN's N
    state.counters["enemies"] = busiest.crowd.enemies;
    state.counters["props"] = busiest.crowd.props;
    state.counters["bodies"] = busiest.crowd.bodies;
    state.counters["frames"] = busiest.frames;
    state.counters["frame_p50_ms"] = busiest.frameP50;
    state.counters["frame_p99_ms"] = busiest.frameP99;
    state.counters["outside_gl_p50_ms"] = busiest.outsideP50;
    state.counters["outside_gl_p99_ms"] = busiest.outsideP99;
    state.counters["game_p50_ms"] = busiest.logicP50;
    state.counters["game_p99_ms"] = busiest.logicP99;
    state.counters["draw_p50_ms"] = busiest.drawP50;
    state.counters["draw_p99_ms"] = busiest.drawP99;
    state.counters["gather_p50_ms"] = busiest.gatherP50;
    state.counters["ui_build_p50_ms"] = busiest.uiP50;
    state.counters["frame_p50_share_of_target"] = busiest.frameP50 / kTargets.stopP50;
    state.counters["frame_p99_share_of_target"] = busiest.frameP99 / kTargets.stopP99;
    state.counters["outside_gl_p50_share_of_target"] = busiest.outsideP50 / kTargets.stopP50;
    state.counters["outside_gl_p99_share_of_target"] = busiest.outsideP99 / kTargets.stopP99;
    const auto worst = [&](double StopCpu::*figure) {
        return *std::max_element(played.begin(), played.end(),
                                 [&](const StopCpu& a, const StopCpu& b) { return a.*figure < b.*figure; });
    };
    const StopCpu frameWorst = worst(&StopCpu::frameP99), outsideWorst = worst(&StopCpu::outsideP99);
    state.counters["worst_frame_p99_level"] = frameWorst.crowd.level + 1;
    state.counters["worst_frame_p99_stop"] = frameWorst.crowd.stop + 1;
    state.counters["worst_frame_p99_ms"] = frameWorst.frameP99;
    state.counters["worst_outside_gl_p99_level"] = outsideWorst.crowd.level + 1;
    state.counters["worst_outside_gl_p99_stop"] = outsideWorst.crowd.stop + 1;
    state.counters["worst_outside_gl_p99_ms"] = outsideWorst.outsideP99;
}
BENCHMARK(BM_CatalogueBusiestStop)->Unit(benchmark::kMillisecond)->Iterations(1);

struct ReloadTime {
    double cpuMs = 0, wallMs = 0, loadCpuMs = 0, drawCpuMs = 0;
    double outsideGlMs = 0;  // all but the GL calls of the first drawing
};

// From the order to load the level to its first frame drawn and finished by the GPU.
ReloadTime nextLevel(DrawnGame& game, int level) {
    ReloadTime t;
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuMs();
    game.load(level);
    t.loadCpuMs = threadCpuMs() - cpu0;
    FrameCpu first = game.frame();
    t.cpuMs = threadCpuMs() - cpu0;
    t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    t.drawCpuMs = first.draw;
    t.outsideGlMs = t.cpuMs - first.draw + first.gather + first.ui;
    return t;
}

// The level before this one is on screen when it loads, as after a win.
void BM_NextLevelFirstFrame(benchmark::State& state) {
    DrawnGame game("snapline-nextbench");
    if (!usable(state, game)) return;
    const int level = static_cast<int>(state.range(0));
    if (level >= game.levels) {
        state.SkipWithError("the catalogue lists fewer levels");
        return;
    }
    const int before = (level + game.levels - 1) % game.levels;
    game.reload(before);
    for (int i = 0; i < 10; ++i) game.frame();
    const ReloadTime cold = nextLevel(game, level);
    std::vector<double> cpu, wall, load, draw, outside;
    for (auto _ : state) {
        state.PauseTiming();
        game.reload(before);
        state.ResumeTiming();
        ReloadTime t = nextLevel(game, level);
        cpu.push_back(t.cpuMs);
        wall.push_back(t.wallMs);
        load.push_back(t.loadCpuMs);
        draw.push_back(t.drawCpuMs);
        outside.push_back(t.outsideGlMs);
    }
    state.counters["objects"] = static_cast<double>(game.engine->scene().objectCount());
    state.counters["first_load_cpu_ms"] = cold.cpuMs;
    state.counters["first_load_wall_ms"] = cold.wallMs;
    state.counters["first_load_outside_gl_ms"] = cold.outsideGlMs;
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    state.counters["cpu_max_ms"] = percentile(cpu, 1.0);
    state.counters["wall_p50_ms"] = percentile(wall, 0.5);
    state.counters["build_cpu_p50_ms"] = percentile(load, 0.5);  // old scene down, new one built
    state.counters["first_draw_cpu_p50_ms"] = percentile(draw, 0.5);
    state.counters["outside_gl_p50_ms"] = percentile(outside, 0.5);
    state.counters["outside_gl_p50_share_of_target"] = percentile(outside, 0.5) / kTargets.reload;
    state.counters["cpu_p50_share_of_target"] = percentile(cpu, 0.5) / kTargets.reload;
}
BENCHMARK(BM_NextLevelFirstFrame)
    ->DenseRange(0, lastCatalogueLevel())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

constexpr int kReloads = 100;
constexpr int kFramesPerLevel = 10;
constexpr int kMaxWarming = 2000;

void BM_ReloadMemory(benchmark::State& state) {
    DrawnGame game("snapline-membench");
    if (!usable(state, game)) return;
    const auto play = [&](int level) {
        game.reload(level);
        for (int i = 1; i < kFramesPerLevel; ++i) game.frame();
    };
    // Every file read and compiled and every mesh's GPU copy made once; then on until the
    // publisher's call log, which keeps its latest entries, is full.
    int warming = 0;
    for (; warming < game.levels; ++warming) play(warming);
    const Json& calls = BrennoxSDK::instance->calls().entries();
    for (; calls.size() < PublisherLog::kKeep && warming < kMaxWarming; ++warming)
        play(warming % game.levels);
    double rss[kReloads + 1] = {}, heap[kReloads + 1] = {};
    for (auto _ : state) {
        rss[0] = residentKb();
        heap[0] = heapKb();
        for (int n = 1; n <= kReloads; ++n) {
            play(n % game.levels);
            rss[n] = residentKb();
            heap[n] = heapKb();
        }
    }
    state.counters["warming_reloads"] = warming;
    state.counters["rss_kb_start"] = rss[0];
    state.counters["heap_kb_start"] = heap[0];
    for (int n : {10, 50, 100}) {
        state.counters["rss_kb_after_" + std::to_string(n)] = rss[n];
        state.counters["heap_kb_after_" + std::to_string(n)] = heap[n];
    }
    state.counters["rss_kb_growth_10_to_100"] = rss[100] - rss[10];
    state.counters["heap_kb_growth_10_to_100"] = heap[100] - heap[10];
    state.counters["heap_kb_growth_per_reload"] = (heap[100] - heap[10]) / 90.0;
}
BENCHMARK(BM_ReloadMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
