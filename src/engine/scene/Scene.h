// A scene owns its GameObjects and runs their components' lifecycle. The engine holds the
// active scene and one persistent scene for objects that survive scene loads.
// Adds during iteration are safe (new components start next frame); destroys are queued and
// carried out at the end of the frame by flushDestroyed().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace snap {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Queues the object (with its children) or the component for removal at the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Destroys the object once this much game time has passed.
    void destroyAfter(GameObject* object, float seconds);
    // Moves a root object (with its children) into another scene; used for objects that
    // survive scene loads.
    void moveRootTo(GameObject& object, Scene& target);

    std::vector<GameObject*> roots() const;
    // By name, or by a '/'-separated path from a root ("Canvas/Coins/Text"); active objects only.
    GameObject* find(std::string_view nameOrPath) const;
    // Includes inactive objects.
    GameObject* findIncludingInactive(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (o && (includeInactive || o->activeInHierarchy()))
                if (T* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && (includeInactive || o->activeInHierarchy()))
                for (T* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    size_t objectCount() const { return liveObjects_; }
    // Components that ever joined this scene (attached here or moved in with their object): a
    // list of components gathered earlier is complete while this has not changed.
    uint64_t componentsJoined() const { return componentsJoined_; }
    // Every live object, in creation order (null-free).
    std::vector<GameObject*> allObjects() const;

    // Lifecycle passes, called by the engine's frame.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    template <class F>
    void forEachComponent(F&& f) {
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]; c && !c->destroying_) f(*c);
    }
    // Carries out queued destroys; returns how many objects went.
    size_t flushDestroyed();
    // Destroys everything now (scene unload), calling OnDisable and OnDestroy.
    void clear();

    // While a tree is being built from designer data, activation waits until it is complete.
    bool suspended() const { return suspended_ > 0; }
    void suspendActivation() { ++suspended_; }
    void resumeActivation() { --suspended_; }
    // Awake/OnEnable for a freshly built subtree, parent first (the loader calls it).
    void activateTree(GameObject& root);

    // Called by GameObject and Component; not for game code.
    void registerComponent(Component& c);
    void activateComponent(Component& c);    // Awake if needed, OnEnable, queue Start
    void deactivateComponent(Component& c);  // OnDisable, stop its sequences

  private:
    friend class GameObject;
    void adoptObject(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> releaseObject(GameObject& o);
    void destroyNow(GameObject& o);
    void destroyComponentNow(Component& c);
    template <class Pass>
    void runPass(Pass&& pass);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // may hold nulls until compacted
    size_t liveObjects_ = 0;
    std::vector<Component*> components_;  // update order; nulls until compacted
    uint64_t componentsJoined_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    std::vector<std::pair<Ref<GameObject>, double>> timedDestroys_;
    int iterating_ = 0;
    int suspended_ = 0;
    void compact();
    void collectSubtree(GameObject& o, std::vector<GameObject*>& out);
};

}  // namespace snap
