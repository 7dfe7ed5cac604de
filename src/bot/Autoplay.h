// The autoplay bot (--autoplay N): plays N levels through the same input path a player uses.
// It reads the scene to decide, but acts only by taps at screen points, fed to Input exactly as
// a --script feeds them; UI buttons are found by name and tapped where they show, once a tap
// there reaches them. At a stop it ropes a standing enemy that holds the stop to a second end
// (TargetChoice.h), aimed with the shooter's own cast (Aiming.h). A key in sight is tapped
// whenever the shooter is ready and no rope is to be thrown: walking, or at a stop with nothing
// to aim at. On bonus courses it ropes each treasure chest of a stop to an enemy beside it. On
// the finish screen it takes or declines the offers by a fixed alternating policy; on a bonus
// level's wheel it lets the arrow swing, then takes the rewarded button or declines, alternating
// too; on the fail screen it retries. One line per level goes to stdout; the run's exit status
// is 0 when every level was won.
// The class's work is split by what it faces: Autoplay.cpp the level flow (when a level starts
// and ends, and whether it is stuck), AutoplayScreens.cpp the screens and their buttons,
// AutoplayStop.cpp the shots at a stop, AutoplayWay.cpp the shots that clear a blocked way,
// AutoplayRewards.cpp the bonus course's chests and wheel.
// AutoplayShop.cpp buys a skin on the start screen whenever the coins pay for one;
// AutoplayMeta.cpp claims the daily reward when it is ready and collects finished goals on the
// mission board there too; AutoplayChestRoom.cpp spends the keys in the chest room.
// The bot's run stands for a player who comes back every day: after each won normal level it
// moves the wall clock (WallClock) a day forward. Only the bot does; a player's run never has
// its clock moved.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bot/Aiming.h"
#include "bot/AutoplaySettings.h"
#include "bot/LevelResult.h"
#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/scene/Service.h"

namespace snap {

class ChestBonus;
class Collider;
class Engine;
class GameManager;
class GameObject;
struct PlayerSo;
class Scene;
class ShootWeb;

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
    // The level flow (Autoplay.cpp).
    void beginLevel(Engine& engine);
    void endLevel(Engine& engine, bool won);
    void finishUnloadedLevel(Engine& engine);
    void nextDay(Engine& engine);
    void sampleCounters();
    void logStatus(Engine& engine, bool stop);
    void restartAbandoned(Engine& engine);
    const char* givingUp(Engine& engine);
    bool atStop(Engine& engine) const;
    void tap(Engine& engine, Vec2 pixel);
    double now(Engine& engine) const;
    static PlayerSo& record(Engine& engine);

    // The screens (AutoplayScreens.cpp).
    bool onStartScreen(Engine& engine);
    bool onTutorialStep(Engine& engine);
    bool handleFinish(Engine& engine);
    bool handleFail(Engine& engine);
    std::optional<Vec2> tapPointOf(GameObject& button) const;
    bool pressWhenReady(Engine& engine, GameObject* button);
    bool pressNow(Engine& engine, const char* path);

    // The shots at a stop (AutoplayStop.cpp).
    enum class Shot { Idle, FirstFlying, SecondFlying, Settling };
    struct Pair {
        Ref<GameObject> enemy;
        std::vector<Ref<Collider>> anchors;  // what the second end may strike
        const void* key = nullptr;
    };
    // What a decision at a stop looks at.
    struct StopView {
        AimView aim;
        ShootWeb* shooter = nullptr;
        Vec3 player;
        bool ready() const { return aim.physics && aim.camera && shooter; }
    };
    StopView lookAtStop(Engine& engine) const;
    ShooterState shooter(Engine& engine) const;
    void play(Engine& engine, bool stop);
    bool startPair(Engine& engine);
    bool collectKey(Engine& engine);
    void fireSecond(Engine& engine);
    void advanceShot(Engine& engine);
    void cancelShot(Engine& engine);
    // The way held by remains the walk cannot push aside (AutoplayWay.cpp).
    bool wayBlocked(Engine& engine, bool stop) const;
    bool clearTheWay(Engine& engine);
    int triesOf(const GameObject* enemy, const void* key) const;
    void markTried(const GameObject* enemy, const void* key);

    // The bonus course's chests and wheel (AutoplayRewards.cpp).
    bool handleWheel(Engine& engine);
    void sampleRewards(Engine& engine);
    const std::vector<Ref<ChestBonus>>& chestsOf(Scene& scene);
    bool shootChest(Engine& engine);

    // The skin shop (AutoplayShop.cpp).
    bool handleShop(Engine& engine);
    // The daily reward and the mission board (AutoplayMeta.cpp).
    bool handleMeta(Engine& engine);
    bool handleDaily(Engine& engine);
    bool handleMissions(Engine& engine);

    // The chest room after a level won with three keys (AutoplayChestRoom.cpp).
    bool handleChestRoom(Engine& engine);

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
    double nextUnblock_ = 0;
    float furthestZ_ = 0;
    LevelResult current_;
    double levelStart_ = 0;
    int moneyAtStart_ = 0, levelProgressAtStart_ = 0, tutorialAtStart_ = 0;
    bool failSeen_ = false, finishSeen_ = false;
    bool shopDone_ = false;   // this level's shop visit is over
    double shopPressAt_ = 0;  // the shop's buttons are pressed one at a time, this far apart
    int shopPrice_ = 0;       // a coin buy pressed, waiting for its roulette
    bool dailyDone_ = false, missionsDone_ = false;  // this level's visits are over
    double metaPressAt_ = 0;                         // their buttons too are pressed one at a time
    int dailyStreak_ = -1, dailyMoney_ = 0, missionMoney_ = 0, missionsCollected_ = 0;
    double failSince_ = -1, nextLook_ = 0, startTapAt_ = -1, tutorialTapAt_ = -1, nextStatus_ = 0;

    // Offers seen in this run, for the alternating policy.
    int finishes_ = 0, gunOffers_ = 0;
    Ref<GameObject> gunOfferSeen_;
    bool takeGun_ = false;
    // The wheel: how many were seen, whether this one is taken, when it began to swing.
    int wheels_ = 0;
    // The chest room: rooms seen in this run (the video offer is taken in every other one), this
    // level's room, the coins held when it opened, the chests opened, when the video was asked.
    int rooms_ = 0;
    bool roomSeen_ = false, takeKeys_ = false;
    int roomMoney_ = 0, roomChests_ = 0;
    double keysAskedAt_ = -1;
    bool takeWheel_ = false;
    double wheelSince_ = -1;
    std::vector<std::pair<Ref<GameObject>, int>> chestShots_;  // shots at each chest
    // The scene's treasure chests, as gathered when it had seen chestsJoined_ components.
    std::vector<Ref<ChestBonus>> chests_;
    const Scene* chestScene_ = nullptr;
    uint64_t chestsJoined_ = 0;
    // Finish screen buttons: when each became clickable.
    std::vector<std::pair<Ref<GameObject>, double>> readySince_;
    std::vector<Ref<GameObject>> pressed_;

    // The shot in progress.
    Shot shot_ = Shot::Idle;
    double shotSince_ = 0;
    Pair pair_;
    std::vector<std::pair<std::pair<const GameObject*, const void*>, int>> tried_;
};

}  // namespace snap
