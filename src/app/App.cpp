#include "app/App.h"

#include <fstream>

#include "app/ScriptedInput.h"
#include "core/PlayerSo.h"
#include "platform/Content.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/StateDump.h"
#include "publisher/BrennoxSDK.h"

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
    c.dataDir = resolveDataDir(o.dataDir);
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

// The player record by field name, and the whole preference store.
void addDumpSections(PrefStore& prefs) {
    StateDump::addSection("prefs", [&prefs](Engine&) { return prefs.dump(); });
    StateDump::addSection("player", [](Engine& e) {
        auto record = e.content().loadAsset<PlayerSo>(kPlayerRecordPath);
        return dumpFields(*TypeRegistry::instance().find(typeid(PlayerSo)), record.get());
    });
}

// content/publisher.json, overridden by publisher.json in the data folder.
PublisherSettings publisherSettings(Engine& engine) {
    const char* name = "publisher.json";
    Json base = std::filesystem::exists(engine.content().root() / name) ? engine.content().readJson(name) : Json::object();
    std::filesystem::path local = engine.config().dataDir / name;
    if (!std::filesystem::exists(local)) return loadPublisherSettings(base, name, nullptr, "");
    std::ifstream in(local);
    Json overrides;
    try {
        overrides = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw DataError(local.string(), "", std::string("expected valid JSON (") + e.what() + ")");
    }
    return loadPublisherSettings(base, name, &overrides, local.string());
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
        PrefStore& prefs = engine.adoptService(PrefStore::open(prefStorePath(engine.config().dataDir)));
        addDumpSections(prefs);
        BrennoxSDK::LaunchOptions publisher;
        publisher.settings = publisherSettings(engine);
        publisher.dataDir = engine.config().dataDir;
        publisher.headless = options.headless;
        BrennoxSDK::launch(engine, std::move(publisher));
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
