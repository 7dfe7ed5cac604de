/*
 * Runs in LateUpdate and starts from the body's last stepped pose, then adds velocity times
 * elapsed time and the offset; without a target the mount stays where it is.
 */
#include "shooting/CameraFollow.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/scene/Engine.h"

namespace snap {

SNAP_COMPONENT(CameraFollow)

void CameraFollow::reflect(Fields<CameraFollow>& f) {
    f.add("_Target", &CameraFollow::_Target).add("_Offset", &CameraFollow::_Offset);
}

Vec3 CameraFollow::mountPosition(Vec3 position, Vec3 velocity, double ahead, Vec3 offset) {
    // The lead is capped at one step: at 10 m/s the mount runs at most 0.2 m ahead.
    float t = static_cast<float>(std::clamp(ahead, 0.0, static_cast<double>(Clock::kFixedDeltaTime)));
    return position + velocity * t + offset;
}

void CameraFollow::LateUpdate() {
    Rigidbody* body = _Target.get();
    if (!body) return;
    const Clock& clock = engine().clock();
    Vec3 v = body->isKinematic() ? Vec3{} : body->velocity();
    transform().setPosition(
        mountPosition(body->transform().position(), v, clock.time() - clock.fixedTime(), _Offset));
}

}  // namespace snap
