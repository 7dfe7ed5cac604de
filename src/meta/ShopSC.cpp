/*
 * Sells gun, ball and rope skins from a paged panel, where a purchase buys a roulette draw among
 * the locked items of the page on screen. Awake joins the three item lists into one catalogue and
 * builds the tiles from it; a tile's Index is its catalogue position from then on. RefreshPrice
 * fills elemementActiv and PriceWheel for the current page, and the buy checks, the buttons and
 * the roulette rely on them, so it must run after a page change or an unlock. Prise and PriseADS
 * meet in startRoulette, which stores the win before Casino plays the show. CasinoActiv blocks
 * buying, paging and closing during the show, and _MoveHas blocks paging during a slide.
 */
#include "meta/ShopSC.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/Level_Arry.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/scene/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "meta/ElemementShop.h"
#include "publisher/BrennoxSDK.h"
#include "settings/SoundFX.h"
#include "shooting/ShootWeb.h"

namespace snap {

SNAP_COMPONENT(ShopSC)

Ref<ShopSC> ShopSC::instance;

using S = ShopSCSettings;

namespace {

// Records that the shop has been opened once. Start tests whether the key exists and does not read
// its value.
constexpr const char* kShopKey = "Shop";
constexpr const char* kPageDone = "ALL OWNED";
constexpr float kTileStepX = 300, kTileStepY = 310;
constexpr float kBurstScale = 1.6f, kBurstTime = 0.6f;

// Lets the button actions name a method without each testing the instance; with no shop in the
// scene a tap does nothing.
void withShop(void (ShopSC::*action)()) {
    if (ShopSC* shop = ShopSC::instance.get()) (shop->*action)();
}

// Registered during static start-up. The argument is part of the action's name, as in
// "ShopSC.ClassChange.-1", and is captured by value because the loop variable is gone when the
// button is pressed. A further page needs its number in the list below before a button can jump to
// it.
const bool kActions = [] {
    UiActions::add("ShopSC.OpenClose", [](Button&) { withShop(&ShopSC::OpenClose); });
    UiActions::add("ShopSC.Prise", [](Button&) { withShop(&ShopSC::Prise); });
    UiActions::add("ShopSC.PriseADS", [](Button&) { withShop(&ShopSC::PriseADS); });
    for (int count : {-1, 1})
        UiActions::add("ShopSC.ClassChange." + std::to_string(count), [count](Button&) {
            if (ShopSC* shop = ShopSC::instance.get()) shop->ClassChange(count);
        });
    for (int page : {0, 3, 5})
        UiActions::add("ShopSC.ChangeStateBase." + std::to_string(page), [page](Button&) {
            if (ShopSC* shop = ShopSC::instance.get()) shop->ChangeStateBase(page);
        });
    return true;
}();

void playSound(SoundFX::Clip SoundFX::*clip) {
    GameManager* g = GameManager::instance.get();
    if (SoundFX* fx = g ? g->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

// "Punches to" a scale: the peak of the punch, above or below the resting size of 1.
void punchTo(GameObject* o, float peak, float duration) {
    if (!o) return;
    Transform& t = o->transform();
    // An earlier punch may have stopped part-way, so the scale is put back to 1 first; otherwise
    // repeated taps would leave the object resting at the wrong size.
    killTweens(t);
    t.setLocalScale(Vec3::one());
    // The tween takes an offset from the resting size: a peak of 1.2 gives 0.2 and a peak of 0.9
    // gives -0.1.
    tweenPunchScale(t, Vec3::one() * (peak - 1), duration);
}

template <class T>
GameObject* objectOf(Ref<T>& ref) {
    T* c = ref.get();
    return c ? &c->gameObject() : nullptr;
}

void setScale(GameObject* o, float s) {
    if (o) o->transform().setLocalScale(Vec3::one() * s);
}

void setX(GameObject* o, float x) {
    if (!o) return;
    Transform& t = o->transform();
    Vec3 at = t.localPosition();
    t.setLocalPosition({x, at.y, at.z});
}

}  // namespace

void ShopSC::reflect(Fields<ShopSC>& f) {
    f.add("PriceText", &ShopSC::PriceText)
        .add("Shop", &ShopSC::Shop)
        .add("BGCancel", &ShopSC::BGCancel)
        .add("ButtonShop", &ShopSC::ButtonShop)
        .add("Prefab", &ShopSC::Prefab)
        .add("PrefabBall", &ShopSC::PrefabBall)
        .add("PrefabRope", &ShopSC::PrefabRope)
        .add("_mat", &ShopSC::_mat)
        .add("_materialBallDefault", &ShopSC::_materialBallDefault)
        .add("_ColorBorder", &ShopSC::_ColorBorder)
        .add("_ButtPrice", &ShopSC::_ButtPrice)
        .add("_ButtPriceADS", &ShopSC::_ButtPriceADS)
        .add("_ButSprite", &ShopSC::_ButSprite)
        .add("_PartFx", &ShopSC::_PartFx)
        .add("_PlusPrice", &ShopSC::_PlusPrice, 0, 100000)
        .add("_Player_SO", &ShopSC::_Player_SO)
        .add("_ShootWeb", &ShopSC::_ShootWeb)
        .add("_PresentGun", &ShopSC::_PresentGun)
        .add("_PresentBall", &ShopSC::_PresentBall)
        .add("_PresentRope", &ShopSC::_PresentRope)
        .add("_ParentShop", &ShopSC::_ParentShop)
        .add("ButtonTop", &ShopSC::ButtonTop)
        .add("_ButtColors", &ShopSC::_ButtColors)
        .add("_Text_State", &ShopSC::_Text_State)
        .add("_StateImage", &ShopSC::_StateImage)
        .add("_StateColor", &ShopSC::_StateColor)
        .add("_NewIndicator", &ShopSC::_NewIndicator)
        .add("_HasRV", &ShopSC::_HasRV)
        .add("_No_RV", &ShopSC::_No_RV)
        .add("_RarityColors", &ShopSC::_RarityColors)
        .add("_CoinText", &ShopSC::_CoinText)
        .add("_GunPreviewScale", &ShopSC::_GunPreviewScale, 0.0f, 10.0f)
        .add("_BallPreviewScale", &ShopSC::_BallPreviewScale, 0.0f, 10.0f);
}

// ---- pages and prices --------------------------------------------------------------------

TypeShop ShopSC::pageKind(int page) {
    // The kind limits are item indices, so dividing by the page size turns them into page numbers.
    // This holds as long as each kind begins on a page of its own.
    if (page < S::kFirstBall / S::kPerPage) return TypeShop::Gun;
    if (page < S::kFirstRope / S::kPerPage) return TypeShop::Ball;
    return TypeShop::Rope;
}

int ShopSC::pageInKind(int page) {
    switch (pageKind(page)) {
        case TypeShop::Gun:
            // Counted from 1 because priceFor multiplies by it: the first page of each kind costs
            // one kPagePrice, not zero.
            return page + 1;
        case TypeShop::Ball:
            return page - S::kFirstBall / S::kPerPage + 1;
        case TypeShop::Rope:
            break;
    }
    return page - S::kFirstRope / S::kPerPage + 1;
}

const char* ShopSC::rarity(int page) {
    // markPage picks the text colour by the same page numbers, so the two must be changed
    // together.
    switch (page) {
        case 1:
        case 4:
            return "PREMIUM";
        case 2:
            return "LEGENDARY";
        default:
            return "COMMON";
    }
}

int ShopSC::priceFor(int page, int boughtOnPage, int plusPrice) {
    // The price rises with the page within its kind and with each item already bought there. The
    // second page of a kind with three items bought costs 2 x kPagePrice + 3 x plusPrice.
    return S::kPagePrice * pageInKind(page) + plusPrice * boughtOnPage;
}

int ShopSC::currentKindFirstPage() const {
    switch (pageKind(_StateNumb)) {
        case TypeShop::Gun:
            return 0;
        case TypeShop::Ball:
            return S::kFirstBall / S::kPerPage;
        case TypeShop::Rope:
            break;
    }
    return S::kFirstRope / S::kPerPage;
}

PlayerSo* ShopSC::record() const {
    return _Player_SO.get();
}

bool ShopSC::canBuyWithCoins() const {
    const PlayerSo* p = record();
    // PriceWheel and elemementActiv are as fresh as the last RefreshPrice, so the answer is for
    // the page that call looked at.
    return p && !CasinoActiv && !elemementActiv.empty() && p->_Money >= PriceWheel;
}

bool ShopSC::canBuyWithVideo() const {
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    // videoAsked_ refuses a second request until the first video has answered.
    return ads && ads->IsRewardedVideoAvailable() && !CasinoActiv && !videoAsked_ && !elemementActiv.empty();
}

// ---- creation ----------------------------------------------------------------------------

void ShopSC::Awake() {
    // A second shop destroys its own object and returns before building anything, so the first one
    // keeps the instance.
    if (instance && instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    instance = this;
    // The record must be settled before buildCatalogue reads it, and buildTiles in turn needs the
    // finished catalogue.
    if (!_Player_SO)
        if (GameManager* gm = GameManager::instance.get()) _Player_SO = gm->_PlayerSO;
    buildCatalogue();
    buildTiles();
    // The panel is hidden by scale so that OpenClose can grow and shrink it, while the background
    // is really switched off.
    if (GameObject* panel = Shop.get()) panel->transform().setLocalScale(Vec3::zero());
    if (GameObject* bg = BGCancel.get()) bg->setActive(false);
    for (Ref<UiModel>* preview : {&_PresentGun, &_PresentBall, &_PresentRope})
        setScale(objectOf(*preview), 0);
}

void ShopSC::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here and must not clear the instance of
    // the shop that stays.
    if (instance.get() == this) instance.reset();
}

void ShopSC::buildCatalogue() {
    _Shop_SO.clear();
    PlayerSo* p = record();
    if (!p) return;
    auto take = [this](const std::vector<std::shared_ptr<Shop_SO>>& items, size_t count) {
        // Pads a short list with nulls and cuts a long one, so each kind keeps its fixed start in
        // the catalogue. If the ball list is two items short, two nulls follow it and the first
        // rope is still at kFirstRope.
        for (size_t i = 0; i < count; ++i) _Shop_SO.push_back(i < items.size() ? items[i] : nullptr);
    };
    take(p->_Shop_SO, S::kFirstBall);
    take(p->_BallWebSO, S::kFirstRope - S::kFirstBall);
    take(p->_RopeWebSO, S::kItems - S::kFirstRope);
}

void ShopSC::buildTiles() {
    // Both tables get their full size first, so a position without an item or tile holds an empty
    // reference. Code that walks them has to test each entry.
    PrefabsActiv.assign(S::kItems, {});
    _Element_Needs.assign(S::kPages, std::vector<Ref<ElemementShop>>(S::kPerPage));
    for (int page = 0; page < S::kPages && page < static_cast<int>(_ParentShop.size()); ++page) {
        GameObject* parent = _ParentShop[static_cast<size_t>(page)].get();
        if (!parent) continue;
        const TemplateRef& tpl = pageKind(page) == TypeShop::Gun    ? Prefab
                                 : pageKind(page) == TypeShop::Ball ? PrefabBall
                                                                    : PrefabRope;
        for (int slot = 0; slot < S::kPerPage; ++slot) {
            // The catalogue position follows from page and slot: slot 2 of page 3 is item 3 x
            // kPerPage + 2. Selecting and equipping rely on this same number.
            int i = page * S::kPerPage + slot;
            // Padding from buildCatalogue gets no tile, which leaves a gap on the page instead of
            // shifting the later items.
            if (i >= static_cast<int>(_Shop_SO.size()) || !_Shop_SO[static_cast<size_t>(i)]) continue;
            GameObject* tile = instantiate(tpl, scene(), std::nullopt, std::nullopt, &parent->transform());
            ElemementShop* e = tile ? tile->getComponent<ElemementShop>() : nullptr;
            if (!e) continue;
            tile->setName("Tile" + std::to_string(i));
            e->Index = i;
            e->_Shop_SO = _Shop_SO[static_cast<size_t>(i)];
            if (e->MF && e->_Shop_SO->_mesh) e->MF->mesh = e->_Shop_SO->_mesh;
            placeTile(*tile, slot);
            // The same tile is entered twice: by catalogue position for refreshing and spinning,
            // and by page and slot for prices and the roulette.
            PrefabsActiv[static_cast<size_t>(i)] = e;
            _Element_Needs[static_cast<size_t>(page)][static_cast<size_t>(slot)] = e;
        }
        // Each page is parked to the side and switched off once filled; the first page is brought
        // back after the loop.
        setX(parent, S::kParkX);
        parent->setActive(false);
    }
    if (!_ParentShop.empty()) showPage(_ParentShop[0].get(), 0);
}

// Pages off screen are switched off: a wide screen would show them beside the panel.
void ShopSC::showPage(GameObject* page, float x) {
    if (!page) return;
    page->setActive(true);
    setX(page, x);
}

// Three tiles a row, two rows, about the page's centre.
void ShopSC::placeTile(GameObject& tile, int slot) const {
    RectTransform* rect = tile.getComponent<RectTransform>();
    if (!rect) return;
    int column = slot % S::kColumns, row = slot / S::kColumns;
    // Column 1 is the centre, and the two rows lie half a step above and below it. Slot 0 lands at
    // (-300, 155) and slot 4, in column 1 of row 1, at (0, -155).
    rect->anchoredPosition = {(column - 1) * kTileStepX, (0.5f - row) * kTileStepY};
}

void ShopSC::Start() {
    PlayerSo* p = record();
    if (!_ShootWeb)
        if (GameManager* gm = GameManager::instance.get()) _ShootWeb = gm->_ShootSC;
    if (p && p->_LevelProgress <= S::kHideButtonUpTo) setScale(ButtonShop.get(), 0);
    // Has to come before canBuyWithCoins below, which needs the price and the list of locked
    // tiles.
    RefreshPrice();
    GameManager* gm = GameManager::instance.get();
    if (p && gm && gm->_RaftMF) {
        // Puts the equipped gun on the model in the level. An index out of range or an item
        // without a mesh leaves the scene's own mesh in place.
        int skin = p->ActivSkin;
        if (skin >= 0 && skin < static_cast<int>(p->_Shop_SO.size()) && p->_Shop_SO[skin]->_mesh)
            gm->_RaftMF->mesh = p->_Shop_SO[skin]->_mesh;
    }
    // The shop opens by itself once, the first time a skin is within reach; never over a guided
    // level or before its button shows.
    PrefStore* prefs = engine().service<PrefStore>();
    bool buttonShown =
        p && p->_TutorialLevel >= Level_Arry::kTutorialsDone && p->_LevelProgress > S::kHideButtonUpTo;
    if (buttonShown && canBuyWithCoins() && prefs && !prefs->hasKey(kShopKey)) {
        // With the key written, later starts no longer open the shop by themselves. OpenClose
        // writes it too, so a player who opens the shop by hand first does not get the automatic
        // opening either.
        prefs->setInt(kShopKey, 1);
        OpenClose();
    }
    setBadge();
}

// ---- opening and closing -----------------------------------------------------------------

void ShopSC::OpenClose() {
    // Closing is refused while the roulette runs; the flag is cleared at the end of Casino.
    if (CasinoActiv) return;
    // A second tap while the panel still grows or shrinks would undo the first one (a quick
    // double tap on the cross reopened the shop).
    double now = engine().clock().unscaledTime();
    if (now - lastToggle_ < S::kOpenTime) return;
    lastToggle_ = now;
    playSound(&SoundFX::_AC_Bulk);
    if (GameObject* badge = _NewIndicator.get()) badge->setActive(false);
    if (PrefStore* prefs = engine().service<PrefStore>()) prefs->setInt(kShopKey, 1);
    Open = !Open;
    GameObject* panel = Shop.get();
    if (Open) {
        if (panel) {
            // A tween still running from the last toggle would pull the scale the other way.
            killTweens(panel->transform());
            tweenScale(panel->transform(), 1.0f, S::kOpenTime).ease(Ease::OutBack);
        }
        punchTo(ButtonShop.get(), S::kButtonPunch, S::kButtonPunchTime);
        if (GameObject* bg = BGCancel.get()) bg->setActive(true);
        spinModels(true);
        // The preview is set without a tween, as the panel itself is growing at this moment.
        showPreviewFor(_StateNumb, 0);
        markPage(0);
        // Items can be unlocked outside the shop, as the gun-progress panel does, so tiles and
        // price are read afresh at each opening.
        for (const Ref<ElemementShop>& tile : PrefabsActiv)
            if (tile) tile->Refresh();
        RefreshPrice();
        if (PlayerSo* p = record(); p && _CoinText) _CoinText->text = std::to_string(p->_Money);
        return;
    }
    if (panel) {
        killTweens(panel->transform());
        tweenScale(panel->transform(), 0.0f, S::kOpenTime).ease(Ease::InBack);
    }
    if (GameObject* bg = BGCancel.get()) bg->setActive(false);
    spinModels(false);
    // What is within reach may have changed through buying, so the badge hidden on opening is
    // worked out again.
    setBadge();
}

void ShopSC::spinModels(bool on) {
    auto spin = [on](GameObject* o, float period) {
        if (!o) return;
        Transform& t = o->transform();
        // Rotation is reset after the old tween is stopped, so repeated openings do not add up
        // turns. With `on` false this is all that happens, and the model rests facing forward.
        killTweens(t);
        t.setLocalRotation(Quat::identity());
        if (on) tweenRotateBy(t, Vec3::up(), 360, period).ease(Ease::Linear).loops(-1);
    };
    // A rope strand seen end-on is a dot: ropes sway to and fro instead of turning round.
    auto sway = [on](GameObject* o, float period) {
        if (!o) return;
        Transform& t = o->transform();
        killTweens(t);
        // Starts at one end of the swing. The tween to the other end takes half the period and the
        // yoyo back takes the other half, so a full sway lasts one period.
        t.setLocalRotation(Quat::euler({0, -S::kRopeSway, 0}));
        if (on)
            tweenLocalRotate(t, Vec3{0, S::kRopeSway, 0}, period * 0.5f)
                .ease(Ease::InOutSine)
                .loops(-1, LoopType::Yoyo);
    };
    spin(objectOf(_PresentGun), S::kPreviewTurn);
    spin(objectOf(_PresentBall), S::kPreviewTurn);
    sway(objectOf(_PresentRope), S::kPreviewTurn);
    for (const Ref<ElemementShop>& tile : PrefabsActiv) {
        ElemementShop* e = tile.get();
        // Padding positions and tiles without a model or an item are passed over.
        if (!e || !e->MF || !e->_Shop_SO) continue;
        if (e->_Shop_SO->_Type == TypeShop::Rope)
            sway(&e->MF->gameObject(), S::kTileTurn);
        else
            spin(&e->MF->gameObject(), S::kTileTurn);
    }
}

// The preview of the page's kind grows in, the other two shrink away.
void ShopSC::showPreviewFor(int page, float duration) {
    TypeShop kind = pageKind(page);
    auto show = [duration](GameObject* o, float scale) {
        if (!o) return;
        // A zero duration sets the scale directly, as OpenClose asks for; page changes pass
        // kPreviewTime and get the tween.
        if (duration <= 0) {
            setScale(o, scale);
            return;
        }
        tweenScale(o->transform(), scale, duration).ease(Ease::InCubic);
    };
    show(objectOf(_PresentGun), kind == TypeShop::Gun ? _GunPreviewScale : 0);
    show(objectOf(_PresentBall), kind == TypeShop::Ball ? _BallPreviewScale : 0);
    show(objectOf(_PresentRope), kind == TypeShop::Rope ? _BallPreviewScale : 0);
    PlayerSo* p = record();
    if (!p) return;
    // The record numbers balls and ropes from 0 within their kind, so the kind's start is added to
    // reach the catalogue: ball 2 is item kFirstBall + 2. Guns come first and need no offset.
    int index = kind == TypeShop::Gun    ? p->ActivSkin
                : kind == TypeShop::Ball ? S::kFirstBall + p->_ActivBall
                                         : S::kFirstRope + p->_ActiveRope;
    // An index out of range or a padded position leaves the preview's look unchanged.
    if (index >= 0 && index < static_cast<int>(_Shop_SO.size()) && _Shop_SO[static_cast<size_t>(index)])
        setPreviewLook(*_Shop_SO[static_cast<size_t>(index)]);
}

// ---- page changes ------------------------------------------------------------------------

void ShopSC::ClassChange(int Count) {
    // Taps during a slide are dropped, not queued, so two slides cannot move the same pages at
    // once.
    if (CasinoActiv || _MoveHas) return;
    // The arrows count pages by the dots, while direct jumps use the page objects.
    int pages = static_cast<int>(_StateImage.size());
    int next = _StateNumb + Count;
    // Paging stops at either end instead of wrapping: -1 on page 0 changes nothing and plays no
    // sound. The clamp also brings a page number outside the dots back into range.
    if (next < 0 || next >= pages) {
        _StateNumb = std::clamp(_StateNumb, 0, std::max(pages - 1, 0));
        return;
    }
    playSound(&SoundFX::_AC_Shoot);
    slideOut(next);
}

void ShopSC::ChangeStateBase(int Count) {
    if (Count == _StateNumb || CasinoActiv || _MoveHas) return;
    // slideOut indexes _ParentShop with this number without a check of its own, so it has to be in
    // range here.
    if (Count < 0 || Count >= static_cast<int>(_ParentShop.size())) return;
    playSound(&SoundFX::_AC_Shoot);
    slideOut(Count);
}

// The page on screen leaves the way the new one does not come from: paging on moves the old
// page off to the left and brings the new one in from the right, paging back the other way.
void ShopSC::slideOut(int page) {
    _MoveHas = true;
    // Going from page 1 to page 3 gives side 1: the old page leaves to -kParkX and the new one
    // starts at +kParkX. Going back swaps the signs.
    float side = page > _StateNumb ? 1.0f : -1.0f;
    if (_StateNumb >= 0 && _StateNumb < static_cast<int>(_ParentShop.size()))
        if (GameObject* old = _ParentShop[static_cast<size_t>(_StateNumb)].get()) {
            killTweens(old->transform());
            Ref<GameObject> leaving = old;
            Ref<ShopSC> self = this;
            tweenLocalMoveX(old->transform(), -side * S::kParkX, S::kSlideTime)
                .ease(Ease::InOutCubic)
                .onComplete([leaving, self, page = _StateNumb] {
                    // The callback holds the old page's number, copied before _StateNumb changes
                    // below. If that page is current again by the time the slide ends, it must
                    // stay switched on.
                    if (leaving && self && self->_StateNumb != page) leaving->setActive(false);
                });
        }
    // Changed before pageIn, because the marks, the price and the preview are all taken from
    // _StateNumb.
    _StateNumb = page;
    showPage(_ParentShop[static_cast<size_t>(page)].get(), side * S::kParkX);
    pageIn();
}

void ShopSC::pageIn() {
    markPage(S::kTabTime);
    Ref<ShopSC> self = this;
    if (GameObject* page = _ParentShop[static_cast<size_t>(_StateNumb)].get()) {
        killTweens(page->transform());
        tweenLocalMoveX(page->transform(), 0, S::kSlideTime).ease(Ease::InOutCubic).onComplete([self] {
            // Paging is released when the new page has arrived, not when the slide starts.
            if (self) self->_MoveHas = false;
        });
    } else {
        // Without a page object no tween will ever finish, so the lock is released here; otherwise
        // paging would stay blocked.
        _MoveHas = false;
    }
    RefreshPrice();
    showPreviewFor(_StateNumb, S::kPreviewTime);
}

// The kind tab, the rarity line and the dot of the page on screen; `time` 0 sets them at once.
void ShopSC::markPage(float time) {
    // The kind's enum value serves as the tab index, so ButtonTop has to be listed in the order of
    // TypeShop.
    int kindTab = static_cast<int>(pageKind(_StateNumb));
    for (size_t i = 0; i < ButtonTop.size(); ++i) {
        UiImage* tab = ButtonTop[i].get();
        // The colour lists hold the idle colour at 0 and the active one at 1; with fewer than two
        // the images keep their own colour.
        if (!tab || _ButtColors.size() < 2) continue;
        bool active = static_cast<int>(i) == kindTab;
        if (time <= 0) {
            tab->color = _ButtColors[active ? 1 : 0];
            continue;
        }
        tweenColor(*tab, _ButtColors[active ? 1 : 0], time).ease(Ease::InOutCubic);
        if (active) punchTo(&tab->gameObject(), S::kTabPunch, time);
    }
    if (UiText* text = _Text_State.get()) {
        text->text = rarity(_StateNumb);
        // Tier 2 is for page 2, tier 1 for pages 1 and 4, and 0 for the rest, which matches the
        // words from rarity. Page 4 thus reads PREMIUM in colour 1.
        int tier = _StateNumb == 2 ? 2 : (_StateNumb == 1 || _StateNumb == 4) ? 1 : 0;
        if (static_cast<int>(_RarityColors.size()) > tier)
            text->color = _RarityColors[static_cast<size_t>(tier)];
    }
    for (size_t i = 0; i < _StateImage.size(); ++i) {
        UiImage* dot = _StateImage[i].get();
        if (!dot || _StateColor.size() < 2) continue;
        bool current = static_cast<int>(i) == _StateNumb;
        dot->color = _StateColor[current ? 1 : 0];
        if (current && time > 0) punchTo(&dot->gameObject(), S::kDotPunch, S::kDotTime);
    }
}

void ShopSC::RefreshPrice() {
    // Rebuilt from the tiles on each call, so the list holds the locked items of the current page
    // and nothing left over from another.
    elemementActiv.clear();
    int bought = 0;
    if (_StateNumb >= 0 && _StateNumb < static_cast<int>(_Element_Needs.size()))
        for (const Ref<ElemementShop>& tile : _Element_Needs[static_cast<size_t>(_StateNumb)]) {
            if (!tile) continue;
            if (tile->bought())
                ++bought;
            else
                elemementActiv.push_back(tile);
        }
    PriceWheel = priceFor(_StateNumb, bought, _PlusPrice);
    // An empty list means nothing is left to win on this page. The buy checks refuse on the same
    // condition, so the price worked out above is then neither shown nor charged.
    if (UiText* text = PriceText.get())
        text->text = elemementActiv.empty() ? kPageDone : formatCount("{0}", PriceWheel);
    refreshButtons();
}

void ShopSC::refreshButtons() {
    PlayerSo* p = record();
    // The same test as canBuyWithCoins without the roulette flag, which is applied below when the
    // sprite is chosen.
    bool affordable = p && !elemementActiv.empty() && p->_Money >= PriceWheel;
    if (UiImage* coin = _ButtPrice.get(); coin && _ButSprite.size() > 1) {
        coin->sprite = _ButSprite[affordable && !CasinoActiv ? 1 : 0];
        // The button takes taps even when it looks unavailable; Prise tests the conditions again
        // and ignores the tap.
        coin->raycastTarget = true;
    }
    UiImage* video = _ButtPriceADS.get();
    if (!video) return;
    // On a page with nothing left the video picture is the unavailable one, whether or not a video
    // is ready.
    if (elemementActiv.empty()) {
        video->sprite = _No_RV;
        return;
    }
    if (GameManager* gm = GameManager::instance.get()) gm->_Chec_RV_Has(video, _HasRV, _No_RV);
    // The video button keeps taking taps: a tap with no video ready does nothing.
    video->raycastTarget = true;
}

// The badge says a skin is within reach: some page has a locked item the coins pay for.
void ShopSC::setBadge() {
    GameObject* badge = _NewIndicator.get();
    PlayerSo* p = record();
    if (!badge || !p) return;
    bool reach = false;
    // Stops at the first page within reach. Each page is priced from its own count, because
    // PriceWheel belongs to the page on screen alone.
    for (int page = 0; page < static_cast<int>(_Element_Needs.size()) && !reach; ++page) {
        int bought = 0, locked = 0;
        for (const Ref<ElemementShop>& tile : _Element_Needs[static_cast<size_t>(page)])
            if (tile) ++(tile->bought() ? bought : locked);
        // A page with no locked tile does not count, however many coins the player has.
        reach = locked > 0 && p->_Money >= priceFor(page, bought, _PlusPrice);
    }
    badge->setActive(reach);
}

void ShopSC::RefreshAllBut() {
    // The tiles are redrawn first, then the price and the badge are worked out from what is owned
    // now.
    for (const Ref<ElemementShop>& tile : PrefabsActiv)
        if (tile) tile->Refresh();
    RefreshPrice();
    setBadge();
}

// ---- buying ------------------------------------------------------------------------------

void ShopSC::Prise() {
    if (!canBuyWithCoins()) return;
    PlayerSo* p = record();
    playSound(&SoundFX::_AC_Bulk);
    punchTo(objectOf(_ButtPrice), S::kBuyPunch, S::kBuyPunchTime);
    // The old amount is kept for the counter, which runs from it to the new one. The manager's own
    // coin text jumps straight to the result.
    int before = p->_Money;
    // Paid before the draw, so that the save made by commitWinner holds both the lower coin count
    // and the unlocked item.
    p->_Money -= PriceWheel;
    if (GameManager* gm = GameManager::instance.get(); gm && gm->_CoinText)
        gm->_CoinText->text = std::to_string(p->_Money);
    showCoins(before);
    startRoulette();
}

void ShopSC::PriseADS() {
    if (!canBuyWithVideo()) return;
    videoAsked_ = true;
    Ref<ShopSC> self = this;
    BrennoxSDK::Advertisement->ShowRewardedVideo([self](bool rewarded) {
        ShopSC* shop = self.get();
        if (!shop) return;
        // Cleared before the result is looked at, so a video that gave no reward can be asked for
        // again.
        shop->videoAsked_ = false;
        if (!rewarded) return;
        if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
            save->DelayTime = static_cast<float>(shop->engine().clock().time());
        shop->Reword();
    });
    playSound(&SoundFX::_AC_Bulk);
    punchTo(objectOf(_ButtPriceADS), S::kBuyPunch, S::kBuyPunchTime);
}

void ShopSC::Reword() {
    // Tested again because time has passed since the tap: a roulette may have been started with
    // coins, or the page may have nothing left. The draw is among the locked items of the page on
    // screen now.
    if (CasinoActiv || elemementActiv.empty()) return;
    startRoulette();
}

void ShopSC::showCoins(int before) {
    // Call this after the money has changed, since the end of the count is read from the record.
    PlayerSo* p = record();
    if (UiText* text = _CoinText.get(); text && p) tweenCount(*text, before, p->_Money, S::kCountTime);
}

// The winner is drawn before the show: the purchase and its unlock reach the save together,
// and the roulette then plays out to the tile already won.
void ShopSC::startRoulette() {
    // A copy, because the ticks are positions in this list, and elemementActiv can be rebuilt or
    // lose the winner while the routine runs.
    std::vector<Ref<ElemementShop>> tiles = elemementActiv;
    Random& random = engine().random();
    ticks_ = rouletteTicks(static_cast<int>(tiles.size()), [&random](int n) { return random.range(0, n); });
    if (ticks_.empty()) return;
    // The last tick is where the roulette stops, so that tile is the winner.
    ElemementShop* winner = tiles[static_cast<size_t>(ticks_.back())].get();
    if (!winner) return;
    commitWinner(*winner);
    // Set before the routine starts, so from here on buying, paging and closing are refused until
    // Casino clears it.
    CasinoActiv = true;
    if (UiImage* coin = _ButtPrice.get(); coin && !_ButSprite.empty()) coin->sprite = _ButSprite[0];
    startRoutine(Casino(std::move(tiles), ticks_));
}

void ShopSC::commitWinner(ElemementShop& winner) {
    PlayerSo* p = record();
    if (!p || !winner._Shop_SO) return;
    // The item is unlocked and equipped in one step. The record wants balls and ropes numbered
    // within their kind, so a ball tile with Index kFirstBall + 2 is stored as 2. The models in
    // the level do not change yet: selectItem does that when the show ends, so the result is not
    // given away.
    winner._Shop_SO->_BuyActiv = 1;
    switch (winner._Shop_SO->_Type) {
        case TypeShop::Gun:
            p->ActivSkin = winner.Index;
            break;
        case TypeShop::Ball:
            p->_ActivBall = winner.Index - S::kFirstBall;
            break;
        case TypeShop::Rope:
            p->_ActiveRope = winner.Index - S::kFirstRope;
            break;
    }
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
}

Routine ShopSC::Casino(std::vector<Ref<ElemementShop>> tiles, std::vector<int> ticks) {
    // Colour 1 marks the tile the roulette stands on and colour 2 one it has left. A tile that is
    // gone, or a colour missing from the list, is passed over.
    auto frame = [this](ElemementShop* tile, int colour) {
        if (tile && tile->Border && static_cast<int>(_ColorBorder.size()) > colour)
            tile->Border->color = _ColorBorder[static_cast<size_t>(colour)];
    };
    // With a single locked tile there is nothing to choose between, so the show goes straight to
    // the win.
    if (tiles.size() > 1) {
        float wait = S::kFirstWait, step = S::kFirstStep;
        for (size_t k = 0; k < ticks.size(); ++k) {
            ElemementShop* tile = tiles[static_cast<size_t>(ticks[k])].get();
            frame(tile, 1);
            playSound(&SoundFX::_AC_Bulk);
            co_await waitSeconds(wait);
            // The step itself grows, so the roulette slows down faster and faster. From a wait w,
            // step s and growth g the waits are w, w + s + g, then w + 2s + 3g.
            step += S::kStepGrowth;
            wait += step;
            // The last tile keeps its highlight, as it is the winner.
            if (k + 1 < ticks.size()) frame(tiles[static_cast<size_t>(ticks[k])].get(), 2);
        }
    }
    if (ElemementShop* winner = tiles[static_cast<size_t>(ticks.back())].get()) {
        frame(winner, 1);
        // The unlock is already in the record, which selectItem requires. This call brings the new
        // skin into the level, the preview and the tiles.
        selectItem(winner->Index);
        playSound(&SoundFX::_AC_Shop);
        if (GameObject* burst = _PartFx.get()) {
            Transform& t = burst->transform();
            killTweens(t);
            // Moves the burst onto the winning tile by copying its anchored position; without a
            // RectTransform on both it plays where it stands.
            RectTransform* at = burst->getComponent<RectTransform>();
            if (const RectTransform* from = winner->getComponent<RectTransform>(); at && from)
                at->anchoredPosition = from->anchoredPosition;
            burst->setActive(true);
            // Starts small and grows to 1.6 while making a quarter turn in the same 0.6 s, then
            // switches itself off.
            t.setLocalScale(Vec3::one() * 0.2f);
            tweenScale(t, kBurstScale, kBurstTime)
                .ease(Ease::OutCubic)
                .onComplete([burst = Ref<GameObject>(burst)] {
                    if (GameObject* b = burst.get()) b->setActive(false);
                });
            tweenRotateBy(t, Vec3::forward(), 90, kBurstTime);
        }
        auto it = std::find(elemementActiv.begin(), elemementActiv.end(), Ref<ElemementShop>(winner));
        if (it != elemementActiv.end()) elemementActiv.erase(it);
    }
    co_await waitSeconds(S::kAfterWin);
    // Cleared before RefreshPrice, because refreshButtons shows the coin button as unavailable
    // while the flag is set.
    CasinoActiv = false;
    RefreshPrice();
    setBadge();
}

// ---- selecting ---------------------------------------------------------------------------

void ShopSC::selectItem(int index) {
    PlayerSo* p = record();
    if (!p || index < 0 || index >= static_cast<int>(_Shop_SO.size())) return;
    const std::shared_ptr<Shop_SO>& item = _Shop_SO[static_cast<size_t>(index)];
    // Locked items and padded positions are refused, so a tap on a locked tile equips nothing.
    if (!item || !item->_BuyActiv) return;
    switch (item->_Type) {
        case TypeShop::Gun:
            p->ActivSkin = index;
            // An item without a mesh is still equipped in the record, but the model in the level
            // keeps the mesh it has.
            if (GameManager* gm = GameManager::instance.get(); gm && gm->_RaftMF && item->_mesh)
                gm->_RaftMF->mesh = item->_mesh;
            break;
        case TypeShop::Ball:
            // Stored first, then the web is told to refresh, so that it finds the new choice in
            // the record. The rope case keeps the same order.
            p->_ActivBall = index - S::kFirstBall;
            if (ShootWeb* web = _ShootWeb.get()) web->RefreshBall();
            break;
        case TypeShop::Rope:
            p->_ActiveRope = index - S::kFirstRope;
            if (ShootWeb* web = _ShootWeb.get()) web->RefreshRope();
            break;
    }
    setPreviewLook(*item);
    playSound(&SoundFX::_AC_Bulk);
    // The whole kind is refreshed, not just the chosen tile, because the one equipped before has
    // to change as well.
    for (const Ref<ElemementShop>& tile : PrefabsActiv)
        if (tile && tile->_Shop_SO && tile->_Shop_SO->_Type == item->_Type) tile->Refresh();
}

void ShopSC::setPreviewLook(const Shop_SO& item) {
    UiModel* preview = item._Type == TypeShop::Gun    ? _PresentGun.get()
                       : item._Type == TypeShop::Ball ? _PresentBall.get()
                                                      : _PresentRope.get();
    if (!preview) return;
    // An item without a mesh keeps the preview's current one, and only the material is changed.
    if (item._mesh) preview->mesh = item._mesh;
    // A mesh that brings its own look gets no material from the item. Setting null also removes
    // the material left by the item shown before.
    preview->material = ElemementShop::hasOwnLook(item._mesh) ? nullptr : item._Material;
}

}  // namespace snap
