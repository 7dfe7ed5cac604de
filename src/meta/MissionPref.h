// One row of the mission board: a goal's text, its counter as a bar and "n/target", its reward,
// and one of three faces: the video button that skips it while unfinished, the collect button
// once the counter reaches the target, the done mark once collected. The row shows the player
// record's mission of the same index; the board hands it over when it wakes.
#pragma once

#include <memory>

#include "core/MissonSO.h"
#include "core/PlayerSo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

struct MissionPrefSettings {
    static constexpr float kCollectPunch = 1.2f, kCollectPunchTime = 0.5f;
    static constexpr float kDoneTime = 0.5f, kButtonsOutTime = 0.3f;
    static constexpr float kCountTime = 1;
    static constexpr int kCoinSounds = 20;
    static constexpr float kCoinSoundGap = 0.05f;
};

class MissionPref : public Component {
  public:
    using S = MissionPrefSettings;

    std::shared_ptr<PlayerSo> _PlayerSO;
    std::shared_ptr<MissonSO> _SO;
    Ref<UiImage> _Bar;
    Ref<UiText> _Reword, _Name, _BarText;
    Ref<GameObject> _Skip, _Collect, _Complite;
    Ref<GameObject> _transMoney;  // where the coins of a collect fly from
    int _Act = 0;                 // run time: the count shown
    bool _Compl = false;          // run time: the goal is reached

    static void reflect(Fields<MissionPref>& f);
    void OnDestroy() override;

    // Pays the reward once: GO false (a declined video) or a second call does nothing.
    void Claim(bool GO);
    void ADS_Skip();
    void Refresh();

  private:
    void showCollected(bool skipped);
    Routine CoinSounds();
    bool videoAsked_ = false;
};

}  // namespace snap
