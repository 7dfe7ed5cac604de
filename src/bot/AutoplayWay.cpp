// The bot when the walk is held: remains the player cannot shoulder aside (a ragdoll propped on
// another, a heavy prop) lie on its line just ahead. Once letting the ropes go has not freed it,
// the bot ropes the nearest such body to a wall beside the way, two taps as at a stop, and the
// yank drags it off the line. One tap (bonus courses) finds its own second end and is left out.
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "bot/TargetChoice.h"
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace snap {

// The tried-pairs memory's key for "this body, roped aside".
const int kAsideKey = 0;

bool Autoplay::wayBlocked(Engine& engine, bool stop) const {
    return !stop && !finishSeen_ && now(engine) - walkSince_ > settings_.clearWayAfter;
}

bool Autoplay::clearTheWay(Engine& engine) {
    if (record(engine)._Shooting == 1) return false;
    StopView v = lookAtStop(engine);
    if (!v.ready()) return false;
    GameManager* gm = GameManager::instance.get();
    std::vector<Collider*> ahead =
        bodiesAhead(engine.scene(), v.player, gm ? gm->_TransPlayer.get() : nullptr, settings_);
    std::erase_if(ahead, [this](const Collider* c) {
        return triesOf(&c->gameObject(), &kAsideKey) >= settings_.blockerTries;
    });
    if (ahead.empty()) return false;
    std::vector<Collider*> walls =
        wallsBeside(anchorSurfaces(engine.scene()), ahead.front()->bounds().center(), v.player, settings_);
    if (walls.empty()) return false;
    Vec3 eye = v.aim.camera->transform().position();
    std::optional<Aim> first = firstAim(v.aim, ahead, eye);
    if (!first) return false;
    GameObject& blocker = first->collider->gameObject();
    markTried(&blocker, &kAsideKey);
    log::info("autoplay: the way is held; roping " + blocker.path() + " aside to " +
              walls.front()->gameObject().path());
    pair_ = Pair{&blocker, {walls.begin(), walls.end()}, &kAsideKey};
    tap(engine, first->pixel);
    shot_ = Shot::FirstFlying;
    shotSince_ = now(engine);
    return true;
}

}  // namespace snap
