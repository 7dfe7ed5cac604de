/*
 * Runs the bonus room where keys are spent on chests for coins or one bigger prize, ending in the
 * game manager's Restart. Opening the room draws the prize and starts the idle animations; each
 * chest opened then spends a key, and the reveal pays either coins or the prize. When a set of
 * keys is gone, a second set is offered for a rewarded video; finishing that set, or refusing it,
 * leaves the room. The stage is kept in open_, _KeysInt, _WasKey, AddKeyWas and leaving_. Timed
 * steps hold Refs, since their objects can go while they wait.
 */
#include "finish/ChestRoom.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/PlayerSo.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTween.h"
#include "finish/Chest_item.h"
#include "finish/FinishSC.h"
#include "finish/ScreenTweens.h"
#include "meta/ShopSC.h"
#include "publisher/BrennoxSDK.h"

namespace snap {

SNAP_COMPONENT(ChestRoom)

Ref<ChestRoom> ChestRoom::instance;

using S = ChestRoomSettings;

namespace {

// Registered during static initialisation, before a room need exist. Each handler looks the room
// up when pressed, so a press with no room does nothing.
const bool kActions = [] {
    UiActions::add("ChestRoom.ADSKey", [](Button&) {
        if (ChestRoom* r = ChestRoom::instance.get()) r->ADSKey();
    });
    UiActions::add("ChestRoom.NoThanks", [](Button&) {
        if (ChestRoom* r = ChestRoom::instance.get()) r->NoThanks();
    });
    UiActions::add("ChestRoom.WasGun", [](Button&) {
        if (ChestRoom* r = ChestRoom::instance.get()) r->WasGun();
    });
    return true;
}();

void setScale(GameObject* o, float s) {
    if (o) o->transform().setLocalScale(Vec3::one() * s);
}

template <class T>
GameObject* objectOf(const Ref<T>& ref) {
    T* c = ref.get();
    return c ? &c->gameObject() : nullptr;
}

// Fades the button picture together with its captions, which carry their own colours and would
// otherwise stay visible.
void setAlpha(UiImage* image, float alpha) {
    if (!image) return;
    image->color.a = alpha;
    for (UiText* label : image->gameObject().getComponentsInChildren<UiText>()) label->color.a = alpha;
}

}  // namespace

void ChestRoom::reflect(Fields<ChestRoom>& f) {
    f.add("_BG", &ChestRoom::_BG)
        .add("_Pool", &ChestRoom::_Pool)
        .add("_Chests", &ChestRoom::_Chests)
        .add("_TextSelect", &ChestRoom::_TextSelect)
        .add("Keys", &ChestRoom::Keys)
        .add("_PlusKeys", &ChestRoom::_PlusKeys)
        .add("_TextNoThanks", &ChestRoom::_TextNoThanks)
        .add("_HasRV", &ChestRoom::_HasRV)
        .add("NoHasRV", &ChestRoom::NoHasRV)
        .add("_Finish", &ChestRoom::_Finish)
        .add("_MoeyPrefab", &ChestRoom::_MoeyPrefab)
        .add("_PoolMoney", &ChestRoom::_PoolMoney)
        .add("N", &ChestRoom::N, 1, 12)
        .add("M", &ChestRoom::M, 1, 24)
        .add("_SuperPrize", &ChestRoom::_SuperPrize)
        .add("HasSuper", &ChestRoom::HasSuper)
        .add("_ChestMoney", &ChestRoom::_ChestMoney)
        .add("_ChestText", &ChestRoom::_ChestText)
        .add("_ChestBonus", &ChestRoom::_ChestBonus, 0, 100000)
        .add("SuperFX", &ChestRoom::SuperFX)
        .add("_SuperModel", &ChestRoom::_SuperModel)
        .add("_CoinText", &ChestRoom::_CoinText)
        .add("_CoinTarget", &ChestRoom::_CoinTarget);
}

// ---- Set-up ----

void ChestRoom::Awake() {
    // The first room keeps the instance. A duplicate removes itself, and OnDestroy clears the
    // instance only for its holder, so the duplicate's end leaves the first room registered.
    if (instance && instance.get() != this) {
        log::warning("chest room: a second room in the scene is removed");
        scene().destroy(&gameObject());
        return;
    }
    instance = this;
}

void ChestRoom::Start() {
    buildCoinGrid();
    RefreshSuper();
    scaleNow(_PlusKeys);
    setAlpha(_TextNoThanks.get(), 0);
    // Being clear does not stop a graphic from catching taps, so the button is switched off as
    // well until the offer has faded in.
    setClickable(_TextNoThanks.get(), false);
    if (GameObject* burst = SuperFX.get()) burst->setActive(false);
}

void ChestRoom::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Null without a game manager or a player record; callers check for it and go on with the visual
// part alone.
PlayerSo* ChestRoom::record() const {
    GameManager* g = GameManager::instance.get();
    return g ? g->_PlayerSO.get() : nullptr;
}

// Makes N rows of M coins under the pool, scaled to nothing until MoneyFX uses them. They are
// reused for the life of the room, one row per paying chest.
void ChestRoom::buildCoinGrid() {
    // A negative N would turn into a huge size when cast, hence the floor at 0.
    _Money.assign(static_cast<size_t>(std::max(N, 0)), {});
    GameObject* pool = _PoolMoney.get();
    if (!pool) return;
    for (auto& row : _Money) {
        for (int c = 0; c < M; ++c) {
            GameObject* coin =
                instantiate(_MoeyPrefab, scene(), std::nullopt, std::nullopt, &pool->transform());
            if (!coin) return;
            setScale(coin, 0);
            row.push_back(coin);
        }
    }
}

// Indices into _Shop_SO of guns that can be the prize: unowned ones not yet passed over, or all
// unowned ones when every one has been. With gun 0 owned, 1 passed over and 2 untouched the result
// is {2}; once 2 is passed over too, it is {1, 2}. Empty means there is no gun left to give.
std::vector<int> ChestRoom::prizeCandidates(const PlayerSo& p) {
    std::vector<int> fresh, unowned;
    for (size_t i = 0; i < p._Shop_SO.size(); ++i) {
        const Shop_SO* s = p._Shop_SO[i].get();
        if (!s || s->_BuyActiv) continue;
        unowned.push_back(static_cast<int>(i));
        if (!s->ChestSelect) fresh.push_back(static_cast<int>(i));
    }
    return fresh.empty() ? unowned : fresh;
}

// Draws the prize at Start and again on opening, so a gun bought in between is no longer offered.
// HasSuper, _SuperPrizeSO and SkinGunNumb change together, because grantSuper unlocks through one
// and equips through the other. With no candidate or no record the prize is _ChestBonus coins.
void ChestRoom::RefreshSuper() {
    PlayerSo* p = record();
    std::vector<int> candidates = p ? prizeCandidates(*p) : std::vector<int>{};
    if (candidates.empty()) {
        HasSuper = false;
        _SuperPrizeSO.reset();
        SkinGunNumb = -1;
        if (UiText* t = _ChestText.get()) {
            t->text = formatCount("${0}", _ChestBonus);
            setScale(&t->gameObject(), 1);
        }
    } else {
        HasSuper = true;
        SkinGunNumb =
            candidates[static_cast<size_t>(engine().random().range(0, static_cast<int>(candidates.size())))];
        // p is not null here: candidates exist only when there was a record to read.
        _SuperPrizeSO = p->_Shop_SO[static_cast<size_t>(SkinGunNumb)];
        setScale(objectOf(_ChestText), 0);
    }
    showPrize(_SuperPrize.get(), _SuperModel.get());
}

// The prize in a frame: the gun's model turning, or the coin picture of the coin prize.
void ChestRoom::showPrize(UiImage* image, UiModel* model) const {
    if (image && !HasSuper && _ChestMoney) image->sprite = _ChestMoney;
    if (!model) return;
    bool gun = HasSuper && _SuperPrizeSO && _SuperPrizeSO->_mesh;
    model->gameObject().setActive(gun);
    if (!gun) return;
    model->mesh = _SuperPrizeSO->_mesh;
    model->material = nullptr;  // guns carry their parts' colours
    Transform& t = model->transform();
    // The same model can be shown more than once; the old endless turn must stop first or two
    // would drive one rotation.
    killTweens(t);
    t.setLocalRotation(Quat::identity());
    tweenRotateBy(t, Vec3::up(), 360, 3).ease(Ease::Linear).loops(-1);
}

// ---- Opening ----

void ChestRoom::OpenChestRoom() {
    // Only the first call opens the room; a repeat would start a second set of wobble routines and
    // redraw the prize.
    if (open_) return;
    open_ = true;
    RefreshSuper();
    startRoutine(ChestMove());
    scaleNow(_PlusKeys);
    if (UiImage* bg = _BG.get()) {
        bg->color.a = 0;
        // The finish screen beneath would show through the dim: it goes once the dim is in.
        Ref<FinishSC> finish = _Finish;
        tweenFade(*bg, S::kBackgroundAlpha, S::kBackgroundFadeTime).ease(Ease::Linear).onComplete([finish] {
            if (Canvas* c = finish ? finish->getComponent<Canvas>() : nullptr) c->setEnabled(false);
        });
    }
    if (GameObject* pool = _Pool.get()) {
        setScale(pool, 0);
        tweenScale(pool->transform(), 1.0f, S::kPoolShowTime).ease(Ease::Linear);
    }
    TextPunch();
    GameManager* g = GameManager::instance.get();
    if (GameObject* plus = _PlusKeys.get(); g && plus)
        g->_Chec_RV_Has(plus->getComponent<UiImage>(), _HasRV, NoHasRV);
    if (PlayerSo* p = record(); p && _CoinText) _CoinText->text = std::to_string(p->_Money);
}

// Starts the chests' wobbles one after another, so they ripple along instead of moving together.
// The loop stays inside _Chests while it waits, so the list must not be resized meanwhile.
Routine ChestRoom::ChestMove() {
    for (Ref<GameObject> chest : _Chests) {
        if (!chest) continue;
        startRoutine(ChestRota(chest));
        co_await waitSeconds(S::kWobbleStagger);
    }
}

// Takes the Ref by value because the routine outlives its caller's variable. It loops until the
// chest is gone, which it checks after each wait.
Routine ChestRoom::ChestRota(Ref<GameObject> Go) {
    for (;;) {
        co_await waitSeconds(S::kWobbleEvery);
        if (!Go) co_return;
        tweenPunchRotation(Go->transform(), {0, 0, S::kWobbleAngle}, S::kWobbleTime);
    }
}

// Each punch starts the next from its onComplete. The chain ends when the keys are spent, and
// AddKey starts it again.
void ChestRoom::TextPunch() {
    GameObject* prompt = _TextSelect.get();
    if (!prompt || _KeysInt >= S::kKeysPerSet) return;
    Ref<ChestRoom> self = this;
    // The constant is a scale factor while the punch takes the offset from 1: a factor of 1.2
    // would give 0.2.
    tweenPunchScale(prompt->transform(), Vec3::one() * (S::kPromptPunch - 1), S::kPromptTime)
        .delay(S::kPromptDelay)
        .onComplete([self] {
            if (ChestRoom* r = self.get()) r->TextPunch();
        });
}

// ---- Chests ----

void ChestRoom::openChest(Chest_item& chest) {
    if (chest.Opened || leaving_) return;
    sound(&SoundFX::_AC_Bulk);
    Transform& ct = chest.transform();
    tweenPunchScale(ct, Vec3::one() * (S::kChestPunch - 1), S::kChestPunchTime);
    if (_KeysInt >= S::kKeysPerSet) return;  // no key left: the chest only wobbles
    // Set at the tap, not when the key lands, so a second tap during the flight cannot spend
    // another key on this chest.
    chest.Opened = true;
    GameObject* key =
        _KeysInt < static_cast<int>(Keys.size()) ? Keys[static_cast<size_t>(_KeysInt)].get() : nullptr;
    Ref<Chest_item> chestRef = &chest;
    if (key) {
        Transform& kt = key->transform();
        // The key is put back here once it has shrunk to nothing, so AddKey only has to scale it
        // up again.
        Vec3 home = kt.localPosition();
        Ref<GameObject> keyRef = key;
        killTweens(kt);
        // The target is converted to the key's parent space, so a key icon must have a parent.
        tweenLocalMove(kt, localPointOf(chest.gameObject(), *kt.parent()), S::kKeyFlyTime)
            .ease(Ease::InOutQuad)
            .onComplete([chestRef, keyRef, home] {
                if (Chest_item* c = chestRef.get()) c->OpenChest();
                if (GameObject* k = keyRef.get())
                    tweenScale(k->transform(), 0.0f, S::kKeyShrinkTime)
                        .ease(Ease::Linear)
                        .onComplete([keyRef, home] {
                            if (GameObject* k2 = keyRef.get()) k2->transform().setLocalPosition(home);
                        });
            });
    } else {
        // A room without key icons still opens the chest, on the key's time.
        engine().tweens().delayedCall(&gameObject(), S::kKeyFlyTime, [chestRef] {
            if (Chest_item* c = chestRef.get()) c->OpenChest();
        });
    }
    // Counted at once, so a quick tap on another chest takes the next key rather than the one in
    // flight.
    ++_KeysInt;
    if (_KeysInt >= S::kKeysPerSet) {
        PlusKeyUnlock();
        if (GameObject* prompt = _TextSelect.get()) {
            // Stops a running punch, which would fight the shrink over the same scale.
            killTweens(prompt->transform());
            tweenScale(prompt->transform(), 0.0f, S::kPromptHideTime).ease(Ease::InExpo);
        }
    }
}

// The prize appears only in the extra set and only once. The first key there depends on the draw;
// with two keys spent the result is true whatever the draw, so an extra set needs at least two
// keys to be sure of it. For example, keysSpent 1 with a draw below kSuperFrom gives false,
// keysSpent 2 with the same draw gives true.
bool ChestRoom::holdsSuper(bool extraSet, bool given, int keysSpent, int draw) {
    if (!extraSet || given) return false;
    return draw >= S::kSuperFrom || keysSpent >= 2;
}

void ChestRoom::revealChest(Chest_item& chest) {
    int draw = engine().random().range(0, S::kSuperDraw);
    if (holdsSuper(AddKeyWas, _SuperBool, _KeysInt, draw))
        grantSuper(chest);
    else
        payCoins(chest);
}

void ChestRoom::payCoins(Chest_item& chest) {
    sound(&SoundFX::_AC_Coin);
    PlayerSo* p = record();
    int before = p ? p->_Money : 0;
    // Credited and saved as the chest opens: a player who quits during the show keeps them.
    if (p) p->_Money = saturatedAdd(p->_Money, chest._Count);
    save();
    // Both totals are passed as values because another chest may pay while this show waits. From
    // 100, chests of 50 and 30 count 100 to 150 and then 150 to 180.
    startRoutine(MoneyFX(&chest.gameObject(), before, p ? p->_Money : 0));
    if (UiText* t = chest._Text.get()) tweenScale(t->transform(), 1.0f, S::kRevealTime).ease(Ease::OutExpo);
    if (GameObject* i = chest._Icon.get())
        tweenScale(i->transform(), 1.0f, S::kRevealTime).ease(Ease::OutExpo);
    if (GameObject* c = chest._ChestIcon.get())
        tweenScale(c->transform(), 0.0f, S::kChestHideTime).ease(Ease::InExpo);
}

void ChestRoom::grantSuper(Chest_item& chest) {
    // Makes holdsSuper refuse every later chest.
    _SuperBool = true;
    if (GameObject* c = chest._ChestIcon.get())
        tweenScale(c->transform(), 0.0f, S::kChestHideTime).ease(Ease::InExpo);
    if (UiImage* prize = chest._SuperPrize.get()) {
        showPrize(prize, chest._SuperModel.get());
        tweenScale(prize->transform(), 1.0f, S::kRevealTime).ease(Ease::OutExpo);
    }
    if (GameObject* burst = SuperFX.get()) {
        Transform& bt = burst->transform();
        killTweens(bt);
        // Placed before it is activated, so the burst does not show at its previous spot. It needs
        // a parent, like the keys.
        bt.setLocalPosition(localPointOf(chest.gameObject(), *bt.parent()));
        burst->setActive(true);
        bt.setLocalScale(Vec3::one() * 0.2f);
        Ref<GameObject> ref = burst;
        tweenScale(bt, S::kBurstScale, S::kBurstTime).ease(Ease::OutCubic).onComplete([ref] {
            if (GameObject* b = ref.get()) b->setActive(false);
        });
        tweenRotateBy(bt, Vec3::forward(), 90, S::kBurstTime);
    }
    sound(&SoundFX::_MagicBomb);
    PlayerSo* p = record();
    if (!p) return;
    if (HasSuper && _SuperPrizeSO) {
        // Unlocks and equips the gun, then refreshes what displays it; the save comes last so that
        // it includes both changes.
        _SuperPrizeSO->_BuyActiv = 1;
        p->ActivSkin = SkinGunNumb;
        if (GameManager* g = GameManager::instance.get(); g && g->_RaftMF && _SuperPrizeSO->_mesh)
            g->_RaftMF->mesh = _SuperPrizeSO->_mesh;
        if (ShopSC* shop = ShopSC::instance.get()) shop->RefreshAllBut();
        save();
        return;
    }
    // The coin prize skips the coin flight and counts the total up directly.
    int before = p->_Money;
    p->_Money = saturatedAdd(p->_Money, _ChestBonus);
    save();
    countCoins(before, p->_Money, S::kBonusCountTime);
}

// ---- Coins ----

Routine ChestRoom::MoneyFX(Ref<GameObject> chest, int before, int after) {
    if (_Money.empty()) co_return;
    // Picks the row and moves _IntMon on before the first wait, so chests opened close together
    // get different rows when there are several. At most three rows take turns: N = 5 uses 0, 1,
    // 2, 0, while N = 2 uses 0, 1, 0.
    size_t r = static_cast<size_t>(_IntMon) % _Money.size();
    _IntMon = static_cast<int>(r) + 1 >= std::min<int>(N, 3) ? 0 : static_cast<int>(r) + 1;
    co_await waitSeconds(S::kRowWait);
    if (!chest) co_return;
    GameObject* pool = _PoolMoney.get();
    if (!pool) co_return;
    Vec3 at = localPointOf(*chest, pool->transform());
    // The whole row is gathered at the chest first, ending tweens left from its last use; the loop
    // below then releases coins one at a time.
    for (Ref<GameObject>& coin : _Money[r]) {
        if (!coin) continue;
        Transform& t = coin->transform();
        killTweens(t);
        t.setLocalPosition(at);
        t.setLocalScale(Vec3::zero());
    }
    // Copies each Ref, unlike the loop above, because this one waits between coins.
    for (Ref<GameObject> coin : _Money[r]) {
        if (!coin) continue;
        Transform& t = coin->transform();
        tweenScale(t, 1.0f, S::kCoinPopTime).ease(Ease::OutCubic);
        Vec3 spread = engine().random().insideUnitSphere() * S::kCoinSpread;
        spread.z = 0;
        tweenLocalMove(t, at + spread, S::kCoinSpreadTime).ease(Ease::OutQuad);
        startRoutine(MoveCoin(coin));
        sound(&SoundFX::_AC_Coin);
        co_await waitSeconds(S::kCoinStagger);
    }
    co_await waitSeconds(S::kBeforeCount);
    countCoins(before, after, S::kCountTime);
}

// Runs beside MoneyFX, one routine per coin. Without a target the coin stays where it spread and
// still shrinks away on the same schedule.
Routine ChestRoom::MoveCoin(Ref<GameObject> GO) {
    co_await waitSeconds(S::kCoinFlyWait);
    if (!GO) co_return;
    GameObject* target = _CoinTarget.get();
    if (!target)
        if (FinishSC* f = _Finish.get()) target = f->_CoinTarget.get();
    Transform& t = GO->transform();
    if (target && t.parent())
        tweenLocalMove(t, localPointOf(*target, *t.parent()), S::kCoinFlyTime).ease(Ease::InOutCubic);
    co_await waitSeconds(S::kCoinFlyTime + S::kCoinRestTime);
    if (!GO) co_return;
    sound(&SoundFX::_AC_Coin);
    tweenScale(GO->transform(), 0.0f, S::kCoinShrinkTime).ease(Ease::InCubic);
}

void ChestRoom::countCoins(int before, int after, float duration) {
    if (UiText* t = _CoinText.get()) tweenCount(*t, before, after, duration);
    GameManager* g = GameManager::instance.get();
    if (UiText* t = g ? g->_CoinText.get() : nullptr) tweenCount(*t, before, after, duration);
}

// Where the target shows on screen, in the space's local units (the parents differ).
Vec3 ChestRoom::localPointOf(GameObject& target, Transform& space) const {
    UiSystem* ui = engine().service<UiSystem>();
    Vec2 corners[4];
    Vec2 local;
    if (!ui || !ui->screenCorners(engine(), target, corners)) return target.transform().localPosition();
    // Opposite corners, so their midpoint is the centre even when rotated: (100, 200) and (300,
    // 260) give (200, 230).
    Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    if (!ui->screenToLocal(engine(), space.gameObject(), centre, local))
        return target.transform().localPosition();
    return {local.x, local.y, 0};
}

// ---- Keys ----

void ChestRoom::PlusKeyUnlock() {
    sound(&SoundFX::_AC_Coin);
    Ref<ChestRoom> self = this;
    if (AddKeyWas) {
        leaving_ = true;
        engine().tweens().delayedCall(&gameObject(), S::kRestartAfterExtraSet, [self] {
            if (!self) return;
            if (GameManager* g = GameManager::instance.get()) g->Restart();
        });
        return;
    }
    if (_WasKey) return;
    engine().tweens().delayedCall(&gameObject(), S::kOfferDelay, [self] {
        ChestRoom* r = self.get();
        if (!r || r->leaving_) return;
        // ADSKey refuses until this is set, so the video cannot be asked for before the offer
        // appears.
        r->_WasKey = true;
        if (GameObject* plus = r->_PlusKeys.get())
            tweenScale(plus->transform(), 1.0f, S::kOfferShowTime).ease(Ease::OutCubic);
        if (UiImage* no = r->_TextNoThanks.get()) {
            Ref<UiImage> ref = no;
            for (UiText* label : no->gameObject().getComponentsInChildren<UiText>())
                tweenFade(*label, 1.0f, S::kNoThanksFadeTime).delay(S::kNoThanksDelay);
            tweenFade(*no, S::kNoThanksAlpha, S::kNoThanksFadeTime)
                .ease(Ease::Linear)
                .delay(S::kNoThanksDelay)
                .onComplete([ref, self] {
                    ChestRoom* room = self.get();
                    // The reward may arrive during the fade, when AddKey has already disabled the
                    // button; it must not come back to life.
                    if (room && !room->AddKeyWas) setClickable(ref.get(), true);
                });
        }
    });
}

void ChestRoom::ADSKey() {
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    if (!ads || !ads->IsRewardedVideoAvailable() || videoAsked_ || AddKeyWas || leaving_ || !_WasKey) return;
    // Blocks a second request while one is pending. It is set before the call so that an answer
    // delivered inside the call still leaves it cleared, and an unrewarded video can be tried
    // again.
    videoAsked_ = true;
    Ref<ChestRoom> self = this;
    ads->ShowRewardedVideo([self](bool rewarded) {
        // A video that answers after the room is gone or left changes nothing.
        if (ChestRoom* r = self.get()) {
            r->videoAsked_ = false;
            r->AddKey(rewarded);
        }
    });
}

void ChestRoom::AddKey(bool reword) {
    // Checked again here because the player may have refused the offer while the video was
    // pending.
    if (!reword || AddKeyWas || leaving_ || !open_) return;
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
        save->DelayTime = static_cast<float>(engine().clock().time());
    // Set before the animations, so NoThanks and a second reward are refused from now on. Chests
    // stay locked until keysBack resets _KeysInt.
    AddKeyWas = true;
    if (UiImage* no = _TextNoThanks.get()) {
        setClickable(no, false);
        tweenScale(no->transform(), 0.0f, S::kOfferHideTime).ease(Ease::InCubic);
    }
    GameObject* plus = _PlusKeys.get();
    Ref<ChestRoom> self = this;
    auto keysBack = [self] {
        ChestRoom* r = self.get();
        if (!r) return;
        for (Ref<GameObject>& key : r->Keys)
            if (key) tweenScale(key->transform(), 1.0f, S::kKeysBackTime).ease(Ease::Linear);
        // Must precede TextPunch, which returns at once while the count is still full. Opened
        // chests stay opened, so the new keys go to the ones left.
        r->_KeysInt = 0;
        if (GameObject* prompt = r->_TextSelect.get()) {
            tweenScale(prompt->transform(), 1.0f, S::kKeysBackTime).ease(Ease::OutCubic);
            r->TextPunch();
        }
    };
    if (plus)
        tweenScale(plus->transform(), 0.0f, S::kOfferHideTime).ease(Ease::InCubic).onComplete(keysBack);
    else
        keysBack();
}

// ---- Leaving ----

void ChestRoom::WasGun() {
    if (HasSuper && _SuperPrizeSO) _SuperPrizeSO->ChestSelect = 1;
}

void ChestRoom::NoThanks() {
    if (leaving_ || !open_ || AddKeyWas) return;
    // Closes the room to taps and pending offers first; the mark is then saved before Restart.
    leaving_ = true;
    WasGun();
    save();
    setClickable(_TextNoThanks.get(), false);
    if (GameManager* g = GameManager::instance.get()) g->Restart();
}

void ChestRoom::save() const {
    if (SaveLoadSystem* s = SaveLoadSystem::instance.get()) s->Save();
}

// Takes a pointer to a SoundFX member, so callers can name a clip without having the SoundFX
// object; it is read only once that object is found.
void ChestRoom::sound(SoundFX::Clip SoundFX::*clip) const {
    GameManager* g = GameManager::instance.get();
    if (SoundFX* fx = g ? g->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

}  // namespace snap
