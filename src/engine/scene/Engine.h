// The engine: clock, random source, timed sequences, tweens, the active and persistent scenes,
// build-indexed scene loading, designer data and the services. One frame (frame()):
//   1. services' beginFrame (input)           2. Start of new components
//   3. fixed steps: FixedUpdate, then services' fixedStep (physics, contact events)
//   4. Start of components made in step 3, Update, timed sequences, tweens
//   5. LateUpdate, services' present (3D pass, UI pass)
//   6. deferred destroys, then a requested scene load, then services' endFrame
// Everything runs on the calling (main) thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Service.h"
#include "engine/scene/Tween.h"

namespace snap {

class Content;
class Template;

struct EngineConfig {
    std::filesystem::path contentDir;  // designer data
    std::filesystem::path dataDir;     // per-user writable folder (preference store, logs)
    uint64_t seed = 0;                 // 0: seeded from the wall clock
    bool headless = false;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // A course to play instead of the player's own ("Sandbox": content/levels/Sandbox.json).
    std::string levelOverride;
};

// Progress of an asynchronous scene load; progress runs from 0 to 1 over several frames and
// the new scene replaces the old one at the end of the frame in which isDone turns true.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; there is one at a time.
    static Engine& current();
    static bool exists();

    const EngineConfig& config() const { return config_; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    Content& content() { return *content_; }

    Scene& scene() { return *scene_; }
    Scene& persistentScene() { return *persistent_; }
    // Keeps a root object (and its children) alive across scene loads.
    void dontDestroyOnLoad(GameObject& object);
    // Looks in the active scene, then the persistent one.
    GameObject* find(std::string_view nameOrPath) const;

    // Build-indexed scenes (content/scenes.json): 0 the loader, 1 the game.
    int sceneCount() const { return static_cast<int>(buildScenes_.size()); }
    const std::string& scenePath(int buildIndex) const {
        return buildScenes_.at(static_cast<size_t>(buildIndex));
    }
    // Replaces the active scene at the end of this frame.
    void loadScene(int buildIndex);
    std::shared_ptr<const AsyncLoad> loadSceneAsync(int buildIndex);
    // Loads right now (start-up and tests); throws DataError on broken data.
    void loadSceneNow(int buildIndex);
    // Replaces the active scene by an empty one (tests build their world in code).
    Scene& resetScene(std::string name = "Test");

    template <class S, class... Args>
    S& addService(Args&&... args) {
        return adoptService(std::make_unique<S>(std::forward<Args>(args)...));
    }
    template <class S>
    S& adoptService(std::unique_ptr<S> s) {
        S& ref = *s;
        serviceByType_[std::type_index(typeid(S))] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* service() const {
        auto it = serviceByType_.find(std::type_index(typeid(S)));
        return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    // Registers an existing service under another type (an interface it implements).
    template <class Interface, class S>
    void exposeService(S& s) {
        serviceByType_[std::type_index(typeid(Interface))] = static_cast<Interface*>(&s);
    }

    // Runs one frame that lasted realDelta seconds of wall time.
    void frame(float realDelta);
    // Game time stands still while paused (the window lost focus or went to the background).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Application lifecycle, delivered to every component and service.
    void applicationPause(bool paused);
    void applicationFocus(bool focused);
    void applicationQuit();

    // Every component of both scenes (for application events and state dumps).
    template <class F>
    void forEachComponent(F&& f) {
        scene_->forEachComponent(f);
        persistent_->forEachComponent(f);
    }

  private:
    void runSceneLoad();
    void stepAsyncLoad();
    std::unique_ptr<Scene> makeScene(int buildIndex);
    void swapScene(std::unique_ptr<Scene> next, const Template* tpl);

    EngineConfig config_;
    Clock clock_;
    Random random_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::string> buildScenes_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceByType_;

    struct PendingLoad {
        int buildIndex = -1;
        int step = 0;
        std::shared_ptr<AsyncLoad> async;  // null for a synchronous load
        std::shared_ptr<const Template> tpl;
    };
    std::unique_ptr<PendingLoad> pending_;
    bool paused_ = false;
};

}  // namespace snap
