/*
 * Counts a broken wall in the player's record, drops the tutorial hint and, after a short wait,
 * throws the listed fragments outward. Boom does the first two at once and leaves the throw to the
 * Burst routine, while Start only sets the hint pulsing.
 */
#include "enemies/WallBoom.h"

#include "core/GameManager.h"
#include "enemies/EnemyRig.h"
#include "enemies/PropFx.h"
#include "engine/base/Math.h"

namespace snap {

SNAP_COMPONENT(WallBoom)

namespace {
constexpr int kDefaultLayer = 0;
}

void WallBoom::reflect(Fields<WallBoom>& f) {
    f.add("_Rbs", &WallBoom::_Rbs)
        .add("_Trans", &WallBoom::_Trans)
        .add("radius", &WallBoom::radius, 0.0f, 100.0f)
        .add("power", &WallBoom::power, 0.0f, 1e6f)
        .add("_ScalePies", &WallBoom::_ScalePies)
        .add("_Tutorial", &WallBoom::_Tutorial)
        .add("_Tag", &WallBoom::_Tag);
}

void WallBoom::Start() {
    pulseHint(_Tutorial.get());
}

void WallBoom::Boom() {
    if (PlayerSo* p = playerRecord()) p->_MissWall = saturatedAdd(p->_MissWall, 1);
    dropHint(_Tutorial.get());
    startRoutine(Burst());
}

Routine WallBoom::Burst() {
    co_await waitSeconds(settings.burstDelay);
    // Read after the wait, so a centre that has moved meanwhile is used where it is now.
    Vec3 centre = _Trans ? _Trans->transform().position() : transform().position();
    for (const Ref<Rigidbody>& ref : _Rbs) {
        Rigidbody* body = ref.get();
        if (!body) continue;
        GameObject& piece = body->gameObject();
        // Must come before the force below, since a kinematic body ignores forces.
        body->setIsKinematic(false);
        piece.setLayer(kDefaultLayer);
        piece.setTag(_Tag);
        body->addExplosionForce(power, centre, radius, settings.upwardsModifier);
        if (_ScalePies)
            shrinkAway(piece.transform(), settings.shrinkDelayMin, settings.shrinkDelayMax,
                       settings.shrinkScale, settings.shrinkTime);
    }
}

}  // namespace snap
