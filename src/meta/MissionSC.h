// The mission board: three counted goals drawn from a table of kinds, each paying coins when
// collected; any unfinished goal can be skipped by a rewarded video. Collecting all three lights
// the three cells and grants the super prize, a ball skin the player does not own yet (ropes once
// every ball is owned), shown turning on the board. A cool-down then runs; when it is over, or
// sooner for a video, three new goals are drawn.
//
// "MissionClaim" is 1 while goals are active and 0 during the cool-down; "lastClaimedTime" is the
// wall-clock moment of the last draw or super prize. A board that finds the cool-down over when
// it starts, however long ago (past claimDeatLine too), draws new goals at once, and the checker
// that counts the cool-down down stops once it has drawn them: goals are never redrawn under a
// player who is working on them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/PlayerSo.h"
#include "engine/base/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiText.h"

namespace snap {

class MissionPref;

// One kind of goal: its key in MissonSO::Name, the row text, the counter and the ranges drawn.
struct MissionKind {
    const char* name;
    const char* text;
    int PlayerSo::*counter;
    int targetMin, targetMax, targetStep;  // target = step x uniform [min, max]
    int rewardMin, rewardMax;              // reward = 50 x uniform [min, max]
};

struct MissionSCSettings {
    static constexpr int kKinds = 9;  // every kind is drawn, "Hostage" too
    static constexpr int kRewardStep = 50;
    static constexpr float kOpenTime = 0.3f, kSwapTime = 0.35f;
    static constexpr float kPreviewTurn = 2.5f, kPrizePunch = 2, kPrizePunchTime = 1;
    static constexpr float kCellTime = 0.4f;
    static constexpr float kCoinGap = 0.04f, kCoinFlight = 0.7f, kCoinShrink = 0.5f;
    static constexpr float kCheckEvery = 1;
};

class MissionSC : public Component {
  public:
    static Ref<MissionSC> instance;
    using S = MissionSCSettings;
    static const std::array<MissionKind, S::kKinds>& kinds();
    // The kind named key, or null.
    static const MissionKind* kindNamed(const std::string& key);

    std::vector<Ref<MissionPref>> _MissPref;
    Ref<GameObject> _MissBG;
    Ref<UiModel> _MeshPresent;
    Ref<GameObject> _newIcon;
    Ref<GameObject> _TimerGO;
    Ref<UiText> _TimerMissions;
    Ref<GameObject> _ResetAds, _nextSkinGO, _Coninue;
    std::vector<Ref<GameObject>> _Cells;
    std::vector<Ref<GameObject>> Money;
    Ref<GameObject> _PartWin;
    float claimCoolDown = 0.05f;  // hours
    float claimDeatLine = 48;     // hours
    int LastRand = -1, LastRand2 = -1;
    // Beside the designer fields: where the collected coins fly to, the dimmed background that
    // closes the board, and the board's coin read-out.
    Ref<GameObject> _CoinTarget, _BGCancel;
    Ref<UiText> _CoinText;
    std::shared_ptr<PlayerSo> _PlayerSO;

    // Run time.
    bool canClaimReword = false;
    int _IntMiss = 0;
    bool Act = false;
    bool OpenNeed = false;
    int _CellCount = 0;

    static void reflect(Fields<MissionSC>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Open();
    void ADS_Reset();
    void ResetMission(bool Go);
    void Claim(GameObject* _MoneyPool);
    void Refresh();
    void GunRefresh();
    void UpdateRewordCheck();

    // The kind drawn for the next of three goals; `pick` answers a uniform integer in [0, n).
    template <class Pick>
    int drawKind(int slot, Pick pick);
    bool coolingDown() const;
    // The remaining cool-down as "mm:ss".
    std::string timerText(double hoursLeft) const;
    PlayerSo* record() const { return _PlayerSO.get(); }

  private:
    void showCoolDown(bool on, float time);
    void startChecker();
    void superPrize();
    void flyCoins(GameObject* from);
    void showPrize();
    Routine Checker();
    Routine CoinFlight(Ref<GameObject> from);
    // The board's draws come from a stream of its own: opening the board or renewing goals leaves
    // the level's random draws as they were, so a --seed run plays the same course either way.
    Random draws_;
    RoutineHandle checker_;
    bool videoAsked_ = false;
    double lastToggle_ = -1e9;
};

template <class Pick>
int MissionSC::drawKind(int slot, Pick pick) {
    int kind = pick(S::kKinds);
    if (slot == 0) return LastRand = kind;
    while (kind == LastRand || (slot > 1 && kind == LastRand2)) kind = pick(S::kKinds);
    if (slot == 1) LastRand2 = kind;
    return kind;
}

}  // namespace snap
