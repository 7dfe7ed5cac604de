// The skin shop: one screen of six pages of six tiles, guns on pages 0-2, balls on 3-4 and
// ropes on 5. The player never picks what to buy: a buy button (coins or a rewarded video)
// runs a short roulette over the locked tiles of the page on screen and unlocks the one it
// stops on, which also becomes the selected skin. Bought tiles are selected by tapping them.
// A purchase is written to the save at once, before the roulette shows it: quitting during
// the roulette keeps the skin it paid for. The mission board's part of the first-frame rule
// waits for the board itself.
#pragma once

#include <memory>
#include <vector>

#include "core/PlayerSo.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Content.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiText.h"

namespace snap {

class ElemementShop;
class ShootWeb;

struct ShopSCSettings {
    static constexpr int kPages = 6, kPerPage = 6;
    static constexpr int kFirstBall = 18, kFirstRope = 30, kItems = 36;
    static constexpr int kColumns = 3;
    static constexpr float kParkX = 1300;  // where a page waits off screen
    static constexpr int kPagePrice = 400;
    static constexpr int kHideButtonUpTo = 2;  // the shop button stays hidden up to this level
    static constexpr float kOpenTime = 0.4f, kButtonPunch = 0.8f, kButtonPunchTime = 0.4f;
    static constexpr float kPreviewTurn = 2.5f, kTileTurn = 2.2f, kRopeSway = 35;
    static constexpr float kSlideTime = 0.35f;
    static constexpr float kTabPunch = 1.3f, kTabTime = 0.3f;
    static constexpr float kDotPunch = 1.2f, kDotTime = 0.5f;
    static constexpr float kPreviewTime = 0.3f;
    static constexpr float kBuyPunch = 0.7f, kBuyPunchTime = 0.5f;
    // The roulette: each tick waits longer than the last; the tick whose wait passes the limit
    // wins (the eleventh).
    static constexpr float kFirstWait = 0.02f, kFirstStep = 0.02f, kStepGrowth = 0.005f, kWaitLimit = 0.55f;
    static constexpr float kAfterWin = 1;
    static constexpr float kCountTime = 0.5f;
};

class ShopSC : public Component {
  public:
    static Ref<ShopSC> instance;
    using S = ShopSCSettings;

    bool Open = false;  // run time
    Ref<UiText> PriceText;
    Ref<GameObject> Shop, BGCancel, ButtonShop;
    TemplateRef Prefab, PrefabBall, PrefabRope;
    // The catalogue, page by page: the player record's 18 guns, 12 balls and first 6 ropes
    // (the same records, so buying here is buying there). Built at creation.
    std::vector<std::shared_ptr<Shop_SO>> _Shop_SO;
    std::vector<Ref<ElemementShop>> PrefabsActiv;    // run time: every tile by item index
    std::vector<std::shared_ptr<Material>> _mat;     // [0]: a locked gun's look
    std::shared_ptr<Material> _materialBallDefault;  // a locked ball's or rope's look
    std::vector<Color> _ColorBorder;                 // tile frames: [0] bought, [1] highlighted, [2] locked
    std::vector<Ref<ElemementShop>> elemementActiv;  // run time: the page's locked tiles
    Ref<UiImage> _ButtPrice, _ButtPriceADS;
    std::vector<std::shared_ptr<Sprite>> _ButSprite;  // coin button: [0] disabled, [1] enabled
    Ref<GameObject> _PartFx;  // the burst over a tile just won (a UI element: rays and stars)
    int PriceWheel = 0;       // run time: the page's price
    int _PlusPrice = 100;
    std::shared_ptr<PlayerSo> _Player_SO;
    Ref<ShootWeb> _ShootWeb;
    Ref<UiModel> _PresentGun, _PresentBall, _PresentRope;
    std::vector<Ref<GameObject>> _ParentShop;                     // the six pages
    std::vector<Ref<UiImage>> ButtonTop;                          // kind tabs: gun, ball, rope
    std::vector<Color> _ButtColors;                               // tabs: [0] inactive, [1] active
    int _StateNumb = 0;                                           // run time: the page on screen
    std::vector<std::vector<Ref<ElemementShop>>> _Element_Needs;  // run time: pages x 6
    Ref<UiText> _Text_State;
    std::vector<Ref<UiImage>> _StateImage;       // page dots
    std::vector<Color> _StateColor;              // dots: [0] other, [1] current
    bool _MoveHas = false, CasinoActiv = false;  // run time
    Ref<GameObject> _NewIndicator;
    std::shared_ptr<Sprite> _HasRV, _No_RV;
    // Beside the designer fields: the rarity texts' colours (common, premium, legendary), the
    // shop's own coin read-out, and the previews' shown scales.
    std::vector<Color> _RarityColors;
    Ref<UiText> _CoinText;
    float _GunPreviewScale = 1, _BallPreviewScale = 1;

    static void reflect(Fields<ShopSC>& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenClose();
    void ClassChange(int Count);
    void ChangeStateBase(int Count);
    void Prise();
    void PriseADS();
    void Reword();
    void RefreshAllBut();
    void RefreshPrice();

    // 0, 1 or 2: the page's kind; its number within the kind counts from 1.
    static TypeShop pageKind(int page);
    static int pageInKind(int page);
    static const char* rarity(int page);
    static int priceFor(int page, int boughtOnPage, int plusPrice);
    // The roulette's ticks over `count` locked tiles, the winner last; `pick` draws an
    // index in [0, count). One tile wins with no ticks.
    template <class Pick>
    static std::vector<int> rouletteTicks(int count, Pick pick);

    // Called by a tile: selects its item when bought.
    void selectItem(int index);
    // What the next purchase would pick among the page's locked tiles (tests, the bot).
    const std::vector<int>& lastTicks() const { return ticks_; }
    bool canBuyWithCoins() const;
    bool canBuyWithVideo() const;
    int currentKindFirstPage() const;

  private:
    PlayerSo* record() const;
    void buildCatalogue();
    void buildTiles();
    void placeTile(GameObject& tile, int slot) const;
    void pageIn();
    void markPage(float time);
    void slideOut(int page);
    static void showPage(GameObject* page, float x);
    void showPreviewFor(int page, float duration);
    void spinModels(bool on);
    void setBadge();
    void refreshButtons();
    void showCoins(int before);
    void startRoulette();
    void commitWinner(ElemementShop& winner);
    Routine Casino(std::vector<Ref<ElemementShop>> tiles, std::vector<int> ticks);
    void setPreviewLook(const Shop_SO& item);

    std::vector<int> ticks_;
    bool videoAsked_ = false;
    double lastToggle_ = -1e9;
};

template <class Pick>
std::vector<int> ShopSC::rouletteTicks(int count, Pick pick) {
    std::vector<int> ticks;
    if (count <= 0) return ticks;
    if (count == 1) return {0};
    float wait = S::kFirstWait, step = S::kFirstStep;
    int current = 0;
    for (;;) {
        int r = pick(count);
        if (r == current) r = (r + 1) % count;
        ticks.push_back(r);
        step += S::kStepGrowth;
        wait += step;
        if (wait >= S::kWaitLimit) return ticks;
        current = r;
    }
}

}  // namespace snap
