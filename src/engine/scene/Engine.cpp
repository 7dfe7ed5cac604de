/*
 * Drives the running game: it owns the clock, tweens, services and two scenes, and steps them in a
 * fixed order once per frame. The persistent scene goes before the active one in each phase of a
 * frame. Scene requests only fill pending_; frame() acts on it near its end, once deferred
 * destroys are flushed, so game code is not running in a scene while it is swapped. Queued,
 * immediate and reset loads all meet in swapScene, which tells the services, empties the old scene
 * and instantiates the new one.
 */
#include "engine/scene/Engine.h"

#include <cassert>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Content.h"

namespace snap {
namespace {
Engine* gCurrent = nullptr;

uint64_t seedFrom(uint64_t seed) {
    // A nonzero seed passes through unchanged, so a run can be repeated; zero takes the steady
    // clock's tick count.
    if (seed != 0) return seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

// Members initialise in declaration order, so config_ must stay declared before random_, which
// reads its seed, and clock_ before routines_.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(seedFrom(config_.seed)), routines_(clock_) {
    assert(!gCurrent && "only one Engine may exist at a time");
    gCurrent = this;
    content_ = std::make_unique<Content>(config_.contentDir);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    scene_ = std::make_unique<Scene>(*this, "Empty", -1);
    // Without scenes.json the list stays empty and sceneCount() is 0. Otherwise a path's position
    // in the list is its build index.
    if (!config_.contentDir.empty() && std::filesystem::exists(config_.contentDir / "scenes.json")) {
        Json list = content_->readJson("scenes.json");
        LoadContext ctx{"scenes.json", "/scenes", content_.get(), {}, {}};
        if (!list.contains("scenes") || !list["scenes"].is_array())
            ctx.fail("expected a list of scene files under \"scenes\"");
        for (auto& s : list["scenes"]) {
            if (!s.is_string()) ctx.fail("expected scene file paths as texts");
            buildScenes_.push_back(s.get<std::string>());
        }
    }
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still use services), then the services.
    scene_->clear();
    persistent_->clear();
    tweens_.killAll();
    scene_.reset();
    persistent_.reset();
    services_.clear();
    serviceByType_.clear();
    // Cleared last, so destructors run above can still call current().
    gCurrent = nullptr;
}

Engine& Engine::current() {
    assert(gCurrent && "no Engine exists: create one before using game objects");
    return *gCurrent;
}

bool Engine::exists() {
    return gCurrent != nullptr;
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    // Called on a child, this climbs to the root and moves the whole tree: for
    // "Level/Stop1/Enemy", "Level" moves.
    GameObject* root = &object.transform().root().gameObject();
    root->scene().moveRootTo(*root, *persistent_);
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    if (GameObject* o = scene_->find(nameOrPath)) return o;
    return persistent_->find(nameOrPath);
}

void Engine::frame(float realDelta) {
    // Pausing only feeds the clock a zero delta; the rest of the frame still runs, including
    // present and scene loads.
    clock_.beginFrame(paused_ ? 0.0f : realDelta);
    for (auto& s : services_) s->beginFrame(*this);
    persistent_->runStarts();
    scene_->runStarts();
    while (clock_.nextFixedStep()) {
        persistent_->runFixedUpdate();
        scene_->runFixedUpdate();
        for (auto& s : services_) s->fixedStep(*this, Clock::kFixedDeltaTime);
    }
    clock_.endFixedSteps();
    persistent_->runStarts();
    scene_->runStarts();
    persistent_->runUpdate();
    scene_->runUpdate();
    routines_.update();
    tweens_.update(clock_.deltaTime(), clock_.unscaledDeltaTime());
    persistent_->runLateUpdate();
    scene_->runLateUpdate();
    for (auto& s : services_) s->present(*this);
    persistent_->flushDestroyed();
    scene_->flushDestroyed();
    if (pending_) runSceneLoad();
    for (auto& s : services_) s->endFrame(*this);
}

void Engine::setPaused(bool paused) {
    paused_ = paused;
}

void Engine::applicationPause(bool paused) {
    forEachComponent([&](Component& c) { c.OnApplicationPause(paused); });
    for (auto& s : services_) s->applicationPause(*this, paused);
}

void Engine::applicationFocus(bool focused) {
    forEachComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::applicationQuit() {
    forEachComponent([&](Component& c) { c.OnApplicationQuit(); });
    for (auto& s : services_) s->applicationQuit(*this);
}

void Engine::loadScene(int buildIndex) {
    // A newer request replaces one still pending. The index is checked later, in runSceneLoad.
    pending_ = std::make_unique<PendingLoad>();
    pending_->buildIndex = buildIndex;
}

std::shared_ptr<const AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    pending_ = std::make_unique<PendingLoad>();
    pending_->buildIndex = buildIndex;
    pending_->async = std::make_shared<AsyncLoad>();
    return pending_->async;
}

void Engine::loadSceneNow(int buildIndex) {
    // Loaded before the swap, so broken data throws while the old scene is still whole.
    auto tpl = content_->loadTemplate(scenePath(buildIndex));
    swapScene(makeScene(buildIndex), tpl.get());
}

Scene& Engine::resetScene(std::string name) {
    swapScene(std::make_unique<Scene>(*this, std::move(name), -1), nullptr);
    return *scene_;
}

std::unique_ptr<Scene> Engine::makeScene(int buildIndex) {
    // The scene is named after its file: "scenes/Game.json" gives "Game".
    std::string name = std::filesystem::path(scenePath(buildIndex)).stem().string();
    return std::make_unique<Scene>(*this, name, buildIndex);
}

void Engine::swapScene(std::unique_ptr<Scene> next, const Template* tpl) {
    for (auto& s : services_) s->sceneUnloading(*this, *scene_);
    scene_->clear();
    for (auto& s : services_) s->sceneUnloaded(*this);
    // Assigned before instantiating, so an Awake that asks for scene() gets the new one. A null
    // template leaves it empty.
    scene_ = std::move(next);
    if (tpl) instantiate(*tpl, *scene_);
}

// Asynchronous loads take several frames: read and compile the file (0.3, 0.6), hold at 0.9
// for one frame, then swap scenes at the end of the next frame and report done (1.0).
void Engine::stepAsyncLoad() {
    PendingLoad& p = *pending_;
    AsyncLoad& a = *p.async;
    // Successive calls see steps 0, 1, 2 and 3, so a load requested during frame 10's Update swaps
    // at the end of frame 13.
    switch (p.step++) {
        case 0:
            a.progress = 0.3f;
            return;
        case 1:
            p.tpl = content_->loadTemplate(scenePath(p.buildIndex));
            a.progress = 0.6f;
            return;
        case 2:
            a.progress = 0.9f;
            return;
        default:
            break;
    }
    auto keep = pending_->async;
    auto tpl = p.tpl;
    swapScene(makeScene(p.buildIndex), tpl.get());
    keep->progress = 1.0f;
    keep->isDone = true;
    pending_.reset();
}

void Engine::runSceneLoad() {
    // With two scenes, -1 and 2 are both refused: logged, not thrown, and the current scene stays.
    if (pending_->buildIndex < 0 || pending_->buildIndex >= sceneCount()) {
        log::error("scene " + std::to_string(pending_->buildIndex) + " is not in content/scenes.json");
        if (pending_->async) pending_->async->failed = true;
        pending_.reset();
        return;
    }
    try {
        if (pending_->async) {
            // Returns without clearing pending_, which must last until the final step drops it.
            stepAsyncLoad();
            return;
        }
        auto tpl = content_->loadTemplate(scenePath(pending_->buildIndex));
        swapScene(makeScene(pending_->buildIndex), tpl.get());
        pending_.reset();
    } catch (const DataError&) {
        // A broken scene file leaves the current scene running; the caller reports the error.
        if (pending_ && pending_->async) pending_->async->failed = true;
        // Dropped before rethrowing, so the next frame does not retry the same broken file.
        pending_.reset();
        throw;
    }
}

}  // namespace snap
