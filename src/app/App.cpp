#include "app/App.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>

#include "app/BrowserBridge.h"
#include "app/ScriptedInput.h"
#include "app/StatsOverlay.h"
#include "bot/Autoplay.h"
#include "bot/UiSnapshot.h"
#include "core/PlayableContent.h"
#include "core/PlayerSo.h"
#include "core/UiActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/QuitSignal.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/StateDump.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/UiAdScreen.h"

namespace snap {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// Headless runs without --quit-after stop this long after the script's last input.
constexpr double kHeadlessTail = 1.0;
constexpr double kHeadlessDefaultLength = 10.0;
// A screenshot or the state dump could not be written: the run went on, its output is missing.
constexpr int kExitOutputLost = 3;

struct Session {
    const Options& options;
    Engine& engine;
    ScriptedInput* script = nullptr;
    std::vector<bool> shotTaken;
    bool warnedNoPictures = false;
    bool outputLost = false;
    Autoplay* bot = nullptr;

    // Game time at which a headless run ends. An explicit quit time wins, then the bot's budget,
    // and neither is extended for later screenshots. Otherwise the run lasts one second past the
    // last script input or screenshot: a script ending at 4 s and a picture at 7.5 s give 8.5 s.
    double headlessLength() const {
        if (options.quitAfter) return *options.quitAfter;
        if (bot) return bot->timeBudget();
        double end = script ? script->lastTime() + kHeadlessTail : kHeadlessDefaultLength;
        for (auto& s : options.screenshots) end = std::max(end, s.time + kHeadlessTail);
        return end;
    }

    void takeDueScreenshots() {
        for (size_t i = 0; i < options.screenshots.size(); ++i) {
            if (shotTaken[i] || engine.clock().time() + 1e-9 < options.screenshots[i].time) continue;
            shotTaken[i] = true;
            Renderer* r = engine.service<Renderer>();
            if (r && r->ready()) {
                if (!r->settings().drawEveryFrame) r->drawNow(engine);
                outputLost |= !r->saveScreenshot(options.screenshots[i].file);
            } else {
                outputLost = true;
                if (!warnedNoPictures)
                    log::error("--screenshot: no picture can be drawn here, none written to " +
                               options.screenshots[i].file.string());
                warnedNoPictures = true;
            }
        }
    }
};

// Pictures due after the run ended (a --quit-after or a bot that finished first) are outputs
// lost like any other: one message each.
void reportShotsNotTaken(Session& s) {
    for (size_t i = 0; i < s.options.screenshots.size(); ++i) {
        if (s.shotTaken[i]) continue;
        char when[64];
        std::snprintf(when, sizeof when, ": due at %g s, the run ended at %.2f s",
                      s.options.screenshots[i].time, s.engine.clock().time());
        log::error("--screenshot " + s.options.screenshots[i].file.string() + when);
        s.outputLost = true;
    }
}

// A --level run keeps everything it writes in a folder of its own, removed at exit.
struct ThrowawayDataDir {
    std::filesystem::path path;
    explicit ThrowawayDataDir(const Options& o) {
        if (o.level.empty() || !o.dataDir.empty()) return;
        // The process id keeps runs going on at the same time out of each other's folder. The path
        // stays empty, and nothing is removed, when no level was chosen or a data folder was
        // given.
        path = std::filesystem::temp_directory_path() / ("snapline-level-" + std::to_string(::getpid()));
    }
    ~ThrowawayDataDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

EngineConfig configFrom(const Options& o, const ThrowawayDataDir& scratch) {
    EngineConfig c;
    c.contentDir = o.contentDir;
    // The two folders never compete: the scratch path is set only when o.dataDir is empty.
    c.dataDir = resolveDataDir(scratch.path.empty() ? o.dataDir : scratch.path);
    c.levelOverride = o.level;
    c.seed = o.seed;
    c.headless = o.headless;
    c.screenWidth = o.width;
    c.screenHeight = o.height;
    return c;
}

// Texts that are not valid UTF-8 (a store key another program wrote) are dumped with U+FFFD in
// place of the bad bytes, so the dump is always readable JSON.
bool writeDump(Engine& engine, const std::filesystem::path& file) {
    std::string text = StateDump::build(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        log::error("--dump-state: cannot write " + file.string() + ": a folder is in the file's place");
        return false;
    }
    errno = 0;
    std::ofstream out(file, std::ios::binary);
    if (out) out << text << std::flush;
    if (!out) {
        log::error("--dump-state: cannot write " + file.string() + ": " +
                   (errno ? std::strerror(errno) : "write failed"));
        return false;
    }
    return true;
}

// The player record by field name, and the whole preference store.
void addDumpSections(PrefStore& prefs) {
    // The section keeps a reference to the store, so the dump must be built while the engine that
    // adopted it is alive.
    StateDump::addSection("prefs", [&prefs](Engine&) { return prefs.dump(); });
    StateDump::addSection("player", [](Engine& e) {
        auto record = e.content().loadAsset<PlayerSo>(kPlayerRecordPath);
        return dumpFields(*TypeRegistry::instance().find(typeid(PlayerSo)), record.get());
    });
}

// content/publisher.json, overridden by publisher.json in the data folder. The data folder's
// file is outside the game's control: a bad one is reported and the content's settings kept.
PublisherSettings publisherSettings(Engine& engine) {
    const char* name = "publisher.json";
    Json base = std::filesystem::exists(engine.content().root() / name) ? engine.content().readJson(name)
                                                                        : Json::object();
    std::filesystem::path local = engine.config().dataDir / name;
    if (!std::filesystem::exists(local)) return loadPublisherSettings(base, name, nullptr, "");
    try {
        Json overrides = readJsonFile(local, local.string());
        return loadPublisherSettings(base, name, &overrides, local.string());
    } catch (const DataError& e) {
        log::warning(std::string(e.what()) + "; ignored, the content's publisher settings apply");
        return loadPublisherSettings(base, name, nullptr, "");
    }
}

// The services of a run, in the order their frame hooks run: scripted input, input, UI,
// physics, audio, haptics, the renderer (3D then UI), the preference store.
struct Platform {
    Window* window = nullptr;
    Renderer* renderer = nullptr;
    UiSystem* ui = nullptr;
};

// The window (offscreen when headless) comes before the engine, so that GL objects go while
// their context still exists.
std::unique_ptr<Window> openWindow(const Options& o) {
    // With no pictures to take, a headless run needs no GL context and gets no window. The caller
    // has to accept null here as well as after a failure.
    if (o.headless && o.screenshots.empty()) return nullptr;
    WindowSettings ws;
    ws.headless = o.headless;
    // A windowed run without a given size keeps the WindowSettings defaults.
    if (o.headless || o.sizeGiven) {
        ws.width = o.width;
        ws.height = o.height;
    }
    std::string error;
    std::unique_ptr<Window> w = Window::create(ws, error);
    if (!w) log::error(error + (o.headless ? "; no pictures will be written" : " (try --headless)"));
    return w;
}

Platform addServices(Engine& engine, const Options& options, Session& session, Window* window) {
    Platform p;
    engine.addService<Input>();
    WallClock& wall = engine.addService<WallClock>();
    StateDump::addSection("clock", [&wall](Engine&) { return wall.dump(); });
    p.ui = &engine.addService<UiSystem>();
    engine.exposeService<UiLayer>(*p.ui);
    p.ui->setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    Camera::setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    bool layerTable = std::filesystem::exists(engine.content().root() / "physics.json");
    engine.addService<PhysicsWorld>(layerTable ? PhysicsSettings::load(engine.content()) : PhysicsSettings{});
    AudioSettings audio;
    audio.output = options.headless ? AudioOutput::Loopback : AudioOutput::Device;
    audio.loopbackFollowsClock = options.headless;  // headless: sounds end on game time
    Audio& sound = engine.addService<Audio>(audio);
    HapticsSettings haptics;
    haptics.useDevice = !options.headless;
    Haptics& pulses = engine.addService<Haptics>(haptics);
    pulses.initialise();
    StateDump::addSection("audio", [&sound](Engine&) { return sound.dump(); });
    StateDump::addSection("haptics", [&pulses](Engine&) { return pulses.dump(); });
    if (window) {
        p.window = window;
        RendererSettings rs;
        if (options.headless) {
            rs.width = options.width;
            rs.height = options.height;
            rs.presentToWindow = false;
            rs.drawEveryFrame = false;  // a picture is drawn only when a screenshot is due
        }
        Renderer& r = engine.addService<Renderer>(*window, rs);
        if (r.ready())
            p.renderer = &r;
        else
            log::error("cannot draw: " + r.error());
    }
    if (session.script) {
        session.script->projectToScreen = [&engine](GameObject& o) -> std::optional<Vec2> {
            Camera* cam = Camera::main();
            if (!cam) return std::nullopt;
            Vec3 s = cam->worldToScreenPoint(o.transform().position());
            Vec2 size = Camera::screenSize();
            if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > size.x || s.y > size.y) return std::nullopt;
            (void)engine;
            return Vec2{s.x, s.y};
        };
        session.script->clickElement = [ui = p.ui](GameObject& o) { return ui->click(o); };
    }
    if (session.bot) {
        auto view = std::make_shared<UiSnapshot>(engine, *p.ui);
        session.bot->uiAt = [view](Vec2 pixel) { return view->at(pixel); };
        session.bot->uiCenter = [view](GameObject& o) { return view->centre(o); };
    }
    UiActions::install();
    if (options.stats) StatsOverlay::create(engine);
    return p;
}

// Follows the picture size (a resized window, a rotated phone) for layout and camera rays.
void trackScreenSize(Platform& p) {
    // Without a working renderer there is no picture to measure, so the size from the options
    // stays in force.
    if (!p.renderer || !p.renderer->ready()) return;
    Vec2 size = p.renderer->screenSize();
    p.ui->setScreenSize(size);
    Camera::setScreenSize(size);
}

void runHeadless(Session& s) {
    // Wall-clock waits would only slow tests down: every frame is 1/60 s of game time (or
    // 1/--frame-rate).
    const float frame =
        s.options.frameRate > 0 ? 1.0f / static_cast<float>(s.options.frameRate) : kHeadlessFrame;
    const double length = s.headlessLength();
    const double unscaledLimit = std::max(60.0, length * 20);
    Clock& clock = s.engine.clock();
    while (clock.time() + 1e-9 < length && !(s.bot && s.bot->done()) && !quitSignal()) {
        s.engine.frame(frame);
        s.takeDueScreenshots();
        if (clock.unscaledTime() > unscaledLimit) {
            log::warning("headless run stopped after " + std::to_string(clock.unscaledTime()) +
                         " s of wall time: game time stood still (time scale 0?)");
            break;
        }
    }
}

// Everything one run owns, on the heap: in the browser the page calls each frame and main's
// stack is gone by the first of them. Members go in reverse order: the engine before the
// window, so that GL objects go while their context still exists.
struct GameRun {
    Options options;
    ThrowawayDataDir scratch{options};
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Session> session;
    Platform platform;
    FramePacer pacer;
    // The browser paces frames itself (one a display refresh); the run only measures them.
    bool pacedByHost = false;

    explicit GameRun(const Options& o) : options(o) {}

    // Builds the engine and loads the first scene. Returns the exit status when the run cannot
    // go on (broken content, no window).
    std::optional<int> start();
    // One frame in a window. False once the run is over.
    bool windowFrame();
    // Quits the game and returns the exit status.
    int finish();
};

std::optional<int> GameRun::start() {
    std::vector<ScriptStep> steps;
    if (!options.script.empty()) steps = loadScript(options.script);
    EngineConfig config = configFrom(options, scratch);
    // The store first: a second game on the same data folder is refused before any window.
    std::unique_ptr<PrefStore> store = PrefStore::open(prefStorePath(config.dataDir));
    window = openWindow(options);
    engine = std::make_unique<Engine>(config);
    session.reset(
        new Session{options, *engine, nullptr, std::vector<bool>(options.screenshots.size(), false)});
    if (!options.script.empty()) session->script = &engine->addService<ScriptedInput>(std::move(steps));
    if (options.autoplay > 0) session->bot = &engine->addService<Autoplay>(options.autoplay);
    platform = addServices(*engine, options, *session, window.get());
    PrefStore& prefs = engine->adoptService(std::move(store));
    addDumpSections(prefs);
    BrennoxSDK::LaunchOptions publisher;
    publisher.settings = publisherSettings(*engine);
    publisher.dataDir = engine->config().dataDir;
    publisher.headless = options.headless;
    // The bot cannot answer the drawn consent and advertisement windows: while it plays in a
    // window they answer by themselves, as in a headless run.
    if (!options.headless && platform.window && options.autoplay == 0)
        publisher.screen = std::make_unique<UiAdScreen>(*engine, publisher.settings.BannerHeight);
    BrennoxSDK::launch(*engine, std::move(publisher));
    if (engine->sceneCount() == 0) {
        log::error(options.contentDir.string() + "/scenes.json: expected a list of scenes, found none");
        return 2;
    }
    if (!options.level.empty()) {
        // A chosen course plays as a normal level: no tutorial flow around it.
        engine->content().loadAsset<PlayerSo>(kPlayerRecordPath)->_TutorialLevel = 3;
    }
    engine->loadSceneNow(0);
    checkPlayableContent(*engine);
    if (!options.headless && !platform.window) return 1;
    trackScreenSize(platform);
    pacer = FramePacer();  // the first frame is timed from here, not from before the loading
    return std::nullopt;
}

bool GameRun::windowFrame() {
    if (quitSignal()) return false;
    Clock& clock = engine->clock();
    // The screen's own rate, smoothed to whole refreshes where swaps wait for it; the game's
    // target only where the platform names no rate.
    int rate = options.frameRate > 0 ? options.frameRate : platform.window->refreshRate();
    bool vsynced = platform.window->vsynced() && options.frameRate == 0 && rate > 0;
    float dt = pacedByHost ? pacer.waitForNextFrame(0, false, 0)
                           : pacer.waitForNextFrame(rate > 0 ? rate : clock.targetFrameRate(), vsynced, rate);
    if (!platform.window->pollEvents(*engine)) return false;
    trackScreenSize(platform);
    engine->frame(dt);
    session->takeDueScreenshots();
    if (options.quitAfter && clock.time() + 1e-9 >= *options.quitAfter) return false;
    return !(session->bot && session->bot->done());
}

int GameRun::finish() {
    // A window that was closed has told the game already.
    if (!platform.window || !platform.window->quitRequested()) engine->applicationQuit();
    if (!options.dumpState.empty() && !writeDump(*engine, options.dumpState)) session->outputLost = true;
    if (int signal = quitSignal()) return 128 + signal;
    reportShotsNotTaken(*session);
    if (session->outputLost) return kExitOutputLost;
    return session->bot ? session->bot->exitStatus() : 0;
}

int dataErrorStatus(const DataError& e) {
    std::fprintf(stderr, "snapline: %s\n", e.what());
    return 2;
}

#ifdef __EMSCRIPTEN__
// The run the browser's loop drives, for snapline_pump below.
GameRun* gBrowserRun = nullptr;

// The page learns how the run ended (the bot's verdict among others) through Module.onGameEnd.
void endInBrowser(GameRun* run, int status) {
    emscripten_cancel_main_loop();
    detachBrowserBridge();
    gBrowserRun = nullptr;
    delete run;
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        status);
}

void browserFrame(void* arg) {
    auto* run = static_cast<GameRun*>(arg);
    try {
        bool goesOn = run->windowFrame();
        EM_ASM({
            if (Module.frameDrawn) Module.frameDrawn();
        });
        if (!goesOn) endInBrowser(run, run->finish());
    } catch (const DataError& e) {
        endInBrowser(run, dataErrorStatus(e));
    }
}
#endif

}  // namespace

int runGame(const Options& options) {
    log::setVerbose(options.verbose || !options.headless);
    installQuitSignals();
    auto run = std::make_unique<GameRun>(options);
    try {
        if (auto status = run->start()) return *status;
        if (options.headless) {
            runHeadless(*run->session);
        } else {
#ifdef __EMSCRIPTEN__
            // The browser calls each frame from its own loop; this call never returns.
            run->pacedByHost = true;
            attachBrowserBridge(*run->engine, *run->platform.ui);
            gBrowserRun = run.get();
            emscripten_set_main_loop_arg(browserFrame, run.release(), 0, true);
#endif
            while (run->windowFrame()) {
            }
        }
        return run->finish();
    } catch (const DataError& e) {
        return dataErrorStatus(e);
    }
}

}  // namespace snap

#ifdef __EMSCRIPTEN__
// A hidden page gets no more animation frames, so the page runs one itself when it goes out of
// sight: the game sees the tab hidden, pauses and saves while it still can.
extern "C" EMSCRIPTEN_KEEPALIVE void snapline_pump() {
    if (snap::gBrowserRun) snap::browserFrame(snap::gBrowserRun);
}
#endif
