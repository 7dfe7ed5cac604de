// Next-level reloads of the real game scene over the ten shipped courses: the CPU cost of one
// reload (tearing the old scene down, building the new one and running its first frame) once
// every file has been read and compiled, and the process's resident memory across 100 reloads.
// There is no renderer here, so no GPU upload is counted.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <vector>

#include "core/Level_Arry.h"
#include "core/PlayerSo.h"
#include "core/SaveLoadSystem.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PhysicsWorld.h"
#include "platform/PrefStore.h"
#include "platform/UiSystem.h"
#include "publisher/BrennoxSDK.h"

using namespace snap;

namespace {

constexpr int kGameScene = 1;
constexpr double kBudgetMs = 5.0;

double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Game {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<PlayerSo> record;
    int levels = 0;

    Game() {
        dir = std::filesystem::temp_directory_path() / ("snapline-levelbench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        EngineConfig c;
        c.contentDir = SNAPLINE_CONTENT_DIR;
        c.headless = true;
        c.seed = 5;
        engine = std::make_unique<Engine>(c);
        engine->addService<PhysicsWorld>(PhysicsSettings::load(engine->content()));
        engine->adoptService(PrefStore::open(dir / "prefs.db"));
        engine->addService<Input>();
        engine->exposeService<UiLayer>(engine->addService<UiSystem>());
        BrennoxSDK::LaunchOptions o;
        o.dataDir = dir;
        o.headless = true;
        BrennoxSDK::launch(*engine, std::move(o));
        record = engine->content().loadAsset<PlayerSo>(kPlayerRecordPath);
        record->_TutorialLevel = 3;
        levels =
            static_cast<int>(engine->content().loadAsset<Level_Arry>("data/Level_Arry.json")->_Levels.size());
        GameObject* keeper = engine->persistentScene().createObject("SaveLoad");
        auto* save = keeper->addComponent<SaveLoadSystem>();
        save->_Player_SO = record;
        save->ScenBool = true;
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
    for (int i = 0; i < game.levels; ++i) game.reload(i);  // every file read and compiled once
    for (int i = 0; i < game.levels; ++i) game.reload(i);  // allocator pools warm
    std::vector<double> ms;
    double kbBefore = residentKb();
    double kbAfterTen = 0;
    int n = 0;
    for (auto _ : state) {
        ms.push_back(game.reload(n % game.levels));
        if (++n == 10) kbAfterTen = residentKb();
    }
    double kbAfter = residentKb();
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["p50_share_of_budget"] = ms[ms.size() / 2] / kBudgetMs;
    state.counters["objects"] = static_cast<double>(game.engine->scene().objectCount());
    state.counters["rss_kb_before"] = kbBefore;
    state.counters["rss_kb_growth_first10"] = kbAfterTen - kbBefore;
    state.counters["rss_kb_growth_all"] = kbAfter - kbBefore;
}
BENCHMARK(BM_NextLevelReload)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
