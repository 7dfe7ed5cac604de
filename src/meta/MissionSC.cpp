/*
 * Runs the mission board: draws goals, counts collected ones in cells, gives a shop item for the
 * third and waits out a cool-down before drawing again. Two stored values carry the state between
 * runs: the claim key is 1 while goals are active and 0 during the wait, and the time key holds
 * the moment the wait is measured from. Awake fills the rows from the player record, then Start
 * resumes or ends the wait. Rows call Claim, whose third collect leads to superPrize and the
 * checker; the checker or a watched video leads to ResetMission and Refresh.
 */
#include "meta/MissionSC.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Level_Arry.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/ElemementShop.h"
#include "meta/MissionPref.h"
#include "meta/ShopSC.h"
#include "meta/StoredTime.h"
#include "publisher/BrennoxSDK.h"
#include "settings/SoundFX.h"

namespace snap {

SNAP_COMPONENT(MissionSC)

Ref<MissionSC> MissionSC::instance;

using S = MissionSCSettings;

namespace {

// Absent reads as 1, so a new player starts with active goals.
constexpr const char* kClaimKey = "MissionClaim";
constexpr const char* kTimeKey = "lastClaimedTime";

// The name is the key a goal stores, by which kindNamed finds its text and counter again;
// drawKind's result is an index into this table.
const std::array<MissionKind, S::kKinds> kKindTable = {{
    {"Key", "Collect Keys", &PlayerSo::_MissKey, 4, 6, 1, 3, 6},
    {"Money", "Collect Money", &PlayerSo::_MissMoney, 1, 4, 100, 2, 6},
    {"Head", "Headshots", &PlayerSo::_MissHead, 12, 24, 1, 2, 6},
    {"Knock", "KnockOut", &PlayerSo::_MissKnock, 4, 10, 1, 2, 6},
    {"Boss", "Kill Boss", &PlayerSo::_MissBoss, 1, 2, 1, 5, 8},
    {"Bomb", "Detonate bombs", &PlayerSo::_MissBomb, 3, 6, 1, 2, 6},
    {"Level", "Complete Levels", &PlayerSo::_MissLevel, 5, 9, 1, 5, 7},
    {"Wall", "Destroy the walls ", &PlayerSo::_MissWall, 2, 4, 1, 2, 6},
    {"Hostage", "Save the hostages", &PlayerSo::_MissHostage, 4, 9, 1, 3, 6},
}};

const bool kActions = [] {
    UiActions::add("MissionSC.Open", [](Button&) {
        if (MissionSC* board = MissionSC::instance.get()) board->Open();
    });
    UiActions::add("MissionSC.ADS_Reset", [](Button&) {
        if (MissionSC* board = MissionSC::instance.get()) board->ADS_Reset();
    });
    return true;
}();

void setScale(GameObject* o, float s) {
    if (!o) return;
    killTweens(o->transform());
    o->transform().setLocalScale(Vec3::one() * s);
}

void scaleTo(GameObject* o, float s, float time, Ease ease, float delay = 0) {
    if (!o) return;
    killTweens(o->transform());
    tweenScale(o->transform(), s, time).ease(ease).delay(delay);
}

void playCoin() {
    GameManager* g = GameManager::instance.get();
    if (SoundFX* fx = g ? g->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->_AC_Coin);
}

// Where an element's pivot sits in `root`'s space, adding up the centred placements between.
Vec2 pointIn(GameObject& o, const GameObject* root) {
    Vec2 at;
    // The root itself is not added, and a null root sums up to the topmost object; a button at 30
    // in a row at 100 gives 130.
    for (Transform* t = &o.transform(); t && &t->gameObject() != root; t = t->parent())
        if (const RectTransform* r = t->gameObject().getComponent<RectTransform>())
            at = at + r->anchoredPosition;
    return at;
}

// 0 in _AllBallBauth selects the ball list and 1 the rope list; above 1 there is no prize left.
// The result points into the record's own list, so it must not be kept across a change of that
// list. Null also covers an index out of range and an empty entry.
const std::shared_ptr<Shop_SO>* prizeOf(const PlayerSo& p) {
    const auto& list = p._AllBallBauth == 0 ? p._BallWebSO : p._RopeWebSO;
    if (p._AllBallBauth > 1 || p.MissionWeb < 0 || p.MissionWeb >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<size_t>(p.MissionWeb)] ? &list[static_cast<size_t>(p.MissionWeb)] : nullptr;
}

bool anyUnowned(const std::vector<std::shared_ptr<Shop_SO>>& list) {
    for (const auto& item : list)
        if (item && !item->_BuyActiv) return true;
    return false;
}

}  // namespace

const std::array<MissionKind, S::kKinds>& MissionSC::kinds() {
    return kKindTable;
}

const MissionKind* MissionSC::kindNamed(const std::string& key) {
    for (const MissionKind& k : kKindTable)
        if (key == k.name) return &k;
    return nullptr;
}

void MissionSC::reflect(Fields<MissionSC>& f) {
    f.add("_MissPref", &MissionSC::_MissPref)
        .add("_MissBG", &MissionSC::_MissBG)
        .add("_MeshPresent", &MissionSC::_MeshPresent)
        .add("_newIcon", &MissionSC::_newIcon)
        .add("_TimerGO", &MissionSC::_TimerGO)
        .add("_TimerMissions", &MissionSC::_TimerMissions)
        .add("_ResetAds", &MissionSC::_ResetAds)
        .add("_nextSkinGO", &MissionSC::_nextSkinGO)
        .add("_Coninue", &MissionSC::_Coninue)
        .add("_Cells", &MissionSC::_Cells)
        .add("Money", &MissionSC::Money)
        .add("_PartWin", &MissionSC::_PartWin)
        .add("claimCoolDown", &MissionSC::claimCoolDown, 0.0f, 10000.0f)
        .add("claimDeatLine", &MissionSC::claimDeatLine, 0.0f, 10000.0f)
        .add("LastRand", &MissionSC::LastRand, -1, S::kKinds - 1)
        .add("LastRand2", &MissionSC::LastRand2, -1, S::kKinds - 1)
        .add("_CoinTarget", &MissionSC::_CoinTarget)
        .add("_BGCancel", &MissionSC::_BGCancel)
        .add("_CoinText", &MissionSC::_CoinText)
        .add("_PlayerSO", &MissionSC::_PlayerSO);
}

// ---- creation ----------------------------------------------------------------------------

void MissionSC::Awake() {
    // A second board removes itself and leaves the first in charge, so nothing below may run for
    // it.
    if (instance && instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    instance = this;
    if (!_PlayerSO)
        if (GameManager* gm = GameManager::instance.get()) _PlayerSO = gm->_PlayerSO;
    setScale(_MissBG.get(), 0);
    if (GameObject* bg = _BGCancel.get()) bg->setActive(false);
    // Cleared before the rows are refreshed below, since a row with a goal to collect lights it
    // again.
    if (GameObject* badge = _newIcon.get()) badge->setActive(false);
    if (GameObject* burst = _PartWin.get()) burst->setActive(false);
    for (const Ref<GameObject>& coin : Money) setScale(coin.get(), 0);
    PlayerSo* p = record();
    // Seeded by the run's seed and how far the player is, so each level's board draws anew.
    uint64_t seed = engine().config().seed;
    if (seed == 0) seed = std::random_device{}();
    // Progress is spread by 7919 so the two numbers do not blur together: progress 2 at level 5
    // adds 15843, progress 5 at level 2 adds 39597.
    draws_.seed(seed * 0x9E3779B97F4A7C15ull +
                (p ? static_cast<uint64_t>(p->_LevelProgress) * 7919 + static_cast<uint64_t>(p->_Level) : 0));
    _CellCount = 0;
    for (size_t i = 0; i < _MissPref.size(); ++i) {
        MissionPref* row = _MissPref[i].get();
        if (!row) continue;
        row->_PlayerSO = _PlayerSO;
        if (p && i < p->_missions.size()) row->_SO = p->_missions[i];
        row->Refresh();
        // The number of filled cells is rebuilt from the goals already collected, so two rows with
        // ClaimWas at 1 light the first two cells, whichever rows they are.
        if (row->_SO && row->_SO->ClaimWas == 1) ++_CellCount;
    }
    for (size_t i = 0; i < _Cells.size(); ++i)
        setScale(_Cells[i].get(), static_cast<int>(i) < _CellCount ? 1 : 0);
    showPrize();
}

void MissionSC::OnDestroy() {
    // A duplicate destroyed in Awake must not clear the first board's instance.
    if (instance.get() == this) instance.reset();
}

void MissionSC::Start() {
    PrefStore* prefs = engine().service<PrefStore>();
    PlayerSo* p = record();
    if (!prefs || !p) return;
    setScale(_nextSkinGO.get(), 0);
    if (prefs->getInt(kClaimKey, 1) == 1) {
        showCoolDown(false, 0);
    } else {
        std::optional<WallClock::Seconds> last = readStoredTime(*prefs, kTimeKey);
        // A stamp older than the deadline is dropped, and without one coolingDown answers false,
        // so the goals are renewed.
        if (last && hoursSince(*last, wallNow(engine())) > claimDeatLine) {
            prefs->deleteKey(kTimeKey);
            last.reset();
        }
        if (!prefs->hasKey(kClaimKey) && !last) {
            showCoolDown(false, 0);  // first launch: the record's own goals
        } else if (coolingDown()) {
            showCoolDown(true, 0);
            startChecker();
        } else {
            // The cool-down ran out while the game was closed, however long ago.
            ResetMission(true);
        }
    }
    // A goal ready to collect opens the board, except over a guided level, which hides it.
    if (OpenNeed && p->_TutorialLevel >= Level_Arry::kTutorialsDone) Open();
}

// ---- cool-down ---------------------------------------------------------------------------

// Whether the goals are collected and the wait for new ones is on. A stored time ahead of now
// (the clock moved back) is taken as now: the wait is at most one cool-down, never longer.
bool MissionSC::coolingDown() const {
    PrefStore* prefs = engine().service<PrefStore>();
    if (!prefs || prefs->getInt(kClaimKey, 1) != 0) return false;
    std::optional<WallClock::Seconds> last = readStoredTime(*prefs, kTimeKey);
    // Without a stamp the wait cannot be measured and counts as over.
    if (!last) return false;
    WallClock::Seconds now = wallNow(engine());
    // The stamp is pulled back in the store as well, so the wait runs on normally from here. With
    // a cool-down of 24, a stamp three hours ahead gives 0 hours passed, so 24 remain and not 27.
    if (*last > now) writeStoredTime(*prefs, kTimeKey, *last = now);
    return hoursSince(*last, now) < claimCoolDown;
}

std::string MissionSC::timerText(double hoursLeft) const {
    // Rounded up, so the last part of a second still shows as 00:01; the small subtraction keeps
    // rounding noise from adding a second. Half an hour is 1800 s, less 0.001, rounded up to 1800
    // again, and prints 30:00. A negative wait is held at 0.
    long long seconds = std::max(0LL, static_cast<long long>(std::ceil(hoursLeft * 3600 - 1e-3)));
    char out[24];
    std::snprintf(out, sizeof out, "%02lld:%02lld", seconds / 60 % 60, seconds % 60);
    return out;
}

void MissionSC::UpdateRewordCheck() {
    PrefStore* prefs = engine().service<PrefStore>();
    if (!prefs) return;
    // Goals are active: the checker's work is done (it never redraws them under the player).
    if (prefs->getInt(kClaimKey, 1) != 0) {
        canClaimReword = true;
        checker_.stop();
        return;
    }
    // coolingDown also moves a future stamp back to now, so the time left worked out below cannot
    // exceed claimCoolDown.
    canClaimReword = !coolingDown();
    if (canClaimReword) {
        checker_.stop();
        ResetMission(true);
        return;
    }
    if (UiText* timer = _TimerMissions.get()) {
        std::optional<WallClock::Seconds> last = readStoredTime(*prefs, kTimeKey);
        double left = last ? claimCoolDown - hoursSince(*last, wallNow(engine())) : 0;
        timer->text = timerText(left);
    }
}

void MissionSC::startChecker() {
    checker_.stop();
    // Checks at once so the timer has its text before the first kCheckEvery has passed. The check
    // may itself renew the goals, hence the key is read again before a routine is started.
    UpdateRewordCheck();
    if (PrefStore* prefs = engine().service<PrefStore>(); prefs && prefs->getInt(kClaimKey, 1) == 0)
        checker_ = startRoutine(Checker());
}

Routine MissionSC::Checker() {
    for (;;) {
        co_await waitSeconds(S::kCheckEvery);
        UpdateRewordCheck();
    }
}

// The cool-down face (timer and the video that renews) or the goals' face.
void MissionSC::showCoolDown(bool on, float time) {
    if (time <= 0) {
        setScale(_TimerGO.get(), on ? 1 : 0);
        setScale(_ResetAds.get(), on ? 1 : 0);
        setScale(_Coninue.get(), on ? 0 : 1);
        return;
    }
    // The outgoing face shrinks first and the incoming one waits out the same time as its delay,
    // so the two do not overlap.
    if (on) {
        scaleTo(_Coninue.get(), 0, time, Ease::InBack);
        scaleTo(_ResetAds.get(), 1, time, Ease::OutBack, time);
        scaleTo(_TimerGO.get(), 1, time, Ease::OutBack, time);
    } else {
        scaleTo(_TimerGO.get(), 0, time, Ease::OutBack);
        scaleTo(_ResetAds.get(), 0, time, Ease::InBack);
        scaleTo(_Coninue.get(), 1, time, Ease::OutBack, time);
    }
}

// ---- drawing goals -----------------------------------------------------------------------

void MissionSC::Refresh() {
    PrefStore* prefs = engine().service<PrefStore>();
    PlayerSo* p = record();
    if (!prefs || !p) return;
    prefs->setInt(kClaimKey, 1);
    showCoolDown(false, S::kSwapTime);
    Random& random = draws_;
    auto pick = [&random](int n) { return random.range(0, n); };
    WallClock::Seconds now = wallNow(engine());
    for (int slot = 0; slot < PlayerSo::kMissions && slot < static_cast<int>(p->_missions.size()); ++slot) {
        MissonSO* so = p->_missions[static_cast<size_t>(slot)].get();
        if (!so) continue;
        const MissionKind& kind = kKindTable[static_cast<size_t>(drawKind(slot, pick))];
        ++_IntMiss;
        writeStoredTime(*prefs, kTimeKey, now);
        so->Name = kind.name;
        // The 1 added makes targetMax reachable, as range leaves out its upper bound: bounds 1 and
        // 4 with a step of 100 give 100, 200, 300 or 400.
        so->CountNeed = kind.targetStep * random.range(kind.targetMin, kind.targetMax + 1);
        so->Reword = S::kRewardStep * random.range(kind.rewardMin, kind.rewardMax + 1);
    }
    // Clears the whole table, not just the drawn kinds, so a goal starts from 0 whichever kind
    // came up.
    for (const MissionKind& kind : kKindTable) p->*kind.counter = 0;
    OpenNeed = false;
    for (const auto& so : p->_missions)
        if (so) so->ClaimWas = so->SkipBool = 0;
    // The rows read the new goals, the zeroed counters and the cleared ClaimWas, so an earlier
    // call would still draw the old done marks.
    for (const Ref<MissionPref>& row : _MissPref)
        if (row) row->Refresh();
    _CellCount = 0;
    for (const Ref<GameObject>& cell : _Cells) setScale(cell.get(), 0);
    GunRefresh();
}

void MissionSC::ResetMission(bool Go) {
    if (!Go) return;
    Refresh();
    setScale(_nextSkinGO.get(), 0);
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
}

void MissionSC::ADS_Reset() {
    PrefStore* prefs = engine().service<PrefStore>();
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    if (!prefs || prefs->getInt(kClaimKey, 1) != 0 || videoAsked_ || !ads || !ads->IsRewardedVideoAvailable())
        return;
    videoAsked_ = true;
    Ref<MissionSC> self = this;
    ads->ShowRewardedVideo([self](bool rewarded) {
        MissionSC* board = self.get();
        if (!board) return;
        board->videoAsked_ = false;
        PrefStore* store = board->engine().service<PrefStore>();
        // The cool-down may have run out during the video: the goals are new already.
        if (!rewarded || !store || store->getInt(kClaimKey, 1) != 0) return;
        if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
            save->DelayTime = static_cast<float>(board->engine().clock().time());
        board->checker_.stop();
        board->ResetMission(true);
    });
    if (GameManager* g = GameManager::instance.get()) g->TwinButton(_ResetAds.get());
}

// ---- collecting --------------------------------------------------------------------------

void MissionSC::Claim(GameObject* _MoneyPool) {
    int cells = static_cast<int>(_Cells.size());
    // A full row of cells starts over at the first. The test that follows also covers a board with
    // no cells, where index 0 would not exist.
    if (_CellCount >= cells) _CellCount = 0;
    if (_CellCount < cells)
        if (GameObject* cell = _Cells[static_cast<size_t>(_CellCount)].get())
            scaleTo(cell, 1, S::kCellTime, Ease::OutBounce);
    ++_CellCount;
    flyCoins(_MoneyPool);
    // The count was raised just above, so the third collect brings it to 3 and pays the prize.
    if (_CellCount > 2) superPrize();
}

void MissionSC::flyCoins(GameObject* from) {
    if (_CoinText)
        if (PlayerSo* p = record()) _CoinText->text = std::to_string(p->_Money);
    if (from && !Money.empty()) startRoutine(CoinFlight(from));
}

// The Ref is taken by value because the routine outlives the call that started it.
Routine MissionSC::CoinFlight(Ref<GameObject> from) {
    GameObject* root = _MissBG.get();
    Vec2 start = from ? pointIn(*from, root) : Vec2{};
    Vec2 end = _CoinTarget ? pointIn(*_CoinTarget, root) : Vec2{};
    for (const Ref<GameObject>& ref : Money) {
        GameObject* coin = ref.get();
        if (!coin) continue;
        Transform& t = coin->transform();
        killTweens(t);
        t.setLocalScale(Vec3::one());
        if (RectTransform* r = coin->getComponent<RectTransform>()) r->anchoredPosition = start;
        t.setLocalPosition(Vec3::zero());
        Ref<GameObject> flying = coin;
        // The coin is placed at the start and then moved by the difference as a local offset: from
        // (100, -50) to (300, 400) that is (200, 450).
        tweenLocalMove(t, {end.x - start.x, end.y - start.y, 0}, S::kCoinFlight)
            .ease(Ease::InOutCubic)
            .onComplete([flying] {
                GameObject* c = flying.get();
                if (!c) return;
                playCoin();
                tweenScale(c->transform(), 0.0f, S::kCoinShrink).ease(Ease::InCubic);
            });
        co_await waitSeconds(S::kCoinGap);
    }
}

void MissionSC::superPrize() {
    PlayerSo* p = record();
    PrefStore* prefs = engine().service<PrefStore>();
    if (!p || !prefs) return;
    if (UiModel* preview = _MeshPresent.get()) {
        Transform& t = preview->transform();
        tweenPunchScale(t, Vec3::one() * (S::kPrizePunch - 1), S::kPrizePunchTime);
    }
    if (const std::shared_ptr<Shop_SO>* prize = prizeOf(*p)) (*prize)->_BuyActiv = 1;
    if (ShopSC* s = ShopSC::instance.get()) s->RefreshAllBut();
    if (GameObject* burst = _PartWin.get()) {
        burst->setActive(true);
        Transform& t = burst->transform();
        killTweens(t);
        t.setLocalScale(Vec3::one() * 0.2f);
        Ref<GameObject> b = burst;
        tweenScale(t, 1.6f, 0.8f).ease(Ease::OutCubic).onComplete([b] {
            if (GameObject* o = b.get()) o->setActive(false);
        });
    }
    // Both values must be stored before startChecker: with the claim key still at 1 the checker
    // would stop at once, and with a stale time it could take the wait as over and renew the
    // goals.
    writeStoredTime(*prefs, kTimeKey, wallNow(engine()));
    prefs->setInt(kClaimKey, 0);
    showCoolDown(true, S::kSwapTime);
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
    startChecker();
}

// ---- the super prize ---------------------------------------------------------------------

void MissionSC::GunRefresh() {
    PlayerSo* p = record();
    if (!p) return;
    const std::shared_ptr<Shop_SO>* current = prizeOf(*p);
    // A prize still unowned is kept, so new goals do not change what the player is working
    // towards.
    if (p->_AllBallBauth <= 1 && current && !(*current)->_BuyActiv) {
        showPrize();
        return;
    }
    Random& random = draws_;
    auto choose = [&](const std::vector<std::shared_ptr<Shop_SO>>& list) {
        int n = static_cast<int>(list.size());
        // Draws again until it meets an unowned item, which gives those items equal chances. It
        // would never end on a list without one, so anyUnowned must have answered true for the
        // list first.
        for (;;) {
            int i = random.range(0, n);
            if (list[static_cast<size_t>(i)] && !list[static_cast<size_t>(i)]->_BuyActiv) return i;
        }
    };
    // Ropes come up once no ball is left to win, and 2 marks that both lists are used up.
    if (anyUnowned(p->_BallWebSO)) {
        p->_AllBallBauth = 0;
        p->MissionWeb = choose(p->_BallWebSO);
    } else if (anyUnowned(p->_RopeWebSO)) {
        p->_AllBallBauth = 1;
        p->MissionWeb = choose(p->_RopeWebSO);
    } else {
        p->_AllBallBauth = 2;
    }
    showPrize();
}

void MissionSC::showPrize() {
    UiModel* preview = _MeshPresent.get();
    PlayerSo* p = record();
    if (!preview || !p) return;
    const std::shared_ptr<Shop_SO>* prize = prizeOf(*p);
    preview->gameObject().setActive(prize != nullptr);
    if (!prize) return;
    const Shop_SO& item = **prize;
    // An item without a model, such as a rope, is shown on the mesh already in the preview, with
    // its material laid over it.
    if (item._mesh) preview->mesh = item._mesh;
    preview->material = ElemementShop::hasOwnLook(item._mesh) ? nullptr : item._Material;
}

// ---- opening -----------------------------------------------------------------------------

void MissionSC::Open() {
    double now = engine().clock().unscaledTime();
    // Taps during the running open or close animation are dropped, as a toggle there would cut it
    // short.
    if (now - lastToggle_ < S::kOpenTime) return;
    lastToggle_ = now;
    if (GameObject* badge = _newIcon.get()) badge->setActive(false);
    GameObject* panel = _MissBG.get();
    UiModel* preview = _MeshPresent.get();
    Act = !Act;
    if (GameObject* bg = _BGCancel.get()) bg->setActive(Act);
    if (Act) {
        scaleTo(panel, 1, S::kOpenTime, Ease::OutBack);
        if (preview) {
            Transform& t = preview->transform();
            // Stopping a prize punch or the turn midway can leave an odd scale or angle, so both
            // are reset before the turn starts.
            killTweens(t);
            t.setLocalScale(Vec3::one());
            t.setLocalRotation(Quat::identity());
            tweenRotateBy(t, Vec3::up(), 360, S::kPreviewTurn).ease(Ease::Linear).loops(-1);
        }
        if (PlayerSo* p = record()) {
            const std::shared_ptr<Shop_SO>* prize = prizeOf(*p);
            // After a super prize the shown item is owned, so opening the board chooses the next
            // one even during the wait.
            if (!prize || (*prize)->_BuyActiv) GunRefresh();
            if (_CoinText) _CoinText->text = std::to_string(p->_Money);
        }
        PrefStore* prefs = engine().service<PrefStore>();
        bool nextSkin =
            prefs && prefs->hasKey(kTimeKey) && prefs->hasKey(kClaimKey) && prefs->getInt(kClaimKey) == 0;
        setScale(_nextSkinGO.get(), nextSkin ? 1 : 0);
        return;
    }
    if (preview) killTweens(preview->transform());
    scaleTo(panel, 0, S::kOpenTime, Ease::InBack);
}

}  // namespace snap
