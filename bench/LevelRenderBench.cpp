// What the shipped courses draw: each level in the real game scene with the renderer at
// 1080x1920 (offscreen; Mesa's software renderer on machines without a GPU). Every stop of the
// level is played hot, as the level benchmark does (the start screen tapped away, the player
// placed at the stop, its enemies woken, two ropes fired, the fight run), and the stop that
// issues the most draw calls is reported: draw calls (shadow and interface passes apart),
// triangles, and p50 and p99 of the CPU time of drawing a frame (gathering, batching and
// issuing the GL calls; a software GL adds its vertex work on this thread) and of the whole
// frame (game, physics and drawing), and the renderer's own share before any GL call (culling
// and batching, gather_p50_ms). The picture is drawn after each engine frame, so the two
// are measured apart, on this thread's CPU clock, which other processes' time does not inflate.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/CpuClock.h"
#include "core/GameManager.h"
#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "core/SaveLoadSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"
#include "tutorial/TutorialSC.h"

using namespace snap;

namespace {

constexpr int kGameScene = 1;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kMeasuredFrames = 120;

struct DrawnGame {
    std::filesystem::path dir;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    std::shared_ptr<PlayerSo> record;
    int levels = 0;
    std::string error;

    DrawnGame() {
        dir = std::filesystem::temp_directory_path() / ("snapline-drawbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        WindowSettings ws;
        ws.headless = true;
        ws.width = ws.height = 64;
        window = Window::create(ws, error);
        if (!window) return;
        engine = bench::benchEngine(dir);
        RendererSettings rs;
        rs.width = kWidth;
        rs.height = kHeight;
        rs.presentToWindow = false;
        rs.drawEveryFrame = false;
        renderer = &engine->addService<Renderer>(*window, rs);
        if (!renderer->ready()) {
            error = renderer->error();
            return;
        }
        record = bench::startBenchGame(*engine, dir, levels);
    }
    ~DrawnGame() {
        engine.reset();  // GL objects go while the context is still there
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // CPU milliseconds of the game's frame and of drawing it.
    std::pair<double, double> frame() {
        double logic = bench::cpuMsOf([&] { engine->frame(1.0f / 60.0f); });
        double draw = bench::cpuMsOf([&] { renderer->drawNow(*engine); });
        glFinish();  // keep the GPU queue from growing into the next frame's numbers
        return {logic, draw};
    }
    void reload(int level) {
        record->_Level = level;
        record->_LevelProgress = level + 1;
        engine->loadSceneNow(kGameScene);
        frame();
    }
};

struct StopDraws {
    int stop = 0;
    int drawCalls = 0, shadowDrawCalls = 0, uiDrawCalls = 0, triangles = 0, objects = 0;
    double drawP50 = 0, drawP99 = 0, frameP50 = 0, frameP99 = 0, gatherP50 = 0;
};

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void tapOn(DrawnGame& game, ShootWeb& web, const GameObject& target) {
    Vec3 p = Camera::main()->worldToScreenPoint(target.transform().position());
    web.Tap({p.x, p.y});
    for (int i = 0; i < 20; ++i) game.frame();
}

// The busiest frame of the measured run stands for the stop: its draw calls and triangles.
StopDraws playStop(DrawnGame& game, int level, int stop, float stopZ) {
    Engine& engine = *game.engine;
    game.reload(level);
    // The start screen's tap: the menu goes and the play screen's interface shows.
    if (TutorialSC* start = TutorialSC::instance.get()) start->TapAt(Camera::screenSize() * 0.5f);
    game.frame();
    MovingPlayer* player = GameManager::instance->_MovingPlayer.get();
    ShootWeb* web = ShootWeb::instance.get();
    Rigidbody* body = player->_Rb.get() ? player->_Rb.get() : player->getComponent<Rigidbody>();
    Vec3 at = body->position();
    body->setPosition({at.x, at.y, stopZ + 0.5f});
    web->_Shot = true;
    game.frame();
    player->_CMC->StartCheker();
    for (int i = 0; i < 30; ++i) game.frame();  // the camera settles on the stop
    std::vector<GameObject*> chests;
    for (GameObject* o : engine.scene().findAllWithTag("Energy"))
        if (o->name() == "Chest" && std::abs(o->transform().position().z - stopZ) < 14) chests.push_back(o);
    for (size_t r = 0; r + 1 < chests.size() && r < 4; r += 2) {
        tapOn(game, *web, *chests[r]);
        tapOn(game, *web, *chests[r + 1]);
    }
    StopDraws out;
    out.stop = stop;
    std::vector<double> draw, frame, gather;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        auto [logicMs, drawMs] = game.frame();
        frame.push_back(logicMs + drawMs);
        draw.push_back(drawMs);
        const RenderStats& s = game.renderer->stats();
        gather.push_back(s.gatherMs);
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
    out.drawP99 = percentile(draw, 0.99);
    out.frameP50 = percentile(frame, 0.5);
    out.frameP99 = percentile(frame, 0.99);
    return out;
}

std::vector<float> stopsOf(DrawnGame& game, int level) {
    game.reload(level);
    std::vector<float> stops;
    for (GameObject* o : game.engine->scene().findAllWithTag("Stop"))
        stops.push_back(o->transform().position().z);
    std::sort(stops.begin(), stops.end());
    return stops;
}

// One level: every stop played, the one with the most draw calls reported.
void BM_LevelBusiestStopDraws(benchmark::State& state) {
    DrawnGame game;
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
        std::vector<float> stops = stopsOf(game, level);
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
    state.counters["frame_cpu_p50_ms"] = busiest.frameP50;
    state.counters["frame_cpu_p99_ms"] = busiest.frameP99;
}
BENCHMARK(BM_LevelBusiestStopDraws)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
