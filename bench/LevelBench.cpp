// Every level the catalogue lists, in the real game scene, with no renderer (so no GPU work is counted):
// - next-level reloads: the CPU cost of one reload (tearing the old scene down, building the
//   new one and running its first frame) once every file has been read and compiled, and the
//   process's resident memory across 100 reloads;
// - every stop of every level played hot: the player placed at the stop's trigger, its enemies
//   woken, two ropes fired between them and the fight run for 4 s; CPU per frame (game logic and
//   physics) at the busiest stop.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/CpuClock.h"
#include "bench/ProcessMemory.h"
#include "core/PlayerSo.h"
#include "engine/scene/Engine.h"

using namespace snap;
using namespace snap::bench;

namespace {

constexpr int kGameScene = 1;
constexpr double kBudgetMs = 5.0;

struct Game {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<PlayerSo> record;
    int levels = 0;

    Game() {
        dir = std::filesystem::temp_directory_path() / ("snapline-levelbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine = bench::benchEngine(dir);
        record = bench::startBenchGame(*engine, dir, levels);
    }
    ~Game() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // One next-level reload: the scene is rebuilt and its first frame runs.
    double reload(int level) {
        record->_Level = level;
        record->_LevelProgress = level + 1;
        auto t0 = std::chrono::steady_clock::now();
        engine->loadSceneNow(kGameScene);
        engine->frame(1.0f / 60.0f);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

void BM_NextLevelReload(benchmark::State& state) {
    Game game;
    // Every file read and compiled, allocator pools warm, and the publisher's call log (which
    // keeps its latest entries) full.
    for (int i = 0; i < 200; ++i) game.reload(i % game.levels);
    std::vector<double> ms;
    double kbBefore = residentKb();
    double heapBefore = heapKb();
    double kbAfterTen = 0;
    int n = 0;
    for (auto _ : state) {
        ms.push_back(game.reload(n % game.levels));
        if (++n == 10) kbAfterTen = residentKb();
    }
    double kbAfter = residentKb();
    double heapAfter = heapKb();
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["p50_share_of_budget"] = ms[ms.size() / 2] / kBudgetMs;
    state.counters["objects"] = static_cast<double>(game.engine->scene().objectCount());
    state.counters["rss_kb_before"] = kbBefore;
    state.counters["rss_kb_growth_first10"] = kbAfterTen - kbBefore;
    state.counters["rss_kb_growth_all"] = kbAfter - kbBefore;
    state.counters["heap_kb_growth_all"] = heapAfter - heapBefore;
}
BENCHMARK(BM_NextLevelReload)->Unit(benchmark::kMillisecond)->Iterations(100);

struct StopFigures {
    int level = 0, stop = 0;
    double p50 = 0, p99 = 0, max = 0;
};

double timedFrame(Engine& engine) {
    return bench::cpuMsOf([&] { engine.frame(1.0f / 60.0f); });
}

std::vector<StopFigures> playStops(Game& game, int level) {
    std::vector<StopFigures> out;
    Engine& engine = *game.engine;
    game.reload(level);
    const std::vector<float> stops = stopsOf(engine);
    const auto frame = [&] { engine.frame(1.0f / 60.0f); };
    for (size_t s = 0; s < stops.size(); ++s) {
        if (s > 0) game.reload(level);  // each stop from a fresh course
        placeAtStop(stops[s], 10, frame);
        fireRopes(engine, stops[s], frame);
        std::vector<double> ms;
        for (int i = 0; i < 240; ++i) ms.push_back(timedFrame(engine));
        out.push_back(
            {level, static_cast<int>(s), percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0)});
    }
    return out;
}

void BM_BusiestStop(benchmark::State& state) {
    Game game;
    std::vector<StopFigures> all;
    for (auto _ : state) {
        all.clear();
        for (int level = 0; level < game.levels; ++level)
            for (const StopFigures& f : playStops(game, level)) all.push_back(f);
    }
    auto busiest = std::max_element(all.begin(), all.end(),
                                    [](const StopFigures& a, const StopFigures& b) { return a.p99 < b.p99; });
    double worstMax = 0;
    for (const StopFigures& f : all) worstMax = std::max(worstMax, f.max);
    state.counters["stops"] = static_cast<double>(all.size());
    if (busiest == all.end()) return;
    state.counters["busiest_level"] = busiest->level;
    state.counters["busiest_stop"] = busiest->stop;
    state.counters["busiest_p50_ms"] = busiest->p50;
    state.counters["busiest_p99_ms"] = busiest->p99;
    state.counters["busiest_p50_share_of_2.5ms"] = busiest->p50 / 2.5;
    state.counters["busiest_p99_share_of_3.5ms"] = busiest->p99 / 3.5;
    state.counters["worst_frame_ms"] = worstMax;
}
BENCHMARK(BM_BusiestStop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
