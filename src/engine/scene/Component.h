// The one base class of behaviour. The engine calls, in this order and only while the component
// is enabled and its object active in the hierarchy (Awake excepted):
//   Awake       once, when the object first becomes active (at creation for active objects;
//               instantiated trees: parent first, every field already set, every object there)
//   OnEnable    after Awake, and each time it is enabled or its object activated again
//   Start       once, before its first FixedUpdate or Update (the frame after creation if it
//               was created during Update)
//   FixedUpdate each 0.02 s physics step, before the step
//   Update      once a frame; then timed sequences, then tweens
//   LateUpdate  once a frame, after tweens
//   OnCollisionEnter / OnTriggerEnter   after the physics step in which a contact began
//   OnDisable   when disabled, deactivated or destroyed
//   OnDestroy   at the end of the frame in which it (or its object) was destroyed
// Destroying is deferred; a destroyed component's Refs read null once the frame has ended.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/Handle.h"
#include "engine/scene/Routine.h"

namespace snap {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
struct Collision;

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    // Registered type name, as designer data names it ("FinishSC").
    const std::string& typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return destroying_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // Timed sequences owned by this component (Routine.h); they end with it.
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application lifecycle, delivered to every live component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    size_t sceneIndex_ = SIZE_MAX;  // slot in the scene's update list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool startQueued_ = false;
    bool destroying_ = false;
};

// What `compute` answers for the component, worked out once per concrete class and remembered:
// for questions whose answer depends on the class alone, asked of many components each frame.
template <class F>
auto perClass(const Component& c, F&& compute) {
    using Answer = decltype(compute(c));
    static thread_local std::unordered_map<const std::type_info*, Answer> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, compute(c)).first;
    return it->second;
}

// The component as a T, or null. A failed dynamic_cast walks the class's whole base graph
// comparing type names, and the searches of a frame (getComponent and friends) ask it for almost
// every component of the objects they pass: its answer is remembered per class.
template <class T>
T* componentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if (!c || !perClass(*c, [](const Component& x) { return dynamic_cast<const Plain*>(&x) != nullptr; }))
        return nullptr;
    if constexpr (std::is_base_of_v<Component, Plain>)
        return static_cast<Plain*>(c);
    else
        return dynamic_cast<Plain*>(c);
}
template <class T>
const T* componentAs(const Component* c) {
    return componentAs<const T>(const_cast<Component*>(c));
}

}  // namespace snap
