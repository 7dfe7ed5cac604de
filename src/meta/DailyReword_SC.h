// The daily reward: a row of day tiles paying growing coins. The tile of the current streak day
// offers its claim button once `_claimCooldown` hours have passed since the last claim; claiming
// pays it, starts the next cool-down and moves the streak on, wrapping after `_maxStreakCount`
// days. Missing a claim for `_claimDeadline` hours starts the streak again at day 0.
//
// "currentStreak" is the day the next claim pays; "lastClaimedTimeDR" the wall-clock moment of
// the last claim (absent: never claimed, or expired). A claim pays once however it is tapped:
// the ready state is checked against the clock at the tap itself, and a claim starts the cool-down
// before anything else. A clock moved back past the last claim counts as standing at the claim.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiText.h"

namespace snap {

class DR_prefab;

struct DailyRewordSettings {
    static constexpr float kOpenTime = 0.2f;
    static constexpr float kButtonPunch = 1.3f, kButtonTime = 0.4f;
    static constexpr float kCountTime = 0.6f;
    static constexpr float kUpdateEvery = 1;
};

class DailyReword_SC : public Component {
  public:
    static Ref<DailyReword_SC> instance;
    using S = DailyRewordSettings;

    std::vector<Ref<DR_prefab>> _DR_Prefabs;
    std::vector<int> _RewordsCount;
    Ref<GameObject> _FX_part;
    Ref<GameObject> _new;
    Ref<UiText> _TextTime;
    int _maxStreakCount = 3;
    float _claimCooldown = 24;  // hours
    float _claimDeadline = 48;  // hours
    Ref<GameObject> _BG_DR;
    // Beside the designer fields: the dimmed background that closes the panel.
    Ref<GameObject> _BGCancel;
    bool _canClaimReword = false;  // run time

    static void reflect(Fields<DailyReword_SC>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenClose();
    void ClaimeReword();
    void UpdateState();
    bool open() const;

    int streak() const;
    // "Come back in hh:mm:ss for your next reward" for a wait of `hoursLeft`.
    static std::string waitText(double hoursLeft);

  private:
    Routine Updater();
    void refreshTiles();
    DR_prefab* tile(int day) const;
    double hoursSinceClaim(bool& claimed);
};

}  // namespace snap
