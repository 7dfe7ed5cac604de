// The chest room, entered from the finish screen with three keys. Each tap on a chest flies the
// next key into it; the chest bursts into coins that fly into the counter. When the three keys
// are spent a rewarded video offers three more, and with those one chest (at the latest the
// second) holds the super prize: a gun skin the player does not own yet, granted and equipped
// at once, or a coin sum when every gun is owned. After the extra set the next level starts.
#pragma once

#include <memory>
#include <vector>

#include "core/Shop_SO.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Routine.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiText.h"
#include "settings/SoundFX.h"

namespace snap {

class Chest_item;
class FinishSC;
struct PlayerSo;

struct ChestRoomSettings {
    static constexpr int kKeysPerSet = 3;
    static constexpr float kBackgroundAlpha = 0.75f, kBackgroundFadeTime = 0.5f;
    static constexpr float kPoolShowTime = 0.6f;
    static constexpr float kWobbleStagger = 0.08f, kWobbleEvery = 2.5f, kWobbleAngle = 15, kWobbleTime = 0.7f;
    static constexpr float kPromptDelay = 2, kPromptPunch = 0.8f, kPromptTime = 1.5f, kPromptHideTime = 0.2f;
    static constexpr float kChestPunch = 1.2f, kChestPunchTime = 0.4f;
    static constexpr float kKeyFlyTime = 0.85f, kKeyShrinkTime = 0.2f;
    // With the extra keys, a draw in [0, kSuperDraw) at or above kSuperFrom holds the prize.
    static constexpr int kSuperDraw = 10, kSuperFrom = 6;
    static constexpr float kRevealTime = 0.4f, kChestHideTime = 0.2f, kBonusCountTime = 0.8f;
    static constexpr float kBurstScale = 1.6f, kBurstTime = 0.9f;
    static constexpr float kRowWait = 0.2f, kCoinPopTime = 0.1f, kCoinSpread = 200, kCoinSpreadTime = 0.6f;
    static constexpr float kCoinStagger = 0.02f, kBeforeCount = 1, kCountTime = 0.6f;
    static constexpr float kCoinFlyWait = 0.7f, kCoinFlyTime = 0.7f, kCoinRestTime = 0.7f,
                           kCoinShrinkTime = 0.5f;
    static constexpr float kRestartAfterExtraSet = 4;
    static constexpr float kOfferDelay = 1, kOfferShowTime = 0.4f;
    static constexpr float kNoThanksDelay = 2.5f, kNoThanksFadeTime = 0.5f, kNoThanksAlpha = 0.99f;
    static constexpr float kOfferHideTime = 0.2f, kKeysBackTime = 0.2f;
};

class ChestRoom : public Component {
  public:
    static Ref<ChestRoom> instance;

    Ref<UiImage> _BG;
    Ref<GameObject> _Pool;
    std::vector<Ref<GameObject>> _Chests;  // in the order their wobble starts
    Ref<GameObject> _TextSelect;
    std::vector<Ref<GameObject>> Keys;  // the three key icons, in the order they are used
    int _KeysInt = 0;                   // run time: keys spent from the current set
    Ref<GameObject> _PlusKeys;
    Ref<UiImage> _TextNoThanks;
    std::shared_ptr<Sprite> _HasRV, NoHasRV;
    Ref<FinishSC> _Finish;
    TemplateRef _MoeyPrefab;
    Ref<GameObject> _PoolMoney;
    int N = 3, M = 6;
    std::vector<std::vector<Ref<GameObject>>> _Money;  // run time: one row of coins per opened chest
    int _IntMon = 0;                                   // run time
    Ref<UiImage> _SuperPrize;
    std::shared_ptr<Shop_SO> _SuperPrizeSO;  // run time
    int SkinGunNumb = -1;                    // run time
    bool HasSuper = true;
    bool _SuperBool = false;  // run time
    std::shared_ptr<Sprite> _ChestMoney;
    Ref<UiText> _ChestText;
    int _ChestBonus = 500;
    Ref<GameObject> SuperFX;  // a burst shown where the super prize is revealed
    bool _WasKey = false;     // run time
    bool AddKeyWas = false;   // run time
    // Beside the designer fields above: the prize gun turning in the preview (our guns are
    // models, not pictures), the room's own coin counter (the game's counter lies under the
    // dimmed background) and where the coins fly.
    Ref<UiModel> _SuperModel;
    Ref<UiText> _CoinText;
    Ref<GameObject> _CoinTarget;

    static void reflect(Fields<ChestRoom>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenChestRoom();
    void RefreshSuper();
    Routine ChestMove();
    Routine ChestRota(Ref<GameObject> Go);
    void TextPunch();
    void ADSKey();
    void AddKey(bool reword);
    void PlusKeyUnlock();
    Routine MoneyFX(Ref<GameObject> chest, int before, int after);
    Routine MoveCoin(Ref<GameObject> GO);
    void WasGun();
    // The no-thanks button: the prize shown is remembered (WasGun) and the next level starts.
    void NoThanks();

    // What Chest_item asks of the room.
    void openChest(Chest_item& chest);    // a tap: spends a key if one is left
    void revealChest(Chest_item& chest);  // the key arrived

    // The super prize candidates by the rule: unowned guns not shown before, else any unowned.
    static std::vector<int> prizeCandidates(const PlayerSo& p);
    // Whether the chest opened with this key holds the super prize; draw is in [0, kSuperDraw).
    static bool holdsSuper(bool extraSet, bool given, int keysSpent, int draw);

    bool isOpen() const { return open_; }

  private:
    PlayerSo* record() const;
    void buildCoinGrid();
    void showPrize(UiImage* image, UiModel* model) const;
    void grantSuper(Chest_item& chest);
    void payCoins(Chest_item& chest);
    Vec3 localPointOf(GameObject& target, Transform& space) const;
    void countCoins(int before, int after, float duration);
    void save() const;
    void sound(SoundFX::Clip SoundFX::*clip) const;

    bool open_ = false, leaving_ = false, videoAsked_ = false;
};

}  // namespace snap
