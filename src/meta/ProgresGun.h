// The gun-progress panel of the finish screen: after every won level past the tutorial a
// picture of the next locked gun fills up by PlusPercent. At the top the player is offered
// that gun for a rewarded video, with a 4-second countdown; letting it run out marks the gun
// as offered, so the next cycle targets another. When no gun is left to offer the same offer
// pays _ChestBonus coins. The panel hands back to the finish controller (ScaleAdsButton)
// exactly once, when it is done.
#pragma once

#include <memory>

#include "core/Shop_SO.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace snap {

struct PlayerSo;

struct ProgresGunSettings {
    static constexpr int kOfferAt = 98;  // progress at which the panel makes the offer
    static constexpr int kFull = 100;
    static constexpr int kHighAbove = 70;
    static constexpr float kHighBarY = 209;
    static constexpr float kSlideInTime = 0.5f;
    static constexpr float kSoundDelay = 1;
    static constexpr float kCountDelay = 0.5f, kCountTime = 0.6f;
    static constexpr float kHideDelay = 0.35f, kHideTime = 0.2f;
    static constexpr float kGunPunch = 1, kGunPunchTime = 0.6f;
    static constexpr float kGunTurn = 15, kGunTurnTime = 0.7f;
    static constexpr int kOfferSeconds = 4;
    static constexpr float kButtonShowTime = 0.4f;
    static constexpr float kButtonPunch = 0.3f, kButtonPunchTime = 0.5f;
    static constexpr float kTimerPunch = 0.1f, kTimerPunchTime = 0.3f;
    static constexpr float kAwayY = -2000, kAwayTime = 0.2f, kAfterVideo = 2;
    static constexpr float kBonusCountTime = 0.8f;
};

class ProgresGun : public Component {
  public:
    Ref<UiImage> _MainGun, _SliceGun;
    Ref<UiText> _TextProgress;
    Ref<GameObject> _MainBG;
    Ref<GameObject> _BarProgress;
    int _Progress = 0;                    // run time: progress at the panel's first frame
    std::shared_ptr<Shop_SO> _ActiveGun;  // run time: the target gun
    Ref<GameObject> _ADS_Button;
    Ref<UiImage> _Circle;
    Ref<UiText> _Timer_Text;
    Ref<ParticleSystem> _Part;
    int PlusPercent = 15;
    Tween MoveDown, TimerLean;  // run time: the running slide-out and countdown
    bool _GunEmpty = false;     // run time: no gun to offer, the offer is coins
    std::shared_ptr<Sprite> _ChestMoney;
    std::shared_ptr<Sprite> _GunSprite;  // shown for a gun without an icon of its own
    Ref<GameObject> _ChestText;
    int _ChestBonus = 300;
    int _Money = 0;

    static void reflect(Fields<ProgresGun>& f);
    void Start() override;

    void OpenGunProgress();
    void GunADS();
    void UnlockADSvoid(bool rewarded);
    void RefreshProgress();

  private:
    PlayerSo* player() const;
    void showTarget(const std::shared_ptr<Sprite>& sprite);
    void showProgress(int percent);
    void countEnded(int reached);
    void makeOffer();
    void offerTick();
    void offerRanOut();
    void punchGun();
    void moveAway(float delay);
    void handBack();

    int countdown_ = 0;
    bool videoAsked_ = false;
    bool handedBack_ = false;
    Tween ticks_;
};

}  // namespace snap
