// What the shipped courses draw: each catalogue level in the real game scene with the renderer at
// 1080x1920 (offscreen; Mesa's software renderer on machines without a GPU). Every stop of the
// level is played hot, as the level benchmark does (the start screen tapped away, the player
// placed at the stop, its enemies woken, two ropes fired, the fight run), and the stop that
// issues the most draw calls is reported: draw calls (shadow and interface passes apart),
// triangles, and p50 and p99 of the CPU time of drawing a frame (gathering, batching and
// issuing the GL calls; a software GL adds its vertex work on this thread) and of the whole
// frame (game, physics and drawing), and the renderer's own share before any GL call (culling
// and batching, gather_p50_ms; laying the interface out into its draw list, ui_build_p50_ms). The picture is
// drawn after each engine frame, so the two are measured apart, on this thread's CPU clock, which other
// processes' time does not inflate.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/DrawnGame.h"

using namespace snap;
using namespace snap::bench;

namespace {

constexpr int kMeasuredFrames = 120;

struct StopDraws {
    int stop = 0;
    int drawCalls = 0, shadowDrawCalls = 0, uiDrawCalls = 0, triangles = 0, objects = 0;
    double drawP50 = 0, drawP99 = 0, frameP50 = 0, frameP99 = 0, gatherP50 = 0, uiP50 = 0;
};

// The busiest frame of the measured run stands for the stop: its draw calls and triangles.
StopDraws playStop(DrawnGame& game, int level, int stop, float stopZ) {
    startStop(game, level, stopZ);
    fireRopes(game, stopZ);
    StopDraws out;
    out.stop = stop;
    std::vector<double> draw, frame, gather, ui;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        FrameCpu f = game.frame();
        frame.push_back(f.total());
        draw.push_back(f.draw);
        gather.push_back(f.gather);
        ui.push_back(f.ui);
        const RenderStats& s = game.renderer->stats();
        if (s.drawCalls > out.drawCalls) {
            out.drawCalls = s.drawCalls;
            out.shadowDrawCalls = s.shadowDrawCalls;
            out.uiDrawCalls = s.uiDrawCalls;
            out.triangles = s.triangles;
            out.objects = s.instances;
        }
    }
    out.drawP50 = percentile(draw, 0.5);
    out.gatherP50 = percentile(gather, 0.5);
    out.uiP50 = percentile(ui, 0.5);
    out.drawP99 = percentile(draw, 0.99);
    out.frameP50 = percentile(frame, 0.5);
    out.frameP99 = percentile(frame, 0.99);
    return out;
}

// One level: every stop played, the one with the most draw calls reported.
void BM_LevelBusiestStopDraws(benchmark::State& state) {
    DrawnGame game("snapline-drawbench");
    if (!game.error.empty()) {
        state.SkipWithError(("no GL ES 3.0 context: " + game.error).c_str());
        return;
    }
    const int level = static_cast<int>(state.range(0));
    if (level >= game.levels) {
        state.SkipWithError("the level list is shorter");
        return;
    }
    StopDraws busiest;
    for (auto _ : state) {
        game.reload(level);
        std::vector<float> stops = stopsOf(*game.engine);
        busiest = {};
        for (size_t s = 0; s < stops.size(); ++s) {
            StopDraws d = playStop(game, level, static_cast<int>(s), stops[s]);
            if (d.drawCalls > busiest.drawCalls) busiest = d;
        }
    }
    state.counters["stop"] = busiest.stop;
    state.counters["draw_calls"] = busiest.drawCalls;
    state.counters["shadow_calls"] = busiest.shadowDrawCalls;
    state.counters["ui_calls"] = busiest.uiDrawCalls;
    state.counters["triangles"] = busiest.triangles;
    state.counters["objects"] = busiest.objects;
    state.counters["draw_cpu_p50_ms"] = busiest.drawP50;
    state.counters["draw_cpu_p99_ms"] = busiest.drawP99;
    state.counters["gather_p50_ms"] = busiest.gatherP50;
    state.counters["ui_build_p50_ms"] = busiest.uiP50;
    state.counters["frame_cpu_p50_ms"] = busiest.frameP50;
    state.counters["frame_cpu_p99_ms"] = busiest.frameP99;
}
BENCHMARK(BM_LevelBusiestStopDraws)
    ->DenseRange(0, lastCatalogueLevel())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
