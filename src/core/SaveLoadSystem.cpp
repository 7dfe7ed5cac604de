/*
 * Carries the player record between memory and the preference store, and brings up the game scene
 * behind a progress bar. Start checks the record's shape, starts the loader sequence and loads an
 * existing save; pause, focus loss and quit write the record back. Tables of keys and member
 * pointers drive both directions, so Save and Load must agree on them. The object survives scene
 * changes and is reached through the static instance.
 */
#include "core/SaveLoadSystem.h"

#include <charconv>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "publisher/BrennoxSDK.h"

namespace snap {

SNAP_COMPONENT(SaveLoadSystem)

Ref<SaveLoadSystem> SaveLoadSystem::instance;

namespace {

constexpr int kTargetFrameRate = 60;
// The platform reports 90 % while a scene waits to be switched in: the bar is full there.
constexpr float kLoadedProgress = 0.9f;

std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// "Miss1Need" ... ; the third mission's name key is spelled "Mis32Name".
std::string missionKey(int mission, const char* what) {
    // Mission indices count from 0 and keys from 1: mission 0 gives "Miss1Need", mission 2 gives
    // "Miss3Need" but "Mis32Name". Existing saves use these spellings, so changing one would
    // orphan the stored value.
    if (mission == 2 && std::string(what) == "Name") return "Mis32Name";
    return "Miss" + std::to_string(mission + 1) + what;
}

// Every skin-flag group, in the order the store reads and writes them.
struct FlagGroup {
    // Member pointers name a list in the record and a flag in its items, so one loop serves every
    // group. The last index is inclusive.
    const char* prefix;
    std::vector<std::shared_ptr<Shop_SO>> PlayerSo::*list;
    int Shop_SO::*flag;
    int last;
};
// Keys start at 1: with 18 guns the first group covers "Raft1" to "Raft17". Entry 0 of each list
// has no key, so its flags are neither saved nor loaded. The gun list appears three times, once
// for each of its flags.
const FlagGroup kFlagGroups[] = {
    {"Raft", &PlayerSo::_Shop_SO, &Shop_SO::_BuyActiv, PlayerSo::kGuns - 1},
    {"WasRaft", &PlayerSo::_Shop_SO, &Shop_SO::WasSelect, PlayerSo::kGuns - 1},
    {"ChestRaft", &PlayerSo::_Shop_SO, &Shop_SO::ChestSelect, PlayerSo::kGuns - 1},
    {"Ball", &PlayerSo::_BallWebSO, &Shop_SO::_BuyActiv, PlayerSo::kBalls - 1},
    {"Rope", &PlayerSo::_RopeWebSO, &Shop_SO::_BuyActiv, PlayerSo::kRopes - 1},
};

struct Counter {
    const char* key;
    int PlayerSo::*field;
};
// This table is for saving and the next for loading. They must hold the same key and field pairs,
// or a counter would be written and never read back, or the reverse.
const Counter kHead[] = {{"Level", &PlayerSo::_Level},
                         {"LevelProgress", &PlayerSo::_LevelProgress},
                         {"_TutorialLevel", &PlayerSo::_TutorialLevel},
                         {"Money", &PlayerSo::_Money},
                         {"Skin", &PlayerSo::ActivSkin},
                         {"SkinBall", &PlayerSo::_ActivBall},
                         {"SkinRope", &PlayerSo::_ActiveRope},
                         {"GunProggres", &PlayerSo::_ProgressGun},
                         {"KeyHave", &PlayerSo::_KeyHave}};
// Load reads the head keys in its own order.
const Counter kHeadLoadOrder[] = {{"Money", &PlayerSo::_Money},
                                  {"Skin", &PlayerSo::ActivSkin},
                                  {"SkinBall", &PlayerSo::_ActivBall},
                                  {"SkinRope", &PlayerSo::_ActiveRope},
                                  {"GunProggres", &PlayerSo::_ProgressGun},
                                  {"KeyHave", &PlayerSo::_KeyHave},
                                  {"Level", &PlayerSo::_Level},
                                  {"LevelProgress", &PlayerSo::_LevelProgress},
                                  {"_TutorialLevel", &PlayerSo::_TutorialLevel}};
// Save and Load share this table, so a counter added here is handled in both directions.
const Counter kMissionCounters[] = {
    {"MissBomb", &PlayerSo::_MissBomb},       {"MissBoss", &PlayerSo::_MissBoss},
    {"MissHead", &PlayerSo::_MissHead},       {"MissKey", &PlayerSo::_MissKey},
    {"MissKnock", &PlayerSo::_MissKnock},     {"MissLevel", &PlayerSo::_MissLevel},
    {"MissMoney", &PlayerSo::_MissMoney},     {"MissWall", &PlayerSo::_MissWall},
    {"MissHostage", &PlayerSo::_MissHostage}, {"MissWeb", &PlayerSo::MissionWeb},
    {"AllBall", &PlayerSo::_AllBallBauth}};

}  // namespace

void SaveLoadSystem::reflect(Fields<SaveLoadSystem>& f) {
    f.add("_Player_SO", &SaveLoadSystem::_Player_SO)
        .add("TimerGA", &SaveLoadSystem::TimerGA)
        .add("_Bar", &SaveLoadSystem::_Bar)
        .add("ScenBool", &SaveLoadSystem::ScenBool)
        .add("_LerpTime", &SaveLoadSystem::_LerpTime)
        .add("_LoadDelay", &SaveLoadSystem::_LoadDelay, 0.0f, 60.0f)
        .add("_GameScene", &SaveLoadSystem::_GameScene);
}

PrefStore* SaveLoadSystem::store() const {
    return engine().service<PrefStore>();
}

// The first instance to wake stays registered; a later one, such as from a reloaded loader scene,
// destroys its whole object.
void SaveLoadSystem::Awake() {
    if (instance && instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    instance = this;
}

void SaveLoadSystem::Start() {
    // Keeps an unregistered duplicate away from the clock, the store and the loader sequence.
    if (instance.get() != this) return;
    engine().dontDestroyOnLoad(gameObject());
    engine().clock().setTargetFrameRate(kTargetFrameRate);
    UpdateKey();
    std::string problem = _Player_SO ? _Player_SO->shapeProblem() : "no player record (_Player_SO)";
    if (!problem.empty()) {
        // Saving would address entries that are not there: keep the store untouched.
        log::error("save store: the player record cannot be saved or loaded: " + problem);
        // With no record, Save and Load skip the store. Only this reference is dropped; other
        // holders of the shared record keep it.
        _Player_SO = nullptr;
    }
    if (!ScenBool) {
        startRoutine(LoaderSequence());
        // The "Level" key marks that a save exists. Without it Load is skipped, so a first launch
        // keeps the authored defaults.
        if (store() && store()->hasKey("Level") && _Player_SO) Load();
    }
    // The pacing clock starts here, so the first interval is counted from this object's start.
    DelayTime = static_cast<float>(engine().clock().time());
}

Routine SaveLoadSystem::LoaderSequence() {
    co_await waitSeconds(_LoadDelay);
    std::shared_ptr<const AsyncLoad> load = engine().loadSceneAsync(_GameScene);
    // A failed load also ends the loop, leaving the bar at its last fill.
    while (!load->isDone && !load->failed) {
        // Progress 0.45 gives a target of 0.5. At speed 4 and a 0.02 s frame the bar covers 8 % of
        // the gap, so from 0 it moves to 0.04.
        float t = clamp01(load->progress / kLoadedProgress);
        barFill_ = lerpClamped(barFill_, t, _LerpTime * engine().clock().deltaTime());
        if (UiImage* bar = _Bar.get()) bar->fillAmount = barFill_;
        co_await nextFrame();
    }
}

// Writes the record only when both store and record exist, but refreshes the remote threshold in
// either case.
void SaveLoadSystem::Save() {
    PrefStore* s = store();
    PlayerSo* p = _Player_SO.get();
    if (s && p) {
        for (const Counter& c : kHead) s->setInt(c.key, p->*c.field);
        // Reads as: take the group's list from the record, dereference entry i, pick the group's
        // flag. Nothing is tested here; the shape check in Start is what makes the indexing and
        // dereferencing valid.
        for (const FlagGroup& g : kFlagGroups)
            for (int i = 1; i <= g.last; ++i) s->setInt(numbered(g.prefix, i), (*(p->*g.list)[i]).*g.flag);
        for (const Counter& c : kMissionCounters) s->setInt(c.key, p->*c.field);
        // SkipBool is the one mission field left out of the save.
        for (int m = 0; m < PlayerSo::kMissions; ++m) {
            MissonSO& mission = *p->_missions[m];
            s->setInt(missionKey(m, "Need"), mission.CountNeed);
            s->setInt(missionKey(m, "Was"), mission.ClaimWas);
            s->setInt(missionKey(m, "Reword"), mission.Reword);
            s->setString(missionKey(m, "Name"), mission.Name);
        }
        // One transaction: a process killed now leaves the previous save whole.
        s->save();
    }
    UpdateKey();
}

// Overwrites the record in place, so everything sharing it sees the loaded values. They are taken
// as stored, with no range check.
void SaveLoadSystem::Load() {
    PrefStore* s = store();
    PlayerSo* p = _Player_SO.get();
    if (!s || !p) return;
    for (const Counter& c : kHeadLoadOrder) p->*c.field = s->getInt(c.key);
    for (const FlagGroup& g : kFlagGroups)
        for (int i = 1; i <= g.last; ++i) (*(p->*g.list)[i]).*g.flag = s->getInt(numbered(g.prefix, i));
    for (const Counter& c : kMissionCounters) p->*c.field = s->getInt(c.key);
    for (int m = 0; m < PlayerSo::kMissions; ++m) {
        MissonSO& mission = *p->_missions[m];
        mission.CountNeed = s->getInt(missionKey(m, "Need"));
        mission.ClaimWas = s->getInt(missionKey(m, "Was"));
        mission.Reword = s->getInt(missionKey(m, "Reword"));
        mission.Name = s->getString(missionKey(m, "Name"));
    }
}

// Changes TimerGA only when every step succeeds; otherwise the previous threshold stays in force.
void SaveLoadSystem::UpdateKey() {
    RemoteConfig* remote = BrennoxSDK::Remote;
    if (!remote || !BrennoxSDK::instance || !remote->IsReady(BrennoxSDK::instance->timers().now())) return;
    std::string type = remote->GetValue("Type_ctrl");
    // Either value lets the timer through; anything else, including an empty answer, means the
    // configuration is not used.
    if (type != "1" && type != "0") return;
    std::string timer = remote->GetValue("inter_timer");
    int value = 0;
    // The whole text must be one integer that fits: "45" sets 45, while "45s", an empty string or
    // an overflowing number changes nothing.
    auto [end, err] = std::from_chars(timer.data(), timer.data() + timer.size(), value);
    if (err == std::errc() && end == timer.data() + timer.size()) TimerGA = value;
}

float SaveLoadSystem::TimeDelay() const {
    return static_cast<float>(engine().clock().time()) - DelayTime;
}

// Mobile systems may kill a paused app without a quit event, so this can be the last chance to
// save.
void SaveLoadSystem::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveLoadSystem::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void SaveLoadSystem::OnApplicationQuit() {
    Save();
}

void SaveLoadSystem::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a duplicate leaves the
    // surviving one reachable.
    if (instance.get() == this) instance.reset();
}

}  // namespace snap
