// An engine service (physics, rendering, input, audio, ...) hooks into the frame here.
// Services run in the order they were added. Game code reaches them through Engine::service<T>().
#pragma once

namespace snap {

class Engine;
class Scene;

class Service {
  public:
    virtual ~Service() = default;
    // Start of the frame: poll devices, dispatch pointer presses and keys.
    virtual void beginFrame(Engine&) {}
    // One fixed step, after every component's FixedUpdate.
    virtual void fixedStep(Engine&, float /*dt*/) {}
    // After LateUpdate: draw the frame (3D pass, then UI).
    virtual void present(Engine&) {}
    // After deferred destroys and any scene change.
    virtual void endFrame(Engine&) {}
    // Before a scene's objects are torn down.
    virtual void sceneUnloading(Engine&, Scene&) {}
    // Once they are gone, before the next scene's objects are made.
    virtual void sceneUnloaded(Engine&) {}
    virtual void applicationPause(Engine&, bool /*paused*/) {}
    virtual void applicationQuit(Engine&) {}
};

}  // namespace snap
