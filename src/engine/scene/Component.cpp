/*
 * Reaches the scene, engine and transform through the owning object, and passes enabling and timed
 * sequences on to the scene and the engine's routine runner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace snap {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
Engine& Component::engine() const {
    return owner_->scene().engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy() && !destroying_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so an inactive object needs no call now; activating here would
    // run callbacks on an object that is not active in the hierarchy.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) return;
    if (enabled)
        owner_->scene().activateComponent(*this);
    else
        owner_->scene().deactivateComponent(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!isActiveAndEnabled()) return {};  // an inactive object runs no sequences
    return engine().routines().start(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}

}  // namespace snap
