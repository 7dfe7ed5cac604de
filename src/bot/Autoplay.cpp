#include "bot/Autoplay.h"

#include <algorithm>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/PlayerSo.h"
#include "core/Shop_SO.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "shooting/CheckMoveContinue.h"
#include "shooting/MovingPlayer.h"
#include "shooting/ShootWeb.h"

namespace snap {

Autoplay::Autoplay(int levels, AutoplaySettings settings) : levels_(levels), settings_(settings) {
    print = [](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        // Redirected output is usually block buffered, so without the flush a line could stay
        // unseen until the run ends.
        std::fflush(stdout);
    };
}

int Autoplay::exitStatus() const {
    // done() has to come first, since all_of is true for an empty list and a run cut short would
    // pass.
    bool allWon = done() && std::all_of(results_.begin(), results_.end(), [](auto& r) { return r.won; });
    return allWon ? 0 : 1;
}

double Autoplay::timeBudget() const {
    constexpr double kPerLevelSlack = 30;
    // With a levelTimeout of 100, three levels get 3 * 130 + 30 = 420 seconds.
    return levels_ * (settings_.levelTimeout + kPerLevelSlack) + kPerLevelSlack;
}

double Autoplay::now(Engine& engine) const {
    return engine.clock().time();
}

PlayerSo& Autoplay::record(Engine& engine) {
    return *engine.content().loadAsset<PlayerSo>(kPlayerRecordPath);
}

// Sends only the press; the release waits in releases_ for the next beginFrame, so the two fall in
// different frames.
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
    sampleRewards(engine);
    if (handleFail(engine) || handleWheel(engine) || handleChestRoom(engine) || handleFinish(engine)) return;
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
    // A prop or body tied across the way by a rope holds the player: let the ropes go, newest
    // first. Held on after that, the bot ropes the remains aside instead (AutoplayWay.cpp).
    double held = t - walkSince_;
    if (held > settings_.unblockAfter && held < settings_.clearWayAfter && t >= nextUnblock_ &&
        pressNow(engine, "Canvas/CancelButton")) {
        log::info("autoplay: the way is blocked; letting the newest rope go");
        nextUnblock_ = t + settings_.unblockEvery;
    }
    return t - walkSince_ > settings_.stuckAfter ? "the player stopped moving" : nullptr;
}

// A level given up on is restarted with the play screen's restart button, or the fail
// screen's retry when that is up; until the scene reloads nothing else happens.
void Autoplay::restartAbandoned(Engine& engine) {
    if (done() || now(engine) < nextRestart_) return;
    // Spaces the attempts by retryDelay while the scene has yet to reload.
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
    // Without a shooter the three shot fields read -1; without a mover its numbers read 0.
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
    shopDone_ = false;
    roomSeen_ = false;
    roomChests_ = 0;
    keysAskedAt_ = -1;
    shopPressAt_ = 0;
    shopPrice_ = 0;
    dailyDone_ = missionsDone_ = false;
    metaPressAt_ = 0;
    dailyStreak_ = -1;
    dailyMoney_ = missionMoney_ = missionsCollected_ = 0;
    failSince_ = -1;
    nextLook_ = levelStart_ + settings_.startTapDelay;  // the tap surface arms after the load
    nextStatus_ = levelStart_;
    walkSince_ = levelStart_;
    furthestZ_ = -1e9f;
    startTapAt_ = levelStart_ + settings_.startTapDelay;
    readySince_.clear();
    wheelSince_ = -1;
    chestShots_.clear();
    pressed_.clear();
    shot_ = Shot::Idle;
    tried_.clear();
}

void Autoplay::sampleCounters() {
    if (GameManager* gm = GameManager::instance.get()) {
        current_.knockOuts = gm->_IntKO;
        current_.headshots = gm->_IntHeadShot;
        // Latched until the next beginLevel, so a Fail flag that is cleared later still counts.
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
    if (won && current_.kind == LevelKind::Normal) nextDay(engine);
    if (done() && print) {
        RunSummary summary = summarise(results_);
        auto owned = [](const std::vector<std::shared_ptr<Shop_SO>>& items) {
            return static_cast<int>(std::count_if(items.begin(), items.end(),
                                                  [](const auto& item) { return item && item->_BuyActiv; }));
        };
        summary.guns = owned(p._Shop_SO);
        summary.balls = owned(p._BallWebSO);
        summary.ropes = owned(p._RopeWebSO);
        summary.keys = p._KeyHave;
        print(formatSummary(summary));
    }
    inLevel_ = false;
    manager_.reset();
}

// A day passes between two normal levels: the next start screen finds the daily reward ready
// (its cool-down is a day, its streak holds for two) and a collected board redrawn. A chosen
// course (--level) is a designer's test run and keeps the clock as it is.
void Autoplay::nextDay(Engine& engine) {
    WallClock* clock = engine.service<WallClock>();
    if (!clock || settings_.dayAfterWin <= 0 || !engine.config().levelOverride.empty()) return;
    clock->shift(settings_.dayAfterWin);
    log::info("autoplay: a day later, the wall clock reads " + WallClock::format(clock->now()));
}

void Autoplay::sceneUnloading(Engine& engine, Scene& scene) {
    GameObject* m = manager_.get();
    if (inLevel_ && m && &m->scene() == &scene) {
        sampleCounters();
        sampleRewards(engine);
        finishUnloadedLevel(engine);
    }
    chestScene_ = nullptr;  // the next scene may be built where this one was
}

void Autoplay::finishUnloadedLevel(Engine& engine) {
    PlayerSo& p = record(engine);
    bool advanced = p._LevelProgress > levelProgressAtStart_ || p._TutorialLevel > tutorialAtStart_;
    bool won = advanced && !failSeen_;
    if (!won) current_.reason = failSeen_ ? "the level failed" : "left before the finish";
    endLevel(engine, won);
}

bool Autoplay::atStop(Engine& engine) const {
    MovingPlayer* mover = engine.scene().findObjectOfType<MovingPlayer>();
    if (!mover) return true;  // a course without movement: every enemy is in reach
    // A run that never set off (nothing started the walk) is one long stop.
    CheckMoveContinue* checker = mover->_CMC.get();
    // Zero speed alone is not enough: once the walk has started, the checker must also report a
    // stop.
    return mover->_Speed == 0 && (!mover->_StartBool || (checker && checker->_Stop));
}

}  // namespace snap
