// The finish controller of the game scene. At level start it may float a key over the course;
// when the level is won it shows the finish screen, adds up the award (base, knock-outs,
// headshots and a term growing with the level number), advances the level, hands over to the
// gun-progress panel, then offers a rewarded video that multiplies the award by a factor that
// counts down while the player hesitates. Collecting flies the coins into the counter and
// either invites the player into the chest room (three keys held) or goes on to the next level.
#pragma once

#include <memory>
#include <vector>

#include "core/Level_Arry.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "settings/SoundFX.h"

namespace snap {

class GameManager;
class ProgresGun;
struct PlayerSo;

struct FinishSCSettings {
    // Key placement: a draw in [0, kKeyDraw) at or above kKeyDrawFrom places one.
    static constexpr int kKeyDraw = 10, kKeyDrawFrom = 4;
    static constexpr int kMostKeysForANewOne = 2;
    static constexpr int kKeysForTheChestRoom = 3;
    static constexpr float kKeyHalfWidth = 2.12f, kKeyLow = 4.17f, kKeyHigh = 5.7f;
    static constexpr float kKeyNearestZ = 25, kKeyBeforeFinish = 6;
    static constexpr float kKeyTurnTime = 2;

    static constexpr int kOfferNormal = 5, kOfferBoss = 10;
    static constexpr int kProgressTermPerLevel = 10, kProgressTermCap = 500;
    static constexpr int kCountdownTicks = 3;
    static constexpr float kCountdownStart = 0.4f, kCountdownTick = 1;
    static constexpr float kTickPunch = 0.3f, kTickPunchTime = 0.4f;
    static constexpr Color kTickColour{1, 0.92f, 0.016f, 1};

    static constexpr float kCaptionHideTime = 0.3f;
    static constexpr float kBackgroundAlpha = 0.75f, kBackgroundFadeTime = 0.5f;
    static constexpr float kBannerShowTime = 0.6f, kBannerRise = 240, kBannerRiseTime = 1.4f;
    static constexpr float kAwardDelay = 0.5f, kAwardShowTime = 0.7f;
    static constexpr float kGunPanelDelay = 1;
    static constexpr float kTutorialButtonTime = 0.4f;
    static constexpr float kPanelHideTime = 0.2f, kCoinLineShowTime = 0.3f;
    static constexpr float kOfferShowTime = 0.4f;
    static constexpr float kNoThanksDelay = 2, kNoThanksFadeTime = 0.5f, kNoThanksAlpha = 0.99f;
    static constexpr float kLevelBarShowTime = 0.25f, kLevelBarDelay = 0.3f;

    static constexpr float kCoinSpread = 400, kCoinSpreadTime = 0.8f, kCoinStagger = 0.02f;
    static constexpr float kCoinsSpreadWait = 0.8f, kCounterTime = 0.6f, kAfterCounter = 0.4f;
    static constexpr float kNextLevelWait = 1.5f;
    static constexpr float kCoinFlyWait = 0.8f, kCoinFlyTime = 0.7f, kCoinShrinkTime = 0.5f;
    static constexpr Vec3 kCoinRest{-0.06f, -10.85f, 0};
    static constexpr float kInviteShowTime = 0.4f, kInviteHideTime = 0.3f;
    // In a scene without a chest room the invitation goes on to the next level.
    static constexpr float kNoRoomNextLevelWait = 0.5f;
};

class FinishSC : public Component {
  public:
    static Ref<FinishSC> instance;

    Ref<GameObject> _SuceButX2;  // the rewarded x-button (its UiImage shows the face)
    std::shared_ptr<Sprite> _HasRV, _NotHasRV;
    Ref<UiImage> _BackGround;
    std::vector<Color> _BGcolor;
    Ref<UiImage> _NoThanksBut, TutorialBut;
    Ref<ParticleSystem> FX_Left, FX_Right;
    std::vector<Ref<UiImage>> CoinArr;
    Ref<UiText> _CoinTextFin, _TextKO, _TextHS, _AdsMultiScore;
    Ref<GameObject> _CoinTarget;
    Ref<GameObject> _PoolCoin, _BgCoin, _BGCoinLine;
    TemplateRef _Key;
    float _FloatAxis = 90;
    Ref<GameObject> ChestInter;
    Ref<ParticleSystem> ChestInterFX;
    Ref<GameObject> _ButtonChest;
    Ref<GameObject> _KeyCollectorGO;
    Ref<ProgresGun> _ProgressGun;
    Ref<GameObject> TutorialCompl;
    int _BonysInt = 1;
    std::shared_ptr<Level_Arry> _LevelArry;  // how many normal level templates there are
    float TimeStart = 0;                     // run time
    bool _WinWas = false;                    // run time
    int _AdsMultipl = 1;                     // run time
    bool _TimerBool = false;                 // run time
    bool _NoThanks = false;                  // run time
    bool _WasClaim = false;                  // run time

    static void reflect(Fields<FinishSC>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void _FinishGO();
    Routine Finish();
    void LevelCompl();
    void ScaleAdsButton();
    void _Timer_AD();
    void Claim();
    void ClaimX2();
    void RewordADS(bool Rew);
    Routine CollectMoney();
    Routine MoveCoin(Ref<UiImage> GO);
    void OpenChestRoom();
    void MissionReset();

    // The award after the finish has added it up: base + knock-outs + headshots + level term.
    static int award(int base, int knockOuts, int headShots, int levelProgress);
    // The level the record moves to after a won normal level.
    static int nextLevel(int level, int templateCount);

  private:
    GameManager* gm() const;
    PlayerSo* player() const;
    bool bossLevel() const;
    void placeKey();
    static void spin(Ref<GameObject> key, float degrees);
    void hideAtStart();
    void showFinishScreen();
    void showAward();
    void advanceLevel();
    void countdownTick();
    void showNoThanks();
    void showLevelBar();
    void hideChoice();
    void payAward();
    void openInvitation();
    Vec3 coinTargetLocal(const UiImage& coin) const;
    void sound(SoundFX::Clip SoundFX::*clip) const;
    // Hands the player to the scene's chest room; false when the scene has none (the
    // invitation then goes on to the next level).
    bool enterChestRoom();

    bool finishRunning_ = false;
    bool chestRoomOpened_ = false;
};

}  // namespace snap
