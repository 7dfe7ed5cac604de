// The autoplay bot (--autoplay N): plays N levels through the same input path a player uses.
// It reads the scene to decide, but acts only by taps at screen points, fed to Input exactly as
// a --script feeds them; UI buttons are found by name and tapped where they show, once a tap
// there reaches them. At a stop it picks a standing enemy that holds the stop (gunners first,
// then the nearest) and a second anchor: a wall or crate on the enemy's far side or flank,
// another enemy, or a barrel beside it, preferring ends that leave the remains off the
// player's way. On one-tap levels it strikes a wall beside the enemy (the shooter finds the
// enemy) or a barrel. Every aim is checked with the shooter's own cast
// (its sphere, reach and mask) before the tap: the first thing struck must be the intended
// collider. Hostages, and anything bound to one, are never aimed at. A key in sight is tapped
// whenever the shooter is ready and no rope is to be thrown: walking, or at a stop with nothing
// to aim at. On the finish screen it
// takes or declines the offers by a fixed alternating policy; on the fail screen it retries.
// One line per level goes to stdout; the run's exit status is 0 when every level was won.
// Not here: shop, missions, daily rewards or the chest room (the bot only continues past them).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Service.h"

namespace snap {

class Camera;
class Collider;
class Engine;
class GameManager;
class GameObject;
class PhysicsWorld;
class Scene;

struct AutoplaySettings {
    float decideEvery = 0.2f;      // seconds between looks at a stop
    float settleAfterRope = 1.0f;  // after a rope completes, before the next shot
    float stallAfter = 3.5f;       // a shot that shows no progress this long is cancelled
    float levelTimeout = 180;      // a level still running after this is counted lost and restarted
    // A player walking this long without getting this much further is stuck: lost, restarted.
    float stuckAfter = 15, stuckDistance = 0.3f;
    float startTapDelay = 0.6f;  // after the level loads, before the start screen's tap
    // Where on the start screen to tap, as shares of the screen height (the first that reaches
    // the tap surface).
    std::vector<float> startTapHeights{0.5f, 0.62f, 0.38f, 0.75f};
    float buttonDelay = 0.4f;  // a button must stay clickable this long before it is pressed
    float retryDelay = 1.0f;   // after the fail screen shows, before retry
    float anchorMinDistance = 1.0f, anchorMaxDistance = 14;
    float partnerMaxDistance = 7;   // another enemy roped to the target
    float barrelReach = 3.5f;       // a barrel this close to an enemy is worth roping
    float hostageClearance = 1.0f;  // no aim point this close to a hostage
    float floorClearance = 0.3f;    // a surface whose top lies below pelvis + this is floor
    float nearSidePenalty = 6;      // anchors between the player and the enemy are poor
    float triedPenalty = 4;         // per earlier try of the same pair
    // Remains resting within this of the player's line, ahead of it, block the walk on.
    float pathHalfWidth = 1.0f, onPathPenalty = 3;
    // One tap: a wall this close to the enemy is struck first (the shooter then looks for an
    // enemy part around the struck point), this many times before the enemy itself is tried.
    float oneTapWallReach = 6;
    int oneTapWallTries = 2;
    float statusEvery = 5;        // seconds between --verbose status lines
    float tutorialTapGap = 0.8f;  // tutorial levels: seconds between two taps on step targets
    float keyReach = 12;          // keys farther than this from the camera are left for later
};

enum class LevelKind { Normal, Bonus, Boss, Tutorial };
const char* levelKindName(LevelKind kind);

struct LevelResult {
    int index = 0;  // 1-based, in this run
    int level = 0;  // the level number the player sees (tutorial levels: 1 to 3)
    LevelKind kind = LevelKind::Normal;
    bool won = false;
    double seconds = 0;  // game time
    int knockOuts = 0, headshots = 0, coins = 0;
    std::string reason;  // why a lost level was lost
};
std::string formatResult(const LevelResult& r);

// ---- reading the scene ------------------------------------------------------------------

// A standing enemy: its parts still tagged "Energy".
struct EnemyView {
    GameObject* root = nullptr;    // the object carrying EnemySC, EnemyGun or Boss_SC
    std::vector<Collider*> parts;  // head, chest, pelvis first
    Vec3 position;                 // of its pelvis (or root)
    bool gunner = false, boss = false;
};
std::vector<EnemyView> standingEnemies(Scene& scene);

// A possible second rope end.
struct AnchorView {
    enum class Kind { Surface, Enemy, Barrel };
    Kind kind = Kind::Surface;
    std::vector<Collider*> colliders;  // what may be struck (an enemy's parts, or one surface)
    Vec3 position;
    float score = 0;  // lower is better
};

// Colliders tagged "Static", "Dinamic" or "Barrel" (active, not triggers, not on a hostage).
std::vector<Collider*> anchorSurfaces(Scene& scene);
// Hostage positions (objects tagged "Hostage").
std::vector<Vec3> hostagePositions(Scene& scene);
// True when the collider is a hostage, hangs under one or carries one below it (bodies tied to
// a hostage by a joint are found by anchorSurfaces and standingEnemies).
bool boundToHostage(const Collider& c);

// Targets in the order to try: gunners first, then by distance to the player.
std::vector<const EnemyView*> targetOrder(const std::vector<EnemyView>& enemies, Vec3 player);
// Second ends for this target, best first: surfaces on its far side or flank, other enemies
// near it, barrels beside it. `tries(anchorKey)` says how often the pair was tried already.
std::vector<AnchorView> anchorOrder(const EnemyView& target, const std::vector<EnemyView>& enemies,
                                    const std::vector<Collider*>& surfaces, Vec3 player,
                                    const AutoplaySettings& s,
                                    const std::function<int(const void* anchorKey)>& tries = {});
// The enemies whose pelvis lies in the box (the stop checker's hold box).
std::vector<EnemyView> insideBox(const std::vector<EnemyView>& enemies, Vec3 centre, Vec3 halfExtents);
// The key that identifies an anchor in the tried-pairs memory.
const void* anchorKey(const AnchorView& a);

// ---- aiming -----------------------------------------------------------------------------

// The shooter's cast: a sphere along the camera ray through a screen point.
struct ShotCast {
    float radius = 0.35f;
    float reach = 40;
    LayerMask mask;
    QueryTriggers triggers = QueryTriggers::Ignore;  // the tutorial's cast strikes trigger volumes too
};

// Everything an aim is checked against.
struct AimView {
    PhysicsWorld* physics = nullptr;
    const Camera* camera = nullptr;
    Vec2 screen;
    ShotCast cast;
    std::vector<Vec3> hostages;  // no aim point this close to one (hostageClearance)
    float hostageClearance = 0;
    // Whether a tap at this pixel reaches the shooter's surface (no button above it); empty: always.
    std::function<bool(Vec2)> reachesShooter;
};

// What the cast through this screen point strikes first.
std::optional<RaycastHit> castAt(const AimView& view, Vec2 pixel);
// A screen point whose cast strikes `intended` first, trying `points` (world) in order; none
// when every point is off screen, behind the camera, under a button, too near a hostage or
// occluded.
std::optional<Vec2> aimAt(const AimView& view, const Collider& intended, const std::vector<Vec3>& points);
// The enabled colliders of the keys on the course (objects tagged "Key").
std::vector<Collider*> keyColliders(Scene& scene);
// Points worth trying on a collider: its centre, then points toward `toward` inside its bounds.
std::vector<Vec3> aimPoints(const Collider& c, Vec3 toward);

// The first aimable collider of a list, in order, and the pixel that strikes it.
struct Aim {
    Ref<Collider> collider;
    Vec2 pixel;
};
std::optional<Aim> firstAim(const AimView& view, const std::vector<Collider*>& colliders, Vec3 toward);

// The next shot at a stop: the first end's aim, and for two taps the colliders the second end
// may strike (aimed again once the first end holds).
struct ShotPlan {
    GameObject* enemy = nullptr;
    Aim first;
    std::vector<Collider*> second;
    const void* key = nullptr;  // the anchor, for the tried-pairs memory
};
// Targets in targetOrder, each with its best aimable second end; `tries(enemy, anchorKey)`
// counts earlier tries of a pair. One tap (bonus levels) shoots a barrel beside the target
// once, then a wall beside it (the shooter ropes the nearby enemy into it), else the target.
std::optional<ShotPlan> choosePlan(const AimView& view, const std::vector<EnemyView>& enemies,
                                   const std::vector<Collider*>& surfaces, Vec3 player, bool oneTap,
                                   const AutoplaySettings& s,
                                   const std::function<int(const GameObject*, const void*)>& tries = {});

// What the shooter is ready for, from its shot state (_Shot, _IntSub, ShootActivReset) and the
// pipeline (one tap on bonus levels).
enum class ShooterState { Ready, WaitingForSecond, Busy };
ShooterState shooterState(bool shot, int sub, bool busy, bool oneTap);

// ---- the bot ----------------------------------------------------------------------------

class Autoplay : public Service {
  public:
    explicit Autoplay(int levels, AutoplaySettings settings = {});
    // The topmost UI element that takes a tap at this pixel (the shooter's surface or a button).
    std::function<GameObject*(Vec2)> uiAt;
    // Where a UI element's rect centre shows on screen, if it is laid out.
    std::function<std::optional<Vec2>(GameObject&)> uiCenter;
    // Where each level's line goes (stdout by default).
    std::function<void(const std::string&)> print;

    void beginFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

    bool done() const { return static_cast<int>(results_.size()) >= levels_; }
    const std::vector<LevelResult>& results() const { return results_; }
    // 0 when every level was won, 1 otherwise.
    int exitStatus() const;
    // Game time the whole run may take before it is given up.
    double timeBudget() const;

  private:
    enum class Shot { Idle, FirstFlying, SecondFlying, Settling };
    struct Pair {
        Ref<GameObject> enemy;
        std::vector<Ref<Collider>> anchors;  // what the second end may strike
        const void* key = nullptr;
    };

    struct StopView;  // what a decision at a stop looks at
    StopView lookAtStop(Engine& engine) const;
    void beginLevel(Engine& engine);
    void endLevel(Engine& engine, bool won);
    void sampleCounters();
    void logStatus(Engine& engine, bool stop);
    void restartAbandoned(Engine& engine);
    const char* givingUp(Engine& engine);
    bool onStartScreen(Engine& engine);
    bool onTutorialStep(Engine& engine);
    bool atStop(Engine& engine) const;
    bool handleFinish(Engine& engine);
    bool handleFail(Engine& engine);
    ShooterState shooter(Engine& engine) const;
    void play(Engine& engine, bool stop);
    bool startPair(Engine& engine);
    bool collectKey(Engine& engine);
    void fireSecond(Engine& engine);
    void advanceShot(Engine& engine);
    void cancelShot(Engine& engine);
    std::optional<Vec2> tapPointOf(GameObject& button) const;
    bool pressWhenReady(Engine& engine, GameObject* button);
    bool pressNow(Engine& engine, const char* path);
    void tap(Engine& engine, Vec2 pixel);
    double now(Engine& engine) const;

    int levels_;
    AutoplaySettings settings_;
    std::vector<LevelResult> results_;
    std::vector<Vec2> releases_;

    // The level in play.
    bool inLevel_ = false;
    Ref<GameObject> manager_;     // the scene's GameManager object
    Ref<GameManager> abandoned_;  // a level given up on, waiting for its restart
    double nextRestart_ = 0;
    double walkSince_ = 0;  // when the player last got further while walking
    float furthestZ_ = 0;
    LevelResult current_;
    double levelStart_ = 0;
    int moneyAtStart_ = 0, levelProgressAtStart_ = 0, tutorialAtStart_ = 0;
    bool failSeen_ = false, finishSeen_ = false;
    double failSince_ = -1, nextLook_ = 0, startTapAt_ = -1, tutorialTapAt_ = -1, nextStatus_ = 0;

    // Offers seen in this run, for the alternating policy.
    int finishes_ = 0, gunOffers_ = 0;
    Ref<GameObject> gunOfferSeen_;
    bool takeGun_ = false;
    // Finish screen buttons: when each became clickable.
    std::vector<std::pair<Ref<GameObject>, double>> readySince_;
    std::vector<Ref<GameObject>> pressed_;

    // The shot in progress.
    Shot shot_ = Shot::Idle;
    double shotSince_ = 0;
    Pair pair_;
    std::vector<std::pair<std::pair<const GameObject*, const void*>, int>> tried_;
    int triesOf(const GameObject* enemy, const void* key) const;
    void markTried(const GameObject* enemy, const void* key);
};

}  // namespace snap
