#include "app/App.h"

#include <fstream>

#include "app/ScriptedInput.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/StateDump.h"

namespace snap {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Headless runs without --quit-after stop this long after the script's last input.
constexpr double kHeadlessTail = 1.0;
constexpr double kHeadlessDefaultLength = 10.0;

struct Session {
    const Options& options;
    Engine& engine;
    ScriptedInput* script = nullptr;
    std::vector<bool> shotTaken;
    bool warnedNoPictures = false;

    double headlessLength() const {
        if (options.quitAfter) return *options.quitAfter;
        double end = script ? script->lastTime() + kHeadlessTail : kHeadlessDefaultLength;
        for (auto& s : options.screenshots) end = std::max(end, s.time + kHeadlessTail);
        return end;
    }

    void takeDueScreenshots() {
        for (size_t i = 0; i < options.screenshots.size(); ++i) {
            if (shotTaken[i] || engine.clock().time() + 1e-9 < options.screenshots[i].time) continue;
            shotTaken[i] = true;
            if (!warnedNoPictures) {
                log::warning("--screenshot: nothing to draw yet, no picture written to " +
                             options.screenshots[i].file.string());
                warnedNoPictures = true;
            }
        }
    }
};

EngineConfig configFrom(const Options& o) {
    EngineConfig c;
    c.contentDir = o.contentDir;
    c.dataDir = o.dataDir;
    c.seed = o.seed;
    c.headless = o.headless;
    c.screenWidth = o.width;
    c.screenHeight = o.height;
    return c;
}

void writeDump(Engine& engine, const std::filesystem::path& file) {
    std::ofstream out(file);
    out << StateDump::build(engine).dump(2) << "\n";
    if (!out) log::error("--dump-state: cannot write " + file.string());
}

void runHeadless(Session& s) {
    // Wall-clock waits would only slow tests down: every frame is 1/60 s of game time.
    const double length = s.headlessLength();
    const double unscaledLimit = std::max(60.0, length * 20);
    Clock& clock = s.engine.clock();
    while (clock.time() + 1e-9 < length) {
        s.engine.frame(kHeadlessFrame);
        s.takeDueScreenshots();
        if (clock.unscaledTime() > unscaledLimit) {
            log::warning("headless run stopped after " + std::to_string(clock.unscaledTime()) +
                         " s of wall time: game time stood still (time scale 0?)");
            break;
        }
    }
}

}  // namespace

int runGame(const Options& options) {
    log::setVerbose(options.verbose || !options.headless);
    try {
        std::vector<ScriptStep> steps;
        if (!options.script.empty()) steps = loadScript(options.script);
        Engine engine(configFrom(options));
        Session session{options, engine, nullptr, std::vector<bool>(options.screenshots.size(), false)};
        if (!options.script.empty()) session.script = &engine.addService<ScriptedInput>(std::move(steps));
        engine.addService<Input>();
        if (engine.sceneCount() == 0) {
            log::error(options.contentDir.string() + "/scenes.json: expected a list of scenes, found none");
            return 2;
        }
        engine.loadSceneNow(0);
        if (!options.headless) log::info("no window yet: running headless");
        runHeadless(session);
        engine.applicationQuit();
        if (!options.dumpState.empty()) writeDump(engine, options.dumpState);
        return 0;
    } catch (const DataError& e) {
        std::fprintf(stderr, "snapline: %s\n", e.what());
        return 2;
    }
}

}  // namespace snap
