// The bot when the walk is held: remains the player cannot shoulder aside (a ragdoll propped on
// another, a heavy prop) lie on its line just ahead. Once letting the ropes go has not freed it,
// the bot ropes the nearest such body to a wall beside the way, two taps as at a stop, and the
// yank drags it off the line. One tap (bonus courses) finds its own second end and is left out.
#include <algorithm>
#include <cmath>
#include <string>

#include "bot/Autoplay.h"
#include "bot/TargetChoice.h"
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace snap {

namespace {

// The tried-pairs memory's key for "this body, roped aside".
const int kAsideKey = 0;

bool under(const GameObject& o, const GameObject* root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

bool Autoplay::wayBlocked(Engine& engine, bool stop) const {
    return !stop && !finishSeen_ && now(engine) - walkSince_ > settings_.clearWayAfter;
}

bool Autoplay::clearTheWay(Engine& engine) {
    if (record(engine)._Shooting == 1) return false;
    StopView v = lookAtStop(engine);
    if (!v.ready()) return false;
    GameManager* gm = GameManager::instance.get();
    const GameObject* player = gm ? gm->_TransPlayer.get() : nullptr;
    // Loose bodies on the line ahead; a standing enemy is the stop's business, a hostage never.
    std::vector<Collider*> ahead;
    for (Collider* c : engine.scene().findObjectsOfType<Collider>()) {
        Rigidbody* body = c->attachedRigidbody();
        const GameObject& o = c->gameObject();
        if (!c->isActiveAndEnabled() || c->isTrigger() || !body || body->isKinematic()) continue;
        if (o.compareTag("Energy") || o.compareTag("Player") || boundToHostage(*c)) continue;
        if (player && under(o, player)) continue;
        Vec3 at = c->bounds().center();
        float beyond = at.z - v.player.z;
        if (beyond < 0 || beyond > settings_.blockerReach ||
            std::abs(at.x - v.player.x) > settings_.pathHalfWidth)
            continue;
        if (triesOf(&o, &kAsideKey) >= settings_.blockerTries) continue;
        ahead.push_back(c);
    }
    if (ahead.empty()) return false;
    std::sort(ahead.begin(), ahead.end(), [&](const Collider* a, const Collider* b) {
        return distance(a->bounds().center(), v.player) < distance(b->bounds().center(), v.player);
    });
    // Walls beside the way, off the player's line, nearest to the body first.
    Vec3 body = ahead.front()->bounds().center();
    std::vector<Collider*> walls;
    for (Collider* c : anchorSurfaces(engine.scene())) {
        Vec3 at = closestPoint(c->bounds(), body);
        if (std::abs(at.x - v.player.x) < 2 * settings_.pathHalfWidth || at.z < v.player.z) continue;
        if (distance(at, body) > settings_.anchorMaxDistance) continue;
        walls.push_back(c);
    }
    if (walls.empty()) return false;
    std::sort(walls.begin(), walls.end(), [&](const Collider* a, const Collider* b) {
        return distance(closestPoint(a->bounds(), body), body) <
               distance(closestPoint(b->bounds(), body), body);
    });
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
