// The bot at a stop: choosing the next pair, throwing both ends, waiting for the rope, and
// the keys on the way.
#include <algorithm>
#include <limits>
#include <string>

#include "bot/Autoplay.h"
#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"

namespace snap {

Autoplay::StopView Autoplay::lookAtStop(Engine& engine) const {
    StopView v;
    v.aim.physics = engine.service<PhysicsWorld>();
    v.aim.camera = Camera::main();
    v.shooter = ShootWeb::instance.get();
    v.aim.screen = Camera::screenSize();
    if (v.shooter) v.aim.cast = {v.shooter->settings.tapRadius, v.shooter->_DistantRay, v.shooter->_Layer};
    v.aim.hostages = hostagePositions(engine.scene());
    v.aim.hostageClearance = settings_.hostageClearance;
    if (uiAt)
        v.aim.reachesShooter = [this](Vec2 p) {
            GameObject* o = uiAt(p);
            return o && o->getComponent<ShootWeb>();
        };
    if (ShootWeb* shooter = v.shooter)
        v.aim.refusedAt = [shooter](Vec2 p) { return shooter->onOwnFigure(p); };
    GameManager* gm = GameManager::instance.get();
    GameObject* player = gm ? gm->_TransPlayer.get() : nullptr;
    const Camera* cam = v.aim.camera;
    v.player = player ? player->transform().position() : cam ? cam->transform().position() : Vec3{};
    return v;
}

ShooterState Autoplay::shooter(Engine& engine) const {
    ShootWeb* w = ShootWeb::instance.get();
    if (!w) return ShooterState::Busy;
    return shooterState(w->_Shot, w->_IntSub, w->ShootActivReset, record(engine)._Shooting == 1);
}

// A shot in progress goes on wherever the player is; new shots start only at a stop, and a
// first end left waiting outside one is let go.
void Autoplay::play(Engine& engine, bool stop) {
    if (shot_ != Shot::Idle) {
        advanceShot(engine);
        return;
    }
    if (now(engine) < nextLook_) return;
    nextLook_ = now(engine) + settings_.decideEvery;
    ShooterState state = shooter(engine);
    if (state == ShooterState::WaitingForSecond) {
        log::info("autoplay: letting go of a first end left waiting");
        pressNow(engine, "Canvas/CancelButton");
    } else if (state == ShooterState::Ready) {
        // Enemies first; the key waits above its stop until the player walks on past it.
        // A treasure chest of the stop goes before its enemies.
        // Off a stop, a way held for long is cleared before any key.
        if (stop && (shootChest(engine) || startPair(engine))) return;
        if (!(wayBlocked(engine, stop) && clearTheWay(engine))) collectKey(engine);
    }
}

bool Autoplay::startPair(Engine& engine) {
    StopView v = lookAtStop(engine);
    if (!v.ready()) return false;
    bool oneTap = record(engine)._Shooting == 1;
    auto tries = [this](const GameObject* e, const void* key) { return triesOf(e, key); };
    std::vector<EnemyView> enemies = standingEnemies(engine.scene());
    // The enemies that hold this stop come first; those of later stops wait for theirs.
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    if (CheckMoveContinue* checker = mover ? mover->_CMC.get() : nullptr) {
        std::vector<EnemyView> holding =
            insideBox(enemies, checker->transform().position(), checker->_VecLap);
        if (!holding.empty()) enemies = std::move(holding);
    }
    std::vector<Collider*> surfaces = anchorSurfaces(engine.scene());
    std::optional<ShotPlan> plan = choosePlan(v.aim, enemies, surfaces, v.player, oneTap, settings_, tries);
    if (!plan) {
        // Nothing near is left to yank an enemy into (the stop's crates and boxes are spent):
        // any surface the web reaches will do, the course's low edges and a later stop's too.
        AutoplaySettings far = settings_;
        far.anchorMaxDistance = far.partnerMaxDistance = v.aim.cast.reach;
        far.floorClearance = -std::numeric_limits<float>::infinity();
        plan = choosePlan(v.aim, enemies, surfaces, v.player, oneTap, far, tries);
    }
    if (!plan) return false;
    pair_ = Pair{plan->enemy, {plan->second.begin(), plan->second.end()}, plan->key};
    markTried(plan->enemy, plan->key);
    log::info("autoplay: first end on " + plan->first.collider->gameObject().path() +
              (plan->second.empty() ? std::string() : ", then " + plan->second[0]->gameObject().path()));
    tap(engine, plan->first.pixel);
    shot_ = oneTap ? Shot::SecondFlying : Shot::FirstFlying;
    shotSince_ = now(engine);
    return true;
}

// A key waits on the course only until the player walks past it: a tap collects it and leaves
// the rope as it was.
bool Autoplay::collectKey(Engine& engine) {
    StopView v = lookAtStop(engine);
    if (!v.ready()) return false;
    // Only a key near at hand: the loose ball a far tap throws flies on through the stops
    // between, and can bowl over an enemy the rope was meant for.
    Vec3 eye = v.aim.camera->transform().position();
    std::vector<Collider*> keys = keyColliders(engine.scene());
    std::erase_if(keys,
                  [&](Collider* c) { return distance(c->bounds().center(), eye) > settings_.keyReach; });
    if (keys.empty()) return false;
    std::optional<Aim> aim = firstAim(v.aim, keys, eye);
    if (!aim) return false;
    log::info("autoplay: key " + aim->collider->gameObject().path());
    tap(engine, aim->pixel);
    return true;
}

void Autoplay::fireSecond(Engine& engine) {
    StopView v = lookAtStop(engine);
    GameObject* enemy = pair_.enemy.get();
    if (!v.ready() || !enemy) {
        cancelShot(engine);
        return;
    }
    std::vector<Collider*> anchors;
    for (Ref<Collider>& c : pair_.anchors)
        if (Collider* live = c.get()) anchors.push_back(live);
    std::optional<Aim> second = firstAim(v.aim, anchors, enemy->transform().position());
    if (!second) {
        // The chosen end went out of sight: any other end for the same enemy will do.
        std::vector<EnemyView> enemies = standingEnemies(engine.scene());
        std::vector<Collider*> surfaces = anchorSurfaces(engine.scene());
        for (const EnemyView& e : enemies) {
            if (e.root != enemy) continue;
            for (const AnchorView& a : anchorOrder(e, enemies, surfaces, v.player, settings_))
                if ((second = firstAim(v.aim, a.colliders, e.position))) break;
        }
    }
    if (!second) {
        cancelShot(engine);
        return;
    }
    log::info("autoplay: second end on " + second->collider->gameObject().path());
    tap(engine, second->pixel);
    shot_ = Shot::SecondFlying;
    shotSince_ = now(engine);
}

void Autoplay::advanceShot(Engine& engine) {
    double t = now(engine);
    ShooterState state = shooter(engine);
    // Right after a tap the shooter has not moved on yet.
    bool settledAfterTap = t - shotSince_ > 2 * settings_.decideEvery;
    switch (shot_) {
        case Shot::FirstFlying:
            if (state == ShooterState::WaitingForSecond) {
                fireSecond(engine);
                return;
            }
            if (state == ShooterState::Ready && settledAfterTap) {
                shot_ = Shot::Idle;  // the tap anchored nothing
                return;
            }
            break;
        case Shot::SecondFlying:
            if (state == ShooterState::Ready && settledAfterTap) {
                shot_ = Shot::Settling;
                shotSince_ = t;
                return;
            }
            break;
        case Shot::Settling:
            if (t - shotSince_ >= settings_.settleAfterRope) shot_ = Shot::Idle;
            return;
        case Shot::Idle:
            return;
    }
    if (t - shotSince_ > settings_.stallAfter) cancelShot(engine);
}

// Lets go of a half-made rope with the player's cancel button, then looks again.
void Autoplay::cancelShot(Engine& engine) {
    log::info("autoplay: the shot made no progress; trying another pair");
    if (shooter(engine) == ShooterState::WaitingForSecond) pressNow(engine, "Canvas/CancelButton");
    shot_ = Shot::Idle;
    nextLook_ = now(engine) + settings_.decideEvery;
}

int Autoplay::triesOf(const GameObject* enemy, const void* key) const {
    for (auto& [pair, n] : tried_)
        if (pair.first == enemy && pair.second == key) return n;
    return 0;
}

void Autoplay::markTried(const GameObject* enemy, const void* key) {
    for (auto& [pair, n] : tried_)
        if (pair.first == enemy && pair.second == key) {
            ++n;
            return;
        }
    tried_.push_back({{enemy, key}, 1});
}

}  // namespace snap
