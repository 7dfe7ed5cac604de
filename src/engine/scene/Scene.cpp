/*
 * Owns a set of game objects and drives the callbacks of their components, from Awake through the
 * update passes to OnDestroy. Objects and components sit in two slot vectors, and each remembers
 * its own index, so removal just empties a slot and compact() closes the gaps when no pass is
 * running. Activation calls Awake and OnEnable directly but queues Start for runStarts(), and the
 * update passes visit only components that have started. Calls to destroy() are queued as well,
 * and flushDestroyed() carries them out.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

namespace snap {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    clear();
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    adoptObject(std::move(o));
    if (parent) raw->transform().setParent(parent, false);
    return raw;
}

// Appends at the end, so the vector keeps the order of adoption; lookups that return the first
// match depend on that order.
void Scene::adoptObject(std::unique_ptr<GameObject> o) {
    o->scene_ = this;
    o->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(o));
    ++liveObjects_;
}

// Moving the pointer out leaves a null slot, which is why loops over objects_ test each entry. The
// caller becomes the owner, and dropping the result deletes the object.
std::unique_ptr<GameObject> Scene::releaseObject(GameObject& o) {
    std::unique_ptr<GameObject> owned = std::move(objects_[o.sceneIndex_]);
    o.sceneIndex_ = SIZE_MAX;
    --liveObjects_;
    return owned;
}

void Scene::registerComponent(Component& c) {
    c.sceneIndex_ = components_.size();
    components_.push_back(&c);
    ++componentsJoined_;
}

// May be called repeatedly: the flags let Awake run once and OnEnable once per enabling. Each flag
// is set before its callback, so a nested call does not repeat it. Awake does not require the
// component to be enabled, and the active state is tested again after each callback because the
// callback may have changed it.
void Scene::activateComponent(Component& c) {
    if (suspended() || c.destroying_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (!c.enabledCalled_ && c.isActiveAndEnabled()) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    if (!c.started_ && !c.startQueued_ && c.isActiveAndEnabled()) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

// OnDisable is paired with an earlier OnEnable. Sequences are stopped afterwards in either case,
// so one started inside OnDisable is stopped too.
void Scene::deactivateComponent(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    engine_.routines().stopAll(c);
}

void Scene::activateTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // Walks by index and rereads the size, since Awake may add components and make the vector
    // reallocate.
    for (size_t i = 0; i < root.components_.size(); ++i) activateComponent(*root.components_[i]);
    // Children may be added by Awake; iterate over a copy.
    std::vector<Transform*> children = root.transform().children();
    for (Transform* child : children) activateTree(child->gameObject());
}

void Scene::runStarts() {
    // Start may create components that want their Start this same pass.
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        // Swapping the queue out lets Start add entries while this batch runs; they form the next
        // round. After 16 rounds the rest stay queued for the next call, so components that keep
        // creating others cannot hang the frame.
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (Ref<Component>& r : batch) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the active test, so a component that was disabled in the meantime can
            // be queued again when it is next activated.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

template <class Pass>
void Scene::runPass(Pass&& pass) {
    // Keeps compact() from shifting slots under the loop. It is a counter, so a nested pass does
    // not lift the protection early.
    ++iterating_;
    size_t n = components_.size();  // components added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->destroying_ && c->owner_->activeInHierarchy()) pass(*c);
    }
    --iterating_;
}

void Scene::runFixedUpdate() {
    runPass([](Component& c) { c.FixedUpdate(); });
}
void Scene::runUpdate() {
    runPass([](Component& c) { c.Update(); });
}
void Scene::runLateUpdate() {
    runPass([](Component& c) { c.LateUpdate(); });
}

// The flag keeps a second call from queuing the same object twice. The object remains in memory
// until flushDestroyed() runs.
void Scene::destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    object->destroying_ = true;
    destroyQueue_.push_back(object);
}

void Scene::destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    destroyComponentQueue_.push_back(component);
}

// Stores an absolute game time: 2 seconds requested at 3.0 falls due in the first flush at 5.0 or
// later.
void Scene::destroyAfter(GameObject* object, float seconds) {
    if (object) timedDestroys_.emplace_back(object, engine_.clock().time() + seconds);
}

// Lists parents before their children; destroyNow() walks the list backwards to delete the deepest
// objects first.
void Scene::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) collectSubtree(c->gameObject(), out);
}

// Works in stages across the whole subtree: every component is deactivated before the first
// OnDestroy, and nothing is deleted until the OnDestroy calls are over, so those callbacks can
// still reach other objects in the subtree. OnDestroy is skipped for a component that never had
// Awake.
void Scene::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        for (auto& c : o->components_) deactivateComponent(*c);
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    // OnDestroy may have re-parented children away; only what is still below root goes.
    subtree.clear();
    collectSubtree(root, subtree);
    // Unlinked from the surviving parent first, or its child list would keep a dangling pointer.
    if (Transform* p = root.transform().parent()) std::erase(p->children_, &root.transform());
    root.transform().parent_ = nullptr;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        // The raw pointers in components_ must be emptied while the components still exist, as the
        // index is read from them.
        for (auto& c : o->components_) components_[c->sceneIndex_] = nullptr;
        o->transform().children_.clear();
        releaseObject(*o);  // deleted here
    }
}

void Scene::destroyComponentNow(Component& c) {
    deactivateComponent(c);
    if (c.awoken_) c.OnDestroy();
    // Done before the list erase below, after which c may no longer exist.
    components_[c.sceneIndex_] = nullptr;
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

size_t Scene::flushDestroyed() {
    size_t removed = 0;
    if (!timedDestroys_.empty()) {
        double now = engine_.clock().time();
        // Due entries only join the ordinary queue here, so they are destroyed in this same flush.
        // Entries whose object is already gone are dropped.
        std::erase_if(timedDestroys_, [&](auto& entry) {
            if (!entry.first) return true;
            if (entry.second > now + 1e-9) return false;
            destroy(entry.first.get());
            return true;
        });
    }
    // OnDestroy may queue further destruction, which the next round picks up; whatever remains
    // after 16 rounds waits for the next flush.
    for (int guard = 0; guard < 16 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(*c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyQueue_);
        // An object deleted along with its parent earlier in the batch reads as null here and is
        // skipped.
        for (auto& r : objs)
            if (GameObject* o = r.get()) {
                // Adds the net drop in live objects: going from 10 to 7 adds 10, then subtracts 7,
                // giving 3.
                removed += liveObjects_;
                destroyNow(*o);
                removed -= liveObjects_;
            }
    }
    compact();
    return removed;
}

// Components are packed on every call outside a pass, objects only when more than half their slots
// are empty: of 100 slots, 49 live objects trigger it and 50 do not. Order is kept, and the stored
// indices must be rewritten to match.
void Scene::compact() {
    if (iterating_) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
    if (liveObjects_ * 2 < objects_.size()) {
        std::erase(objects_, nullptr);
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
    }
}

void Scene::clear() {
    // roots() returns a separate list, so destroyNow() can empty slots while this loop runs.
    for (GameObject* r : roots()) destroyNow(*r);
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    pendingStart_.clear();
    compact();
}

// No lifecycle callback is called here: components keep their flags and only change slot vectors.
// A child object is detached from its parent first and becomes a root.
void Scene::moveRootTo(GameObject& object, Scene& target) {
    if (&target == this) return;
    if (object.transform().parent()) object.transform().setParent(nullptr, true);
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            components_[c->sceneIndex_] = nullptr;
            target.registerComponent(*c);
            // The entry left in this scene's queue is not removed; runStarts() checks started_, so
            // Start runs once whichever queue is reached first.
            if (c->startQueued_) target.pendingStart_.push_back(c.get());
        }
        target.adoptObject(releaseObject(*o));
    }
    compact();
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveObjects_);
    for (auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

namespace {
// A plain name matches at any depth, while a path starts from a root: "Crate/Lid" looks for "Lid"
// from each root named "Crate". If one such root yields no match, the search goes on to the next
// root of that name.
GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view nameOrPath,
                   bool includeInactive) {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects)
            if (o && !o->isDestroying() && o->name() == nameOrPath &&
                (includeInactive || o->activeInHierarchy()))
                return o.get();
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects)
        if (o && !o->transform().parent() && o->name() == rootName)
            if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1)))
                if (includeInactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
    return nullptr;
}
}  // namespace

GameObject* Scene::find(std::string_view nameOrPath) const {
    return findIn(objects_, nameOrPath, false);
}
GameObject* Scene::findIncludingInactive(std::string_view nameOrPath) const {
    return findIn(objects_, nameOrPath, true);
}

// With several matches, the one adopted into the scene earliest is returned.
GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && !o->isDestroying() && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->isDestroying() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

}  // namespace snap
