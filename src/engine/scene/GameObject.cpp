/*
 * Keeps each object's cached active-in-hierarchy flag in step with its own flag and its parent's,
 * and has the scene activate or deactivate components when that flag flips. A change enters
 * through setActive, and refreshActiveInHierarchy carries it down the transform tree. Components
 * are owned here, but attach registers each with the scene before it may be activated.
 */
#include "engine/scene/GameObject.h"

#include <cassert>

#include "engine/scene/Scene.h"

namespace snap {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "layers are 0-31");
    layer_ = layer < 0 ? 0 : layer > 31 ? 31 : layer;
    transform_.hasChanged = true;  // the physics service re-reads filters of changed objects
    layerChanged = true;
}

Component* GameObject::attach(std::unique_ptr<Component> component, std::string typeName, bool awake) {
    Component* c = component.get();
    c->owner_ = this;
    c->typeName_ = std::move(typeName);
    components_.push_back(std::move(component));
    scene_->registerComponent(*c);
    if (awake && activeInHierarchy_ && !destroying_) scene_->activateComponent(*c);
    return c;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    refreshActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk: switching on a child of an inactive parent touches
    // nothing below it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // A suspended scene gets only the flags updated, throughout the affected subtree.
    if (scene_->suspended()) {
        for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy(now);
        return;
    }
    // Activation: parent's components first, then children; deactivation likewise.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Indexing survives an Awake that attaches more components: the vector may reallocate, but
        // c refers to the heap object.
        Component& c = *components_[i];
        if (c.destroying_) continue;
        if (now)
            scene_->activateComponent(c);
        else
            scene_->deactivateComponent(c);
    }
    for (Transform* child : transform_.children()) child->gameObject().refreshActiveInHierarchy(now);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

}  // namespace snap
