#include "bot/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/PlayerSo.h"
#include "enemies/Boss_SC.h"
#include "enemies/EnemyGun.h"
#include "enemies/EnemySC.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"
#include "tutorial/TutorialSC.h"

namespace snap {

namespace {

// Parts worth striking first: the head scores a headshot, chest and pelvis carry the body.
constexpr float kTutorialTapRadius = 0.35f;  // the tutorial's tap cast

int partRank(const std::string& name) {
    if (name == "Head") return 0;
    if (name == "Chest") return 1;
    if (name == "Pelvis") return 2;
    return 3;
}

bool taggedInTree(const GameObject& o, const char* tag) {
    if (o.compareTag(tag)) return true;
    for (Transform* child : o.transform().children())
        if (taggedInTree(child->gameObject(), tag)) return true;
    return false;
}

bool hasTaggedAncestor(const GameObject& o, const char* tag) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().compareTag(tag)) return true;
    return false;
}

// Bodies held to a hostage by a joint (either side of it).
std::vector<const Rigidbody*> hostageBoundBodies(Scene& scene) {
    std::vector<const Rigidbody*> out;
    for (Joint* j : scene.findObjectsOfType<Joint>()) {
        Rigidbody* other = j->connectedBody();
        if (!other) continue;
        Rigidbody* own = j->gameObject().getComponent<Rigidbody>();
        if (hasTaggedAncestor(j->gameObject(), "Hostage")) out.push_back(other);
        if (hasTaggedAncestor(other->gameObject(), "Hostage") && own) out.push_back(own);
    }
    return out;
}

bool heldByHostage(const Collider& c, const std::vector<const Rigidbody*>& bound) {
    const Rigidbody* body = c.attachedRigidbody();
    return body && std::find(bound.begin(), bound.end(), body) != bound.end();
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

Vec3 closestPoint(const Bounds& b, Vec3 p) {
    return {std::clamp(p.x, b.min.x, b.max.x), std::clamp(p.y, b.min.y, b.max.y),
            std::clamp(p.z, b.min.z, b.max.z)};
}

template <class Enemy>
void addEnemies(Scene& scene, std::vector<EnemyView>& out, bool gunner, bool boss,
                const std::vector<const Rigidbody*>& bound) {
    for (Enemy* e : scene.findObjectsOfType<Enemy>()) {
        if (e->_DeadBool || e->_BoolDoolarWas) continue;
        EnemyView v;
        v.root = &e->gameObject();
        v.gunner = gunner;
        v.boss = boss;
        for (Collider* c : v.root->getComponentsInChildren<Collider>())
            if (c->enabled() && !c->isTrigger() && c->gameObject().compareTag("Energy") &&
                !heldByHostage(*c, bound))
                v.parts.push_back(c);
        if (v.parts.empty()) continue;
        std::stable_sort(v.parts.begin(), v.parts.end(), [](Collider* a, Collider* b) {
            return partRank(a->gameObject().name()) < partRank(b->gameObject().name());
        });
        GameObject* pelvis = e->_TransPelvis.get();
        v.position = pelvis ? pelvis->transform().position() : v.root->transform().position();
        out.push_back(std::move(v));
    }
}

GameObject* findInside(GameObject& root, const std::string& name) {
    if (root.name() == name && root.activeInHierarchy()) return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = findInside(child->gameObject(), name)) return found;
    return nullptr;
}

PlayerSo& record(Engine& engine) {
    return *engine.content().loadAsset<PlayerSo>(kPlayerRecordPath);
}

}  // namespace

const char* levelKindName(LevelKind kind) {
    switch (kind) {
        case LevelKind::Normal:
            return "normal";
        case LevelKind::Bonus:
            return "bonus";
        case LevelKind::Boss:
            return "boss";
        case LevelKind::Tutorial:
            return "tutorial";
    }
    return "normal";
}

std::string formatResult(const LevelResult& r) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "autoplay %d: level %d %s %s %.1f s, %d knock-outs, %d headshots, %d coins", r.index,
                  r.level, levelKindName(r.kind), r.won ? "won" : "lost", r.seconds, r.knockOuts, r.headshots,
                  r.coins);
    return r.reason.empty() ? std::string(line) : std::string(line) + " (" + r.reason + ")";
}

// ---- reading the scene ------------------------------------------------------------------

std::vector<EnemyView> standingEnemies(Scene& scene) {
    std::vector<const Rigidbody*> bound = hostageBoundBodies(scene);
    std::vector<EnemyView> out;
    addEnemies<EnemySC>(scene, out, false, false, bound);
    addEnemies<EnemyGun>(scene, out, true, false, bound);
    addEnemies<Boss_SC>(scene, out, false, true, bound);
    return out;
}

bool boundToHostage(const Collider& c) {
    const GameObject& o = c.gameObject();
    return hasTaggedAncestor(o, "Hostage") || taggedInTree(o, "Hostage");
}

std::vector<Collider*> anchorSurfaces(Scene& scene) {
    std::vector<const Rigidbody*> bound = hostageBoundBodies(scene);
    std::vector<Collider*> out;
    for (Collider* c : scene.findObjectsOfType<Collider>()) {
        const GameObject& o = c->gameObject();
        bool anchor = o.compareTag("Static") || o.compareTag("Dinamic") || o.compareTag("Barrel");
        if (anchor && c->enabled() && !c->isTrigger() && !boundToHostage(*c) && !heldByHostage(*c, bound))
            out.push_back(c);
    }
    return out;
}

std::vector<Collider*> keyColliders(Scene& scene) {
    std::vector<Collider*> out;
    for (GameObject* key : scene.findAllWithTag("Key"))
        for (Collider* c : key->getComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

std::vector<Vec3> hostagePositions(Scene& scene) {
    std::vector<Vec3> out;
    for (GameObject* h : scene.findAllWithTag("Hostage")) out.push_back(h->transform().position());
    return out;
}

std::vector<const EnemyView*> targetOrder(const std::vector<EnemyView>& enemies, Vec3 player) {
    std::vector<const EnemyView*> out;
    for (const EnemyView& e : enemies) out.push_back(&e);
    std::stable_sort(out.begin(), out.end(), [player](const EnemyView* a, const EnemyView* b) {
        if (a->gunner != b->gunner) return a->gunner;
        return distance(a->position, player) < distance(b->position, player);
    });
    return out;
}

std::vector<EnemyView> insideBox(const std::vector<EnemyView>& enemies, Vec3 centre, Vec3 halfExtents) {
    std::vector<EnemyView> out;
    for (const EnemyView& e : enemies) {
        Vec3 d = e.position - centre;
        if (std::abs(d.x) <= halfExtents.x && std::abs(d.y) <= halfExtents.y &&
            std::abs(d.z) <= halfExtents.z)
            out.push_back(e);
    }
    return out;
}

const void* anchorKey(const AnchorView& a) {
    return a.colliders.empty() ? nullptr : static_cast<const void*>(a.colliders.front());
}

namespace {

// Where the remains come to rest matters: on the player's walking line they block the way on.
float onPathCost(Vec3 restsAt, Vec3 player, const AutoplaySettings& s) {
    float lateral = std::abs(restsAt.x - player.x);
    return restsAt.z > player.z && lateral < s.pathHalfWidth
               ? s.onPathPenalty * (1 - lateral / s.pathHalfWidth)
               : 0;
}

// Lower is better: near the ideal throw length, not between the player and the enemy, and off
// the player's way.
float placementScore(const EnemyView& target, Vec3 at, Vec3 player, const AutoplaySettings& s) {
    constexpr float kIdealThrow = 3.0f, kThrowWeight = 0.4f;
    Vec3 away = flat(target.position - player).normalized();
    Vec3 offset = flat(at - target.position);
    float along = offset.length() > 1e-3f ? dot(offset.normalized(), away) : 0;
    float throwLength = distance(at, target.position);
    return std::abs(throwLength - kIdealThrow) * kThrowWeight + std::max(0.0f, -along) * s.nearSidePenalty +
           onPathCost(at, player, s);
}

void addSurfaceAnchors(const EnemyView& target, const std::vector<Collider*>& surfaces, Vec3 player,
                       const AutoplaySettings& s, std::vector<AnchorView>& out) {
    constexpr float kBarrelBonus = 3.0f;
    for (Collider* c : surfaces) {
        Bounds b = c->bounds();
        bool barrel = c->gameObject().compareTag("Barrel");
        // A crate or box is worth yanking into however low it stands; only wider things are floor.
        constexpr float kBlockMaxSize = 1.5f;
        bool block = std::max(b.extents().x, b.extents().z) * 2 < kBlockMaxSize;
        if (!barrel && !block && b.max.y < target.position.y + s.floorClearance) continue;  // floor
        Vec3 near = closestPoint(b, target.position);
        float d = distance(near, target.position);
        if (barrel ? d > s.barrelReach : d < s.anchorMinDistance || d > s.anchorMaxDistance) continue;
        AnchorView a;
        a.kind = barrel ? AnchorView::Kind::Barrel : AnchorView::Kind::Surface;
        a.colliders = {c};
        a.position = near;
        a.score = placementScore(target, near, player, s) - (barrel ? kBarrelBonus : 0);
        out.push_back(std::move(a));
    }
}

void addEnemyAnchors(const EnemyView& target, const std::vector<EnemyView>& enemies, Vec3 player,
                     const AutoplaySettings& s, std::vector<AnchorView>& out) {
    constexpr float kPairCost = 1.0f, kPairWeight = 0.3f;
    if (target.boss) return;  // the boss goes into walls
    for (const EnemyView& other : enemies) {
        float d = distance(other.position, target.position);
        if (other.root == target.root || other.boss || d > s.partnerMaxDistance || d < s.anchorMinDistance)
            continue;
        AnchorView a;
        a.kind = AnchorView::Kind::Enemy;
        a.colliders = other.parts;
        a.position = other.position;
        // The two meet halfway.
        a.score =
            kPairCost + d * kPairWeight + onPathCost((other.position + target.position) * 0.5f, player, s);
        out.push_back(std::move(a));
    }
}

}  // namespace

std::vector<AnchorView> anchorOrder(const EnemyView& target, const std::vector<EnemyView>& enemies,
                                    const std::vector<Collider*>& surfaces, Vec3 player,
                                    const AutoplaySettings& s,
                                    const std::function<int(const void* anchorKey)>& tries) {
    std::vector<AnchorView> out;
    addSurfaceAnchors(target, surfaces, player, s, out);
    addEnemyAnchors(target, enemies, player, s, out);
    if (tries)
        for (AnchorView& a : out) a.score += s.triedPenalty * static_cast<float>(tries(anchorKey(a)));
    std::stable_sort(out.begin(), out.end(),
                     [](const AnchorView& a, const AnchorView& b) { return a.score < b.score; });
    return out;
}

// ---- aiming -----------------------------------------------------------------------------

std::optional<RaycastHit> castAt(const AimView& view, Vec2 pixel) {
    Ray ray = view.camera->screenPointToRay(pixel, view.screen);
    return view.physics->sphereCast(ray.origin, view.cast.radius, ray.direction, view.cast.reach,
                                    view.cast.mask, view.cast.triggers);
}

std::optional<Vec2> aimAt(const AimView& view, const Collider& intended, const std::vector<Vec3>& points) {
    const Vec2 screen = view.screen;
    for (Vec3 p : points) {
        bool nearHostage = std::any_of(view.hostages.begin(), view.hostages.end(),
                                       [&](Vec3 h) { return distance(h, p) < view.hostageClearance; });
        if (nearHostage) continue;
        Vec3 s = view.camera->worldToScreenPoint(p, screen);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > screen.x || s.y > screen.y) continue;
        Vec2 pixel{s.x, s.y};
        if (view.reachesShooter && !view.reachesShooter(pixel)) continue;
        std::optional<RaycastHit> hit = castAt(view, pixel);
        if (hit && hit->collider == &intended) return pixel;
    }
    return std::nullopt;
}

std::vector<Vec3> aimPoints(const Collider& c, Vec3 toward) {
    constexpr float kInset = 0.6f;  // of the half size, so the point stays on the face
    Bounds b = c.bounds();
    Vec3 centre = b.center(), half = b.extents() * kInset;
    Vec3 near = closestPoint({centre - half, centre + half}, toward);
    std::vector<Vec3> out{centre, near, {near.x, centre.y, near.z}, {centre.x, near.y, centre.z}};
    for (float dx : {-1.0f, 1.0f})
        for (float dy : {-1.0f, 1.0f}) out.push_back(centre + Vec3{half.x * dx, half.y * dy, 0});
    return out;
}

std::optional<Aim> firstAim(const AimView& view, const std::vector<Collider*>& colliders, Vec3 toward) {
    for (Collider* c : colliders)
        if (auto pixel = aimAt(view, *c, aimPoints(*c, toward))) return Aim{c, *pixel};
    return std::nullopt;
}

// ---- the bot ----------------------------------------------------------------------------

Autoplay::Autoplay(int levels, AutoplaySettings settings) : levels_(levels), settings_(settings) {
    print = [](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    };
}

int Autoplay::exitStatus() const {
    bool allWon = done() && std::all_of(results_.begin(), results_.end(), [](auto& r) { return r.won; });
    return allWon ? 0 : 1;
}

double Autoplay::timeBudget() const {
    constexpr double kPerLevelSlack = 30;
    return levels_ * (settings_.levelTimeout + kPerLevelSlack) + kPerLevelSlack;
}

double Autoplay::now(Engine& engine) const {
    return engine.clock().time();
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

void Autoplay::tap(Engine& engine, Vec2 pixel) {
    Input* input = engine.service<Input>();
    if (!input) return;
    input->pushPointer({PointerEvent::Phase::Down, pixel, 0, false});
    releases_.push_back(pixel);
}

void Autoplay::beginFrame(Engine& engine) {
    if (Input* input = engine.service<Input>())
        for (Vec2 p : releases_) input->pushPointer({PointerEvent::Phase::Up, p, 0, false});
    releases_.clear();
    GameManager* gm = GameManager::instance.get();
    bool current = gm && &gm->gameObject().scene() == &engine.scene();
    if (current && gm == abandoned_.get()) {
        restartAbandoned(engine);
        return;
    }
    if (current && (!inLevel_ || manager_.get() != &gm->gameObject())) beginLevel(engine);
    if (!inLevel_ || !gm || done()) return;
    sampleCounters();
    if (const char* why = givingUp(engine)) {
        // Count the level lost and start it again.
        current_.reason = why;
        endLevel(engine, false);
        abandoned_ = gm;
        nextRestart_ = now(engine);
        return;
    }
    if (handleFail(engine) || handleFinish(engine)) return;
    if (onTutorialStep(engine) || onStartScreen(engine)) return;
    bool stop = atStop(engine);
    play(engine, stop);
    logStatus(engine, stop);
}

// Why the level cannot go on, if it cannot: it ran out of time, or the player has been
// walking without getting anywhere.
const char* Autoplay::givingUp(Engine& engine) {
    double t = now(engine);
    if (t - levelStart_ > settings_.levelTimeout) return "out of time";
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    if (!mover || mover->_Speed <= 0 || finishSeen_) {
        walkSince_ = t;
        return nullptr;
    }
    float z = mover->transform().position().z;
    if (z > furthestZ_ + settings_.stuckDistance) {
        furthestZ_ = z;
        walkSince_ = t;
    }
    return t - walkSince_ > settings_.stuckAfter ? "the player stopped moving" : nullptr;
}

// A level given up on is restarted with the play screen's restart button, or the fail
// screen's retry when that is up; until the scene reloads nothing else happens.
void Autoplay::restartAbandoned(Engine& engine) {
    if (done() || now(engine) < nextRestart_) return;
    nextRestart_ = now(engine) + settings_.retryDelay;
    if (!pressNow(engine, "Canvas/RestartButton")) pressNow(engine, "FailCanvas/FailBG/RetryButton");
}

// With --verbose, a line every few seconds on what the bot sees.
void Autoplay::logStatus(Engine& engine, bool stop) {
    if (now(engine) < nextStatus_) return;
    nextStatus_ = now(engine) + settings_.statusEvery;
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    ShootWeb* w = ShootWeb::instance.get();
    char line[200];
    std::snprintf(
        line, sizeof line,
        "autoplay: t %.1f, player x %.2f z %.1f speed %.1f, %s, %zu enemies standing, shot %d/%d/%d%s",
        now(engine) - levelStart_, mover ? mover->transform().position().x : 0.0f,
        mover ? mover->transform().position().z : 0.0f, mover ? mover->_Speed : 0.0f,
        stop ? "at a stop" : "walking", standingEnemies(engine.scene()).size(), w ? int(w->_Shot) : -1,
        w ? w->_IntSub : -1, w ? int(w->ShootActivReset) : -1, finishSeen_ ? ", finish screen" : "");
    log::info(line);
}

void Autoplay::beginLevel(Engine& engine) {
    GameManager* gm = GameManager::instance.get();
    PlayerSo& p = record(engine);
    inLevel_ = true;
    manager_ = &gm->gameObject();
    current_ = LevelResult{};
    current_.index = static_cast<int>(results_.size()) + 1;
    current_.level = p._TutorialLevel < 3 ? p._TutorialLevel + 1 : p._LevelProgress;
    Level_progress* progress = Level_progress::instance.get();
    current_.kind = p._TutorialLevel < 3                 ? LevelKind::Tutorial
                    : progress && progress->_BossLevel   ? LevelKind::Boss
                    : progress && progress->_BonusActive ? LevelKind::Bonus
                                                         : LevelKind::Normal;
    levelStart_ = now(engine);
    moneyAtStart_ = p._Money;
    levelProgressAtStart_ = p._LevelProgress;
    tutorialAtStart_ = p._TutorialLevel;
    failSeen_ = finishSeen_ = false;
    failSince_ = -1;
    nextLook_ = levelStart_ + settings_.startTapDelay;  // the tap surface arms after the load
    nextStatus_ = levelStart_;
    walkSince_ = levelStart_;
    furthestZ_ = -1e9f;
    startTapAt_ = levelStart_ + settings_.startTapDelay;
    readySince_.clear();
    pressed_.clear();
    shot_ = Shot::Idle;
    tried_.clear();
}

void Autoplay::sampleCounters() {
    if (GameManager* gm = GameManager::instance.get()) {
        current_.knockOuts = gm->_IntKO;
        current_.headshots = gm->_IntHeadShot;
        failSeen_ = failSeen_ || gm->Fail;
    }
}

void Autoplay::endLevel(Engine& engine, bool won) {
    PlayerSo& p = record(engine);
    current_.won = won;
    current_.seconds = now(engine) - levelStart_;
    current_.coins = p._Money - moneyAtStart_;
    results_.push_back(current_);
    if (print) print(formatResult(current_));
    inLevel_ = false;
    manager_.reset();
}

void Autoplay::sceneUnloading(Engine& engine, Scene& scene) {
    GameObject* m = manager_.get();
    if (!inLevel_ || !m || &m->scene() != &scene) return;
    sampleCounters();
    PlayerSo& p = record(engine);
    bool advanced = p._LevelProgress > levelProgressAtStart_ || p._TutorialLevel > tutorialAtStart_;
    bool won = advanced && !failSeen_;
    if (!won) current_.reason = failSeen_ ? "the level failed" : "left before the finish";
    endLevel(engine, won);
}

// ---- screens ----------------------------------------------------------------------------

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

// The start screen waits for a tap anywhere (early levels ask for a second one).
// The start screen waits for a tap on the surface (the first levels ask for a second one) and
// keeps the shooter from roping until the run starts.
bool Autoplay::onStartScreen(Engine& engine) {
    TutorialSC* start = TutorialSC::instance.get();
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    if (!start || start->_Count >= 2 || (mover && mover->_StartBool)) return false;
    if (now(engine) < startTapAt_) return true;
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

bool Autoplay::atStop(Engine& engine) const {
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    if (!mover) return true;  // a course without movement: every enemy is in reach
    // A run that never set off (nothing started the walk) is one long stop.
    CheckMoveContinue* checker = mover->_CMC.get();
    return mover->_Speed == 0 && (!mover->_StartBool || (checker && checker->_Stop));
}

// ---- playing a stop ---------------------------------------------------------------------

struct Autoplay::StopView {
    AimView aim;
    ShootWeb* shooter = nullptr;
    Vec3 player;
    bool ready() const { return aim.physics && aim.camera && shooter; }
};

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
    GameManager* gm = GameManager::instance.get();
    GameObject* player = gm ? gm->_TransPlayer.get() : nullptr;
    const Camera* cam = v.aim.camera;
    v.player = player ? player->transform().position() : cam ? cam->transform().position() : Vec3{};
    return v;
}

std::optional<ShotPlan> choosePlan(const AimView& view, const std::vector<EnemyView>& enemies,
                                   const std::vector<Collider*>& surfaces, Vec3 player, bool oneTap,
                                   const AutoplaySettings& s,
                                   const std::function<int(const GameObject*, const void*)>& tries) {
    Vec3 eye = view.camera->transform().position();
    for (const EnemyView* target : targetOrder(enemies, player)) {
        auto triedWith = [&](const void* key) { return tries ? tries(target->root, key) : 0; };
        std::vector<AnchorView> anchors = anchorOrder(*target, enemies, surfaces, player, s, triedWith);
        if (oneTap) {
            // One tap finds its own second end: a barrel beside the enemy is simply shot, and a
            // wall struck first ropes the enemy near it into the wall.
            for (const AnchorView& a : anchors)
                if (a.kind == AnchorView::Kind::Barrel && triedWith(anchorKey(a)) == 0)
                    if (auto barrel = firstAim(view, a.colliders, eye))
                        return ShotPlan{target->root, *barrel, {}, anchorKey(a)};
            for (const AnchorView& a : anchors) {
                bool wall =
                    a.kind == AnchorView::Kind::Surface && a.colliders[0]->gameObject().compareTag("Static");
                if (!wall || triedWith(anchorKey(a)) >= s.oneTapWallTries ||
                    distance(a.position, target->position) > s.oneTapWallReach)
                    continue;
                if (auto aim = firstAim(view, a.colliders, target->position))
                    return ShotPlan{target->root, *aim, {}, anchorKey(a)};
            }
            if (auto first = firstAim(view, target->parts, eye))
                return ShotPlan{target->root, *first, {}, nullptr};
            continue;
        }
        std::optional<Aim> first = firstAim(view, target->parts, eye);
        if (!first) continue;
        for (const AnchorView& a : anchors)
            if (firstAim(view, a.colliders, target->position))
                return ShotPlan{target->root, *first, a.colliders, anchorKey(a)};
    }
    return std::nullopt;
}

ShooterState shooterState(bool shot, int sub, bool busy, bool oneTap) {
    if (!shot || busy) return ShooterState::Busy;
    // One tap starts every shot afresh; two taps wait with one end held.
    if (oneTap || sub == 0) return ShooterState::Ready;
    return ShooterState::WaitingForSecond;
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
        if (!(stop && startPair(engine))) collectKey(engine);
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

}  // namespace snap
