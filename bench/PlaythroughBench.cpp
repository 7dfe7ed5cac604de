// A whole headless play-through as `snapline --headless --autoplay N --seed 21` runs it, composed
// the same way (no window, so no renderer): the bot plays N levels from a fresh save, ten (the
// three tutorials and seven courses) and the whole game (the tutorials and all thirty courses).
// - time to the first frame: from the engine's construction until the first frame has run, with
//   the start-up check of the content in between (run this benchmark alone, first in its process,
//   or the sounds and icons another benchmark made are already in their tables);
// - the worst CPU frame of the run and its 99th percentile, with the bot's own work (its
//   beginFrame) taken out: the bot is a harness, the frame budget is the game's.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/CpuClock.h"
#include "bot/Autoplay.h"
#include "bot/UiSnapshot.h"
#include "core/PlayableContent.h"
#include "core/UiActions.h"
#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"

using namespace snap;

namespace {

constexpr double kFrameBudgetMs = 33.0;
constexpr float kFrame = 1.0f / 60.0f;

// The bot, with the CPU time of its own frame hook counted apart.
class TimedAutoplay final : public Autoplay {
  public:
    using Autoplay::Autoplay;
    double lastMs = 0;
    void beginFrame(Engine& engine) override {
        lastMs = bench::cpuMsOf([&] { Autoplay::beginFrame(engine); });
    }
};

struct Playthrough {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    TimedAutoplay* bot = nullptr;
    double firstFrameMs = 0;

    explicit Playthrough(int levels) {
        dir = std::filesystem::temp_directory_path() / ("snapline-playbench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const double t0 = bench::threadCpuMs();
        EngineConfig c;
        c.contentDir = SNAPLINE_CONTENT_DIR;
        c.dataDir = dir;
        c.headless = true;
        c.seed = 21;
        engine = std::make_unique<Engine>(c);
        bot = &engine->addService<TimedAutoplay>(levels);
        bot->print = [](const std::string&) {};
        engine->addService<Input>();
        engine->addService<WallClock>();
        UiSystem& ui = engine->addService<UiSystem>();
        engine->exposeService<UiLayer>(ui);
        const Vec2 screen{static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)};
        ui.setScreenSize(screen);
        Camera::setScreenSize(screen);
        engine->addService<PhysicsWorld>(PhysicsSettings::load(engine->content()));
        AudioSettings audio;
        audio.output = AudioOutput::Loopback;
        audio.loopbackFollowsClock = true;
        engine->addService<Audio>(audio);
        HapticsSettings haptics;
        haptics.useDevice = false;
        engine->addService<Haptics>(haptics).initialise();
        auto view = std::make_shared<UiSnapshot>(*engine, ui);
        bot->uiAt = [view](Vec2 p) { return view->at(p); };
        bot->uiCenter = [view](GameObject& o) { return view->centre(o); };
        UiActions::install();
        engine->adoptService(PrefStore::open(dir / "prefs.db"));
        BrennoxSDK::LaunchOptions o;
        o.dataDir = dir;
        o.headless = true;
        BrennoxSDK::launch(*engine, std::move(o));
        engine->loadSceneNow(0);
        checkPlayableContent(*engine);
        engine->frame(kFrame);
        firstFrameMs = bench::threadCpuMs() - t0;
    }
    ~Playthrough() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_PlaythroughWorstFrame(benchmark::State& state) {
    std::vector<double> gameMs;
    double firstFrameMs = 0, botMs = 0;
    int levels = 0;
    for (auto _ : state) {
        Playthrough run(static_cast<int>(state.range(0)));
        firstFrameMs = run.firstFrameMs;
        // A bound on game time, as the game gives the bot one.
        const double limit = run.bot->timeBudget();
        while (!run.bot->done() && run.engine->clock().time() < limit) {
            const double ms = bench::cpuMsOf([&] { run.engine->frame(kFrame); });
            gameMs.push_back(ms - run.bot->lastMs);
            botMs += run.bot->lastMs;
        }
        levels = static_cast<int>(run.bot->results().size());
    }
    std::vector<double> sorted = gameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    double total = 0;
    for (double ms : gameMs) total += ms;
    state.counters["levels"] = levels;
    state.counters["frames"] = static_cast<double>(gameMs.size());
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["worst_frame_ms"] = sorted.back();
    state.counters["worst_frame_index"] =
        static_cast<double>(std::max_element(gameMs.begin(), gameMs.end()) - gameMs.begin());
    state.counters["worst_share_of_33ms"] = sorted.back() / kFrameBudgetMs;
    state.counters["p50_frame_ms"] = at(0.5);
    state.counters["p99_frame_ms"] = at(0.99);
    state.counters["frames_over_33ms"] = static_cast<double>(
        std::count_if(gameMs.begin(), gameMs.end(), [](double ms) { return ms > kFrameBudgetMs; }));
    state.counters["bot_share_of_cpu"] = botMs / (botMs + total);
}
BENCHMARK(BM_PlaythroughWorstFrame)->Arg(10)->Arg(33)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
