// The game as the drawing benchmarks run it: BenchGame.h's engine with the renderer at 1080x1920
// on a headless GL ES 3.0 context (offscreen; Mesa's software renderer on machines without a
// GPU), and the steps of playing one stop hot: the level reloaded, the start screen tapped away,
// the player placed at the stop's trigger, its enemies woken and two ropes fired between them.
// Each frame's CPU time is measured on this thread's clock in three shares: the game's frame
// (logic, physics, scene and interface updates), the renderer's own culling and batching before
// any GL call, and the rest of drawing (issuing the GL calls; a software GL adds its vertex work
// on this thread). Not here: what is measured or reported, which is each benchmark's.
#pragma once

#include <GLES3/gl3.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/CpuClock.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tutorial/TutorialSC.h"

namespace snap::bench {

inline constexpr int kGameScene = 1;
inline constexpr int kDrawWidth = 1080, kDrawHeight = 1920;
inline constexpr float kFrameTime = 1.0f / 60.0f;

// CPU milliseconds of one frame; draw includes gather.
struct FrameCpu {
    double logic = 0, draw = 0, gather = 0, ui = 0;
    double total() const { return logic + draw; }
    // Everything but the GL calls and what the driver does inside them.
    double outsideGl() const { return logic + gather + ui; }
};

struct DrawnGame {
    std::filesystem::path dir;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    std::shared_ptr<PlayerSo> record;
    int levels = 0;
    std::string error;
    // While set, every frame's figures are appended here.
    std::vector<FrameCpu>* recording = nullptr;

    explicit DrawnGame(const std::string& name) {
        dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        WindowSettings ws;
        ws.headless = true;
        ws.width = ws.height = 64;
        window = Window::create(ws, error);
        if (!window) return;
        engine = benchEngine(dir);
        RendererSettings rs;
        rs.width = kDrawWidth;
        rs.height = kDrawHeight;
        rs.presentToWindow = false;
        rs.drawEveryFrame = false;
        renderer = &engine->addService<Renderer>(*window, rs);
        if (!renderer->ready()) {
            error = renderer->error();
            return;
        }
        record = startBenchGame(*engine, dir, levels);
    }
    ~DrawnGame() {
        engine.reset();  // GL objects go while the context is still there
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;

    FrameCpu frame() {
        FrameCpu f;
        f.logic = cpuMsOf([&] { engine->frame(kFrameTime); });
        f.draw = cpuMsOf([&] { renderer->drawNow(*engine); });
        f.gather = renderer->stats().gatherMs;
        f.ui = renderer->stats().uiBuildMs;
        glFinish();  // keep the GPU queue from growing into the next frame's numbers
        if (recording) recording->push_back(f);
        return f;
    }
    // The level the player record names after the tutorials, built now; no frame runs.
    void load(int level) {
        record->_Level = level;
        record->_LevelProgress = level + 1;
        engine->loadSceneNow(kGameScene);
    }
    void reload(int level) {
        load(level);
        frame();
    }
};

// A fresh course with the player at the stop whose trigger is at stopZ: the start screen tapped
// away, the stop's enemies woken and the camera settled on them.
inline void startStop(DrawnGame& game, int level, float stopZ) {
    game.reload(level);
    if (TutorialSC* start = TutorialSC::instance.get()) start->TapAt(Camera::screenSize() * 0.5f);
    game.frame();
    placeAtStop(stopZ, 30, [&] { game.frame(); });
}

inline void fireRopes(DrawnGame& game, float stopZ) {
    fireRopes(*game.engine, stopZ, [&] { game.frame(); });
}

}  // namespace snap::bench
