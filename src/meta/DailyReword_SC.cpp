/*
 * Hands out one reward per cool-down and counts the streak of claimed days. The streak and the
 * time of the last claim live in PrefStore; _canClaimReword is only the latest answer
 * UpdateState() worked out from that time. Start() and then Updater() keep the answer, the ready
 * button and the wait text current, while a tap on a tile arrives in ClaimeReword(), which pays,
 * moves the streak on and saves. refreshTiles() must run before a claim, because it puts the coin
 * amounts into the tiles.
 */
#include "meta/DailyReword_SC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "meta/DR_prefab.h"
#include "meta/StoredTime.h"
#include "settings/SoundFX.h"

namespace snap {

SNAP_COMPONENT(DailyReword_SC)

Ref<DailyReword_SC> DailyReword_SC::instance;

using S = DailyRewordSettings;

namespace {

// Renaming either key would orphan the streak or claim time that players already have stored.
constexpr const char* kStreakKey = "currentStreak";
constexpr const char* kTimeKey = "lastClaimedTimeDR";
constexpr const char* kReady = "Claim your reward!";

const bool kActions = [] {
    UiActions::add("DailyReword_SC.OpenClose", [](Button&) {
        if (DailyReword_SC* panel = DailyReword_SC::instance.get()) panel->OpenClose();
    });
    return true;
}();

float scaleOf(const GameObject* o) {
    return o ? o->transform().localScale().x : 0;
}

void setScale(GameObject* o, float s) {
    if (!o) return;
    // A tween still running would overwrite the scale set here on its next step.
    killTweens(o->transform());
    o->transform().setLocalScale(Vec3::one() * s);
}

void setTaps(GameObject* o, bool on) {
    if (Button* b = o ? o->getComponent<Button>() : nullptr) b->interactable = on;
}

}  // namespace

void DailyReword_SC::reflect(Fields<DailyReword_SC>& f) {
    f.add("_DR_Prefabs", &DailyReword_SC::_DR_Prefabs)
        .add("_RewordsCount", &DailyReword_SC::_RewordsCount)
        .add("_FX_part", &DailyReword_SC::_FX_part)
        .add("_new", &DailyReword_SC::_new)
        .add("_TextTime", &DailyReword_SC::_TextTime)
        .add("_maxStreakCount", &DailyReword_SC::_maxStreakCount, 1, 1000)
        .add("_claimCooldown", &DailyReword_SC::_claimCooldown, 0.0f, 10000.0f)
        .add("_claimDeadline", &DailyReword_SC::_claimDeadline, 0.0f, 10000.0f)
        .add("_BG_DR", &DailyReword_SC::_BG_DR)
        .add("_BGCancel", &DailyReword_SC::_BGCancel);
}

void DailyReword_SC::Awake() {
    instance = this;
    int tiles = static_cast<int>(_DR_Prefabs.size());
    if (tiles > 0 && _maxStreakCount > tiles) {
        log::warning(gameObject().path() + ": DailyReword_SC._maxStreakCount " +
                     std::to_string(_maxStreakCount) + " is more than its " + std::to_string(tiles) +
                     " day tiles; the streak wraps after the last");
        _maxStreakCount = tiles;
    }
    // ClaimeReword() takes the streak modulo this value, so it must not be 0.
    _maxStreakCount = std::max(_maxStreakCount, 1);
    // UpdateState() brings up a button only when its scale is not one, so they all start at 0.
    for (const Ref<DR_prefab>& t : _DR_Prefabs)
        if (t) setScale(t->_Button.get(), 0);
    if (GameObject* badge = _new.get()) badge->setActive(false);
    if (GameObject* bg = _BGCancel.get()) bg->setActive(false);
    if (GameObject* fx = _FX_part.get()) fx->setActive(false);
    setScale(_BG_DR.get(), 0);
}

void DailyReword_SC::OnDestroy() {
    // A newer panel may already have registered itself, and its entry must stay.
    if (instance.get() == this) instance.reset();
}

void DailyReword_SC::Start() {
    UpdateState();
    refreshTiles();
    startRoutine(Updater());
}

Routine DailyReword_SC::Updater() {
    for (;;) {
        co_await waitSeconds(S::kUpdateEvery);
        UpdateState();
    }
}

DR_prefab* DailyReword_SC::tile(int day) const {
    if (day < 0 || day >= static_cast<int>(_DR_Prefabs.size())) return nullptr;
    return _DR_Prefabs[static_cast<size_t>(day)].get();
}

int DailyReword_SC::streak() const {
    PrefStore* prefs = engine().service<PrefStore>();
    int s = prefs ? prefs->getInt(kStreakKey) : 0;
    // A stored value beyond the limit, such as 9 with a limit of 7, counts as day 0.
    return s >= 0 && s < _maxStreakCount ? s : 0;
}

void DailyReword_SC::refreshTiles() {
    int current = streak();
    for (int day = 0; day < static_cast<int>(_DR_Prefabs.size()); ++day) {
        DR_prefab* t = tile(day);
        if (!t) continue;
        // A tile without a matching reward entry pays 0.
        t->_RewordInt =
            day < static_cast<int>(_RewordsCount.size()) ? _RewordsCount[static_cast<size_t>(day)] : 0;
        t->Refresh(day, current, t->_RewordInt);
    }
}

// Hours since the last claim; `claimed` false when none is stored. A claim stored ahead of now
// (the clock moved back) is pulled back to now.
double DailyReword_SC::hoursSinceClaim(bool& claimed) {
    claimed = false;
    PrefStore* prefs = engine().service<PrefStore>();
    if (!prefs) return 0;
    std::optional<WallClock::Seconds> last = readStoredTime(*prefs, kTimeKey);
    if (!last) return 0;
    claimed = true;
    WallClock::Seconds now = wallNow(engine());
    // The assignment inside the call also updates the local copy, so the result below is 0 hours
    // and the full cool-down starts again.
    if (*last > now) writeStoredTime(*prefs, kTimeKey, *last = now);
    return hoursSince(*last, now);
}

// Rounds up to whole seconds so that the text does not reach 00:00:00 early; the 1e-3 keeps a tiny
// floating-point excess from adding a second. 1.5 hours gives 5400 seconds and 01:30:00. Hours do
// not roll over into days: 30 hours show as 30:00:00.
std::string DailyReword_SC::waitText(double hoursLeft) {
    long long seconds = std::max(0LL, static_cast<long long>(std::ceil(hoursLeft * 3600 - 1e-3)));
    char out[64];
    std::snprintf(out, sizeof out, "Come back in %02lld:%02lld:%02lld for your next reward", seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return out;
}

// Take a cool-down of 20 hours and a deadline of 48: 19 hours after the claim means waiting, 30
// means ready with the streak kept, and 50 sets the streak to 0 and is ready too. The reset also
// deletes the claim time, which then reads as never claimed, so it is not repeated at each update.
void DailyReword_SC::UpdateState() {
    PrefStore* prefs = engine().service<PrefStore>();
    if (!prefs) return;
    _canClaimReword = true;
    bool claimed = false;
    double h = hoursSinceClaim(claimed);
    if (claimed && h > _claimDeadline) {
        prefs->deleteKey(kTimeKey);
        prefs->setInt(kStreakKey, 0);
        claimed = false;
        refreshTiles();
    } else if (claimed && h < _claimCooldown) {
        _canClaimReword = false;
    }
    if (_canClaimReword) {
        // Never claimed, expired, or the cool-down is over: the current day's button shows.
        GameObject* button = tile(streak()) ? tile(streak())->_Button.get() : nullptr;
        // Acts only on the change from hidden to shown. Without the scale test each update would
        // switch on the badge that OpenClose() has hidden.
        if (button && button->transform().localScale() != Vec3::one()) {
            setScale(button, 1);
            setTaps(button, true);
            if (GameObject* badge = _new.get()) badge->setActive(true);
        }
    }
    if (UiText* text = _TextTime.get()) text->text = _canClaimReword ? kReady : waitText(_claimCooldown - h);
}

void DailyReword_SC::ClaimeReword() {
    // Checked against the clock at the tap: a second tap, or a clock moved back, pays nothing.
    UpdateState();
    PrefStore* prefs = engine().service<PrefStore>();
    if (!_canClaimReword || !prefs) return;
    _canClaimReword = false;
    // Read before the streak moves on, so the tile of the day being claimed pays and loses its
    // button.
    int s = streak();
    DR_prefab* t = tile(s);
    int coins = t ? t->_RewordInt : 0;
    writeStoredTime(*prefs, kTimeKey, wallNow(engine()));
    // With a limit of 7, day 6 is followed by (6 + 1) % 7 = 0.
    prefs->setInt(kStreakKey, (s + 1) % _maxStreakCount);
    if (GameObject* button = t ? t->_Button.get() : nullptr) {
        setTaps(button, false);
        Transform& bt = button->transform();
        killTweens(bt);
        bt.setLocalScale(Vec3::one());
        tweenPunchScale(bt, Vec3::one() * (S::kButtonPunch - 1), S::kButtonTime);
        // Waits out the punch, since both work on the scale. Ending at 0 lets UpdateState() bring
        // the button back, with its taps, when this day is due again.
        tweenScale(bt, 0.0f, S::kButtonTime).ease(Ease::InBack).delay(S::kButtonTime);
    }
    if (GameObject* fx = _FX_part.get(); fx && t) {
        RectTransform* at = fx->getComponent<RectTransform>();
        if (const RectTransform* from = t->getComponent<RectTransform>(); at && from)
            at->anchoredPosition = from->anchoredPosition;
        fx->setActive(true);
        Transform& ft = fx->transform();
        killTweens(ft);
        ft.setLocalScale(Vec3::one() * 0.2f);
        Ref<GameObject> burst = fx;
        tweenScale(ft, 1.4f, 0.6f).ease(Ease::OutCubic).onComplete([burst] {
            if (GameObject* o = burst.get()) o->setActive(false);
        });
    }
    if (GameManager* g = GameManager::instance.get(); g && g->_PlayerSO) {
        PlayerSo& p = *g->_PlayerSO;
        int before = p._Money;
        p._Money = saturatedAdd(p._Money, coins);
        if (UiText* text = g->_CoinText.get()) {
            Ref<UiText> keep = text;
            std::string real = std::to_string(p._Money);
            // Leaves the exact total in plain digits, whatever form the count wrote last.
            tweenCount(*text, before, p._Money, S::kCountTime).onComplete([keep, real] {
                if (UiText* c = keep.get()) c->text = real;
            });
        }
        if (SoundFX* fx = g->_SoundFX.get()) fx->SoundFX_Void(fx->_AC_Coin);
    }
    // Comes after the coins, the streak and the claim time have all changed, so the save does not
    // catch a half-made claim.
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
        save->Save();
    else
        prefs->save();
    refreshTiles();
    UpdateState();
}

bool DailyReword_SC::open() const {
    // A panel in mid-tween counts as open while its scale is above one half.
    return scaleOf(_BG_DR.get()) > 0.5f;
}

void DailyReword_SC::OpenClose() {
    if (GameObject* badge = _new.get()) badge->setActive(false);
    GameObject* panel = _BG_DR.get();
    if (!panel) return;
    Vec3 scale = panel->transform().localScale();
    // Toggles only from a scale of exactly one or zero; in between, a press hides the badge and
    // leaves the running tween alone.
    if (scale == Vec3::one()) {
        killTweens(panel->transform());
        tweenScale(panel->transform(), 0.0f, S::kOpenTime).ease(Ease::InBack);
        if (GameObject* bg = _BGCancel.get()) bg->setActive(false);
    } else if (scale == Vec3::zero()) {
        killTweens(panel->transform());
        tweenScale(panel->transform(), 1.0f, S::kOpenTime).ease(Ease::OutBack);
        if (GameObject* bg = _BGCancel.get()) bg->setActive(true);
        UpdateState();
    }
}

}  // namespace snap
