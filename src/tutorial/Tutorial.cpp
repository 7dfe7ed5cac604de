/*
 * Start() sets off an endless scale pulse and a routine that waits, calls Check() and repeats
 * while it returns true. Check() counts afresh each time, and a count of zero replaces the pulse
 * with a shrink and ends the routine.
 */
#include "tutorial/Tutorial.h"

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Tween.h"

namespace snap {

SNAP_COMPONENT(Tutorial)

void Tutorial::reflect(Fields<Tutorial>& f) {
    f.add("_tag", &Tutorial::_tag).add("Col", &Tutorial::Col).add("_BoolFail", &Tutorial::_BoolFail);
}

void Tutorial::Start() {
    tweenScale(transform(), settings.pulseScale, settings.pulseTime)
        .ease(Ease::InOutBack)
        .loops(-1, LoopType::Yoyo);
    startRoutine(checks(engine().random().range(settings.minInterval, settings.maxInterval)));
}

Routine Tutorial::checks(float interval) {
    do {
        co_await waitSeconds(interval);
    } while (Check());
}

bool Tutorial::Check() {
    Col = 0;
    // Without a physics service the count stays 0, so the first check hides the marker.
    if (PhysicsWorld* physics = engine().service<PhysicsWorld>())
        for (Collider* c : physics->overlapSphere(transform().position(), settings.reach))
            if (c->gameObject().compareTag(_tag)) ++Col;
    if (Col > 0) return true;
    if (!_BoolFail) {
        _BoolFail = true;
        // The endless pulse drives the same scale and would fight the shrink if it were left
        // running.
        engine().tweens().killTweens(&gameObject());
        tweenScale(transform(), Vec3::zero(), settings.hideTime).ease(Ease::InCirc);
    }
    return false;
}

}  // namespace snap
