// The bot's screens: the start screen, the tutorial's steps, the finish and fail screens and
// the buttons on them.
#include <algorithm>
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
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"
#include "tutorial/TutorialSC.h"

namespace snap {

namespace {

constexpr float kTutorialTapRadius = 0.35f;  // the tutorial's tap cast

GameObject* findInside(GameObject& root, const std::string& name) {
    if (root.name() == name && root.activeInHierarchy()) return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = findInside(child->gameObject(), name)) return found;
    return nullptr;
}

}  // namespace

// Where a player would tap the button, if a tap there reaches it now: it shows, it catches taps
// and nothing lies above it.
std::optional<Vec2> Autoplay::tapPointOf(GameObject& button) const {
    if (!uiAt || !uiCenter || !button.activeInHierarchy()) return std::nullopt;
    std::optional<Vec2> centre = uiCenter(button);
    GameObject* taker = centre ? uiAt(*centre) : nullptr;
    for (const Transform* t = taker ? &taker->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &button) return centre;
    return std::nullopt;
}

// Taps a button once it has stayed tappable for a moment (panels grow in first).
bool Autoplay::pressWhenReady(Engine& engine, GameObject* button) {
    if (!button) return false;
    for (auto& p : pressed_)
        if (p.get() == button) return false;
    std::optional<Vec2> at = tapPointOf(*button);
    auto it = std::find_if(readySince_.begin(), readySince_.end(),
                           [&](auto& r) { return r.first.get() == button; });
    if (!at) {
        if (it != readySince_.end()) readySince_.erase(it);
        return false;
    }
    if (it == readySince_.end()) {
        readySince_.push_back({button, now(engine)});
        return false;
    }
    if (now(engine) - it->second < settings_.buttonDelay) return false;
    log::info("autoplay: pressing " + button->path());
    tap(engine, *at);
    pressed_.push_back(button);
    return true;
}

// Taps a button now if a tap can reach it.
bool Autoplay::pressNow(Engine& engine, const char* path) {
    GameObject* button = engine.find(path);
    std::optional<Vec2> at = button ? tapPointOf(*button) : std::nullopt;
    if (at) tap(engine, *at);
    return at.has_value();
}

bool Autoplay::handleFail(Engine& engine) {
    if (!failSeen_) return false;
    if (failSince_ < 0) failSince_ = now(engine);
    if (now(engine) - failSince_ >= settings_.retryDelay) {
        GameObject* canvas = engine.find("FailCanvas");
        pressWhenReady(engine, canvas ? findInside(*canvas, "RetryButton") : nullptr);
    }
    return true;
}

bool Autoplay::handleFinish(Engine& engine) {
    GameManager* gm = GameManager::instance.get();
    GameObject* canvas = engine.find("SuccessCanvas");
    if (!gm || !gm->_FinishWas || !canvas) return false;
    if (!finishSeen_) ++finishes_;
    finishSeen_ = true;
    // Alternating, so a run takes both paths: the first offer of each kind is taken, the next
    // declined (a declined gun offer is left to run out).
    bool takeX = finishes_ % 2 == 1;
    GameObject* gun = findInside(*canvas, "GunAdsButton");
    if (gun && tapPointOf(*gun) && gunOfferSeen_ != gun) {
        gunOfferSeen_ = gun;
        takeGun_ = ++gunOffers_ % 2 == 1;
        log::info(std::string("autoplay: gun offer, ") + (takeGun_ ? "taking it" : "letting it run out"));
    }
    if (takeGun_ && gunOfferSeen_.get() == gun && pressWhenReady(engine, gun)) return true;
    for (const char* name : {takeX ? "XButton" : "NoThanks", "ChestInvite", "TutorialContinue"})
        if (pressWhenReady(engine, findInside(*canvas, name))) break;
    return true;
}

// keeps the shooter from roping until the run starts.
bool Autoplay::onStartScreen(Engine& engine) {
    TutorialSC* start = TutorialSC::instance.get();
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    if (!start || start->_Count >= 2 || (mover && mover->_StartBool)) return false;
    if (now(engine) < startTapAt_) return true;
    if (start->_Count == 0 && (handleMeta(engine) || handleShop(engine))) return true;
    Vec2 screen = Camera::screenSize();
    for (float y : settings_.startTapHeights) {
        Vec2 at{screen.x * 0.5f, screen.y * y};
        GameObject* taker = uiAt ? uiAt(at) : nullptr;
        if (uiAt && !(taker && taker->getComponent<TutorialSC>())) continue;
        log::info("autoplay: start screen tap");
        tap(engine, at);
        break;
    }
    startTapAt_ = now(engine) + settings_.startTapDelay;
    return true;
}

// Tutorial levels: tap what the current step asks, a collider carrying the step's tag that the
// tutorial's own cast (its sphere, reach and this level's mask) strikes first. False when no
// such target shows, so the usual play goes on (the stops of the walking tutorial levels).
bool Autoplay::onTutorialStep(Engine& engine) {
    PlayerSo& r = record(engine);
    TutorialSC* t = TutorialSC::instance.get();
    if (!t || r._TutorialLevel >= 3) return false;
    if (now(engine) < tutorialTapAt_) return true;
    AimView view;
    view.physics = engine.service<PhysicsWorld>();
    view.camera = Camera::main();
    view.screen = Camera::screenSize();
    if (!view.physics || !view.camera) return false;
    LayerMask mask = r._TutorialLevel == 0 ? t->_Layer : r._TutorialLevel == 1 ? t->_Layer2 : t->_Layer3;
    view.cast = {kTutorialTapRadius, t->DistantRay, mask, QueryTriggers::Collide};
    if (uiAt)
        view.reachesShooter = [this](Vec2 p) {
            GameObject* o = uiAt(p);
            return o && (o->getComponent<ShootWeb>() || o->getComponent<TutorialSC>());
        };
    std::vector<Collider*> targets;
    for (Collider* c : engine.scene().findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled() && c->gameObject().tag() == t->_NameTutorial1 &&
            mask.contains(c->gameObject().layer()))
            targets.push_back(c);
    Vec3 eye = view.camera->transform().position();
    std::sort(targets.begin(), targets.end(), [eye](const Collider* a, const Collider* b) {
        return distance(a->bounds().center(), eye) < distance(b->bounds().center(), eye);
    });
    std::optional<Aim> aim = firstAim(view, targets, eye);
    if (!aim) return false;
    log::info("autoplay: tutorial step " + std::to_string(t->_Count) + " taps " +
              aim->collider->gameObject().name());
    tap(engine, aim->pixel);
    tutorialTapAt_ = now(engine) + settings_.tutorialTapGap;
    return true;
}

}  // namespace snap
