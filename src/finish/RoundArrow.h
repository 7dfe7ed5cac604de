// The multiplier wheel that ends a bonus level. Hidden until the bonus platform calls
// FinishStart(): then the level counts as won (advance, analytics), the panel animates in and
// the dial's arrow swings over its five sectors while the rewarded button offers what the
// sector under the arrow would pay ("???" over the chest). A paid video multiplies the award
// (the chest sector by 8 to 11, drawn at payment, and its lid opens) and counts the coins in;
// declining or an unpaid video pays nothing. Either way the next level follows.
// Once the player has chosen, nothing more is paid or restarted: a second reward callback, a
// press after a decline, a video answering after the scene has gone.
#pragma once

#include <memory>
#include <vector>

#include "core/Level_Arry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "settings/SoundFX.h"

namespace snap {

class FinishBonus;
class GameManager;
class PrefabBonus;
struct PlayerSo;

struct RoundArrowSettings {
    static constexpr float kSweepEnd = 180;
    static constexpr float kSweepTimeMin = 1.3f, kSweepTimeMax = 1.6f;
    static constexpr float kReadEvery = 0.1f;
    static constexpr int kChestFrom = 8, kChestTo = 12;  // [from, to) times the award
    static constexpr float kCaptionHideTime = 0.3f;
    static constexpr float kCompletedTime = 0.8f, kPanelTime = 0.5f, kButtonTime = 0.4f;
    static constexpr float kNoThanksDelay = 2, kNoThanksFadeTime = 0.5f, kNoThanksAlpha = 0.99f;
    static constexpr float kNoThanksHideTime = 0.2f;
    static constexpr float kPulseEvery = 1.6f, kPulseTime = 0.7f;
    static constexpr Vec3 kPulse{-0.1f, 0.1f, 0};  // toward (0.9, 1.1, 1)
    static constexpr float kChestCountTime = 0.6f;
    static constexpr float kCounterTime = 2, kCoinSoundEvery = 0.05f;
    static constexpr int kCoinSounds = 40;
    static constexpr float kPaidRestart = 4, kDeclinedRestart = 1;
};

class RoundArrow : public Component {
  public:
    std::vector<TemplateRef> _PrefabBArray;
    Ref<GameObject> _Parent;
    Ref<PrefabBonus> _PrefB;  // run time
    Ref<GameObject> _Arrow;   // run time
    Ref<GameObject> BG_Bonus;
    Ref<GameObject> _TextCompleted;
    Ref<GameObject> _Button;
    Ref<UiText> _Butttext;
    Ref<UiImage> _NoThanks;
    std::shared_ptr<Level_Arry> _LevelArry;  // how many normal level templates there are
    int Money = 100;
    float Range = 0;               // run time
    int Multipl = 1;               // run time
    bool BonusHave = false;        // run time
    Ref<FinishBonus> _FinBonusSC;  // run time
    bool _WasClick = false;        // run time

    static void reflect(Fields<RoundArrow>& f);
    void Start() override;

    void FinishStart();
    void StartRot();
    Routine RotCheck();
    void ChechCount();
    void GeneralVoid();
    void ActivGeneral(bool GO);
    void NoThanks();
    void MoneyVoid();
    void StopButton();

    // The arrow's turn about its z axis in degrees, 0 to 360.
    float arrowAngle() const;
    // The level the record moves to after a won bonus level: past the last template, the first.
    static int nextLevel(int level, int templateCount);
    bool started() const { return started_; }
    bool chosen() const { return chosen_; }

  private:
    GameManager* gm() const;
    PlayerSo* player() const;
    void createDial();
    void hidePlayScreen();
    void advanceLevel();
    void showPanel();
    void panelShown();
    void showNoThanks();
    void pulseButton();
    void restartAfter(float seconds);
    void sound(SoundFX::Clip SoundFX::*clip) const;

    Tween swing_;
    bool started_ = false;
    bool videoAsked_ = false;
    bool chosen_ = false;  // paid or declined: the wheel is done
};

}  // namespace snap
