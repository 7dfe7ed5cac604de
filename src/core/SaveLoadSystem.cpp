/*
 * Moves the player record between memory and the preference store through one list of keys,
 * forEachKey(), which Save(), Load() and the test for an earlier save walk with their own
 * callbacks. Start() has to check the record's shape before any walk, because the walk indexes the
 * skin and mission lists without bounds tests. Load() first reads the values and holds them to
 * their ranges, then checks the selections against what is owned, and logs the repairs together.
 * The pause, focus and quit hooks write only after Start() has finished, while LoaderSequence()
 * runs beside them as a routine.
 */
#include "core/SaveLoadSystem.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "core/Level_Arry.h"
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
    // Missions count from 0 here and from 1 in the keys: missionKey(1, "Need") gives "Miss2Need".
    // The odd spelling is the key the name is stored under, so correcting it would lose names
    // already saved.
    if (mission == 2 && std::string(what) == "Name") return "Mis32Name";
    return "Miss" + std::to_string(mission + 1) + what;
}

constexpr int kMax = std::numeric_limits<int>::max();

// Every skin-flag group, in the order the store reads and writes them. Entry 0 is never stored.
struct FlagGroup {
    const char* prefix;
    std::vector<std::shared_ptr<Shop_SO>> PlayerSo::*list;
    int Shop_SO::*flag;
    // The highest index stored, inclusive; with entry 0 left out, a list of n items has n - 1
    // keys.
    int last;
};
// The first three groups walk the same gun list and differ only in the flag, so each stored gun
// has three keys, such as "Raft1", "WasRaft1" and "ChestRaft1".
const FlagGroup kFlagGroups[] = {
    {"Raft", &PlayerSo::_Shop_SO, &Shop_SO::_BuyActiv, PlayerSo::kGuns - 1},
    {"WasRaft", &PlayerSo::_Shop_SO, &Shop_SO::WasSelect, PlayerSo::kGuns - 1},
    {"ChestRaft", &PlayerSo::_Shop_SO, &Shop_SO::ChestSelect, PlayerSo::kGuns - 1},
    {"Ball", &PlayerSo::_BallWebSO, &Shop_SO::_BuyActiv, PlayerSo::kBalls - 1},
    {"Rope", &PlayerSo::_RopeWebSO, &Shop_SO::_BuyActiv, PlayerSo::kRopes - 1},
};

// A stored integer and the range the game can use; a value outside it is held to it on reading.
struct Counter {
    const char* key;
    int PlayerSo::*field;
    // An entry that gives no range accepts 0 and up, so a negative count is read as 0.
    int lo = 0, hi = kMax;
};
// LevelProgress starts at 1, so a stored 0 becomes 1. The selections accept the whole int range,
// so that readInt() passes even -1 on to selectOwned() instead of turning it into item 0.
const Counter kHead[] = {{"Level", &PlayerSo::_Level},
                         {"LevelProgress", &PlayerSo::_LevelProgress, 1},
                         {"_TutorialLevel", &PlayerSo::_TutorialLevel, 0, Level_Arry::kTutorialsDone},
                         {"Money", &PlayerSo::_Money},
                         // Selections are checked against the owned items once the flags are read.
                         {"Skin", &PlayerSo::ActivSkin, std::numeric_limits<int>::min()},
                         {"SkinBall", &PlayerSo::_ActivBall, std::numeric_limits<int>::min()},
                         {"SkinRope", &PlayerSo::_ActiveRope, std::numeric_limits<int>::min()},
                         {"GunProggres", &PlayerSo::_ProgressGun},
                         // Three keys open the chest room, which takes them all.
                         {"KeyHave", &PlayerSo::_KeyHave, 0, 3}};
const Counter kMissionCounters[] = {
    {"MissBomb", &PlayerSo::_MissBomb},         {"MissBoss", &PlayerSo::_MissBoss},
    {"MissHead", &PlayerSo::_MissHead},         {"MissKey", &PlayerSo::_MissKey},
    {"MissKnock", &PlayerSo::_MissKnock},       {"MissLevel", &PlayerSo::_MissLevel},
    {"MissMoney", &PlayerSo::_MissMoney},       {"MissWall", &PlayerSo::_MissWall},
    {"MissHostage", &PlayerSo::_MissHostage},   {"MissWeb", &PlayerSo::MissionWeb},
    {"AllBall", &PlayerSo::_AllBallBauth, 0, 2}};

// Calls ints(key, field, lo, hi) for every stored integer of the record and texts(key, field)
// for every stored text, in the store's order: the one list that saving, loading and the check for
// an earlier save share.
template <class Ints, class Texts>
void forEachKey(PlayerSo& p, Ints&& ints, Texts&& texts) {
    // Fields are handed over by reference: the same walk lets Load() write into the record and
    // Save() read from it.
    for (const Counter& c : kHead) ints(c.key, p.*c.field, c.lo, c.hi);
    // Starts at 1 and trusts each list to reach g.last; a shorter one would be read past its end,
    // which the shape check in Start() is there to prevent.
    for (const FlagGroup& g : kFlagGroups)
        for (int i = 1; i <= g.last; ++i) ints(numbered(g.prefix, i), (*(p.*g.list)[i]).*g.flag, 0, 1);
    for (const Counter& c : kMissionCounters) ints(c.key, p.*c.field, c.lo, c.hi);
    for (int m = 0; m < PlayerSo::kMissions; ++m) {
        MissonSO& mission = *p._missions[m];
        ints(missionKey(m, "Need"), mission.CountNeed, 0, kMax);
        ints(missionKey(m, "Was"), mission.ClaimWas, 0, 1);
        ints(missionKey(m, "Reword"), mission.Reword, 0, kMax);
        texts(missionKey(m, "Name"), mission.Name);
    }
}

// One known key is enough to count as a save. On a first launch there is none, so Start() skips
// Load() and no list of missing keys is logged.
bool hasSavedRecord(const PrefStore& s, PlayerSo& p) {
    bool any = false;
    forEachKey(
        p, [&](const std::string& key, int&, int, int) { any = any || s.hasKey(key); },
        [&](const std::string& key, std::string&) { any = any || s.hasKey(key); });
    return any;
}

// A selection that names an item the player does not own (or none at all) falls back to the
// first owned one, or to entry 0 when nothing is owned.
bool selectOwned(int& selection, const std::vector<std::shared_ptr<Shop_SO>>& items) {
    // The range tests come first, so a stored -1 or an index past the end never reaches the
    // vector.
    auto owned = [&](int i) {
        return i >= 0 && i < static_cast<int>(items.size()) && items[static_cast<size_t>(i)]->_BuyActiv;
    };
    if (owned(selection)) return false;
    const int stored = selection;
    // With items 0 and 2 owned, a stored 1 falls back to 0; with only item 2 owned, it falls back
    // to 2.
    int first = 0;
    while (first < static_cast<int>(items.size()) && !owned(first)) ++first;
    selection = first < static_cast<int>(items.size()) ? first : 0;
    // False when nothing is owned and the selection was already 0: nothing changed, so there is no
    // repair to report.
    return selection != stored;
}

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

void SaveLoadSystem::Awake() {
    // The first copy to wake stays the instance; a later one asks for its own destruction and
    // leaves the reference alone.
    if (instance && instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    instance = this;
}

void SaveLoadSystem::Start() {
    // Stops an extra copy from loading the record a second time or making itself persistent.
    if (instance.get() != this) return;
    engine().dontDestroyOnLoad(gameObject());
    engine().clock().setTargetFrameRate(kTargetFrameRate);
    UpdateKey();
    std::string problem = _Player_SO ? _Player_SO->shapeProblem() : "no player record (_Player_SO)";
    if (!problem.empty()) {
        // Saving would address entries that are not there: keep the store untouched.
        log::error("save store: the player record cannot be saved or loaded: " + problem);
        _Player_SO = nullptr;
    }
    if (!ScenBool) {
        startRoutine(LoaderSequence());
        if (store() && _Player_SO && hasSavedRecord(*store(), *_Player_SO)) Load();
    }
    DelayTime = static_cast<float>(engine().clock().time());
    // Set even when there was nothing to load: from here on the record in memory is the one to
    // keep, and the hooks may write it.
    recordRead_ = true;
}

Routine SaveLoadSystem::LoaderSequence() {
    co_await waitSeconds(_LoadDelay);
    std::shared_ptr<const AsyncLoad> load = engine().loadSceneAsync(_GameScene);
    // A failed load ends the loop too, leaving the bar where it stands.
    while (!load->isDone && !load->failed) {
        // A progress of 0.45 aims at half a bar, and 0.9 at a full one.
        float t = clamp01(load->progress / kLoadedProgress);
        // Each frame closes part of the remaining gap: at speed 4 and 1/60 s that is about 0.067
        // of it, so a step from 0 towards 0.5 reaches about 0.033.
        barFill_ = lerpClamped(barFill_, t, _LerpTime * engine().clock().deltaTime());
        if (UiImage* bar = _Bar.get()) bar->fillAmount = barFill_;
        co_await nextFrame();
    }
}

void SaveLoadSystem::Save() {
    PrefStore* s = store();
    if (s && _Player_SO) {
        // The ranges are ignored on writing; values go out as they are and are held to their range
        // only when read.
        forEachKey(
            *_Player_SO, [s](const std::string& key, int& v, int, int) { s->setInt(key, v); },
            [s](const std::string& key, std::string& v) { s->setString(key, v); });
        // One transaction: a process killed now leaves the previous save whole.
        s->save();
    }
    // Asked again on each save, with or without a store, so a remote configuration that became
    // ready after Start() is still picked up.
    UpdateKey();
}

void SaveLoadSystem::Load() {
    PrefStore* s = store();
    PlayerSo* p = _Player_SO.get();
    if (!s || !p) return;
    repaired_.clear();
    forEachKey(
        *p, [&](const std::string& key, int& v, int lo, int hi) { readInt(*s, key, v, lo, hi); },
        [&](const std::string& key, std::string& v) { readText(*s, key, v); });
    // Has to follow the whole walk: kHead delivers the selections before the "Raft", "Ball" and
    // "Rope" flags that decide what is owned.
    const struct {
        const char* key;
        int PlayerSo::*selection;
        std::vector<std::shared_ptr<Shop_SO>> PlayerSo::*items;
    } selections[] = {{"Skin", &PlayerSo::ActivSkin, &PlayerSo::_Shop_SO},
                      {"SkinBall", &PlayerSo::_ActivBall, &PlayerSo::_BallWebSO},
                      {"SkinRope", &PlayerSo::_ActiveRope, &PlayerSo::_RopeWebSO}};
    for (const auto& sel : selections) {
        // Copied because selectOwned() overwrites the selection and the message names both
        // numbers.
        const int stored = p->*sel.selection;
        if (selectOwned(p->*sel.selection, p->*sel.items))
            repair(sel.key, "item " + std::to_string(stored) + " is not owned; holding item " +
                                std::to_string(p->*sel.selection));
    }
    if (!repaired_.empty()) {
        std::string list;
        for (const Repair& r : repaired_) list += (list.empty() ? "" : "; ") + r.key + ": " + r.why;
        log::warning("save store: " + std::to_string(repaired_.size()) +
                     " saved values could not be used as stored and were reset to their defaults or held to "
                     "their range (the rest of the record is kept): " +
                     list);
    }
}

void SaveLoadSystem::repair(const std::string& key, std::string why) {
    repaired_.push_back({key, std::move(why)});
}

// The field arrives holding its default, and both early returns leave it untouched, so the message
// can quote it as the value reset to.
void SaveLoadSystem::readInt(const PrefStore& s, const std::string& key, int& field, int lo, int hi) {
    if (!s.hasKey(key)) return repair(key, "missing or unreadable, reset to " + std::to_string(field));
    // A key of another kind answers each fallback given.
    const int v = s.getInt(key, 0);
    // A text stored under "Money" answers 0 and then 1, which differ, so it is refused; a real 0
    // answers 0 both times and passes.
    if (v != s.getInt(key, 1)) return repair(key, "not an integer, reset to " + std::to_string(field));
    // A stored KeyHave of 7 becomes 3 and is reported; a 2 passes unchanged and unreported.
    field = std::clamp(v, lo, hi);
    if (field != v)
        repair(key, std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", held to " + std::to_string(field));
}

void SaveLoadSystem::readText(const PrefStore& s, const std::string& key, std::string& field) {
    if (!s.hasKey(key)) return repair(key, "missing or unreadable, reset to \"" + field + "\"");
    const std::string v = s.getString(key);
    // The same two-fallback test as in readInt(): a stored text reads alike both times, even when
    // it is "-" itself.
    if (v != s.getString(key, "-")) return repair(key, "not a text, reset to \"" + field + "\"");
    field = v;
}

// Replaces TimerGA only when each check passes; on any early return or unreadable number the
// current interval stays.
void SaveLoadSystem::UpdateKey() {
    RemoteConfig* remote = BrennoxSDK::Remote;
    if (!remote || !BrennoxSDK::instance || !remote->IsReady(BrennoxSDK::instance->timers().now())) return;
    std::string type = remote->GetValue("Type_ctrl");
    // Only tested for being one of the two accepted values; which of them it is makes no
    // difference here.
    if (type != "1" && type != "0") return;
    std::string timer = remote->GetValue("inter_timer");
    int value = 0;
    auto [end, err] = std::from_chars(timer.data(), timer.data() + timer.size(), value);
    // The whole text must be a number that fits an int: "45" sets 45, while "45s", an empty text
    // or an overflowing number changes nothing.
    if (err == std::errc() && end == timer.data() + timer.size()) TimerGA = value;
}

float SaveLoadSystem::TimeDelay() const {
    return static_cast<float>(engine().clock().time()) - DelayTime;
}

void SaveLoadSystem::OnApplicationPause(bool paused) {
    if (paused && recordRead_) Save();
}

void SaveLoadSystem::OnApplicationFocus(bool focused) {
    if (!focused && recordRead_) Save();
}

void SaveLoadSystem::OnApplicationQuit() {
    if (recordRead_) Save();
}

void SaveLoadSystem::OnDestroy() {
    // An extra copy being destroyed must not clear the reference to the one that lives on.
    if (instance.get() == this) instance.reset();
}

}  // namespace snap
