#include "finish/FinishSC.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/base/Math.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTween.h"
#include "finish/ChestRoom.h"
#include "finish/ScreenTweens.h"
#include "meta/ProgresGun.h"
#include "publisher/BrennoxSDK.h"

namespace snap {

SNAP_COMPONENT(FinishSC)

Ref<FinishSC> FinishSC::instance;

using S = FinishSCSettings;

namespace {

// Registers the button actions during static initialisation; the bool exists only to carry that
// call. Each handler looks the finish up when pressed, so a press with no FinishSC alive does
// nothing.
const bool kActions = [] {
    UiActions::add("FinishSC.Claim", [](Button&) {
        if (FinishSC* f = FinishSC::instance.get()) f->Claim();
    });
    UiActions::add("FinishSC.ClaimX2", [](Button&) {
        if (FinishSC* f = FinishSC::instance.get()) f->ClaimX2();
    });
    UiActions::add("FinishSC.OpenChestRoom", [](Button&) {
        if (FinishSC* f = FinishSC::instance.get()) f->OpenChestRoom();
    });
    return true;
}();

std::string times(int factor) {
    return formatCount("X{0}", factor);
}

std::string plus(int points) {
    return formatCount("+{0}", points);
}

Tween punchTextColour(UiText& text, Color toward, float duration) {
    Ref<UiText> ref = &text;
    return Engine::current()
        .tweens()
        .to(
            &text, [ref] { return ref ? ref->color : Color::white(); },
            [ref](Color c) {
                if (UiText* t = ref.get()) t->color = c;
            },
            toward, duration)
        .ease(Ease::Punch);
}

}  // namespace

void FinishSC::reflect(Fields<FinishSC>& f) {
    f.add("_SuceButX2", &FinishSC::_SuceButX2)
        .add("_HasRV", &FinishSC::_HasRV)
        .add("_NotHasRV", &FinishSC::_NotHasRV)
        .add("_BackGround", &FinishSC::_BackGround)
        .add("_BGcolor", &FinishSC::_BGcolor)
        .add("_NoThanksBut", &FinishSC::_NoThanksBut)
        .add("TutorialBut", &FinishSC::TutorialBut)
        .add("FX_Left", &FinishSC::FX_Left)
        .add("FX_Right", &FinishSC::FX_Right)
        .add("CoinArr", &FinishSC::CoinArr)
        .add("_CoinTextFin", &FinishSC::_CoinTextFin)
        .add("_TextKO", &FinishSC::_TextKO)
        .add("_TextHS", &FinishSC::_TextHS)
        .add("_AdsMultiScore", &FinishSC::_AdsMultiScore)
        .add("_CoinTarget", &FinishSC::_CoinTarget)
        .add("_PoolCoin", &FinishSC::_PoolCoin)
        .add("_BgCoin", &FinishSC::_BgCoin)
        .add("_BGCoinLine", &FinishSC::_BGCoinLine)
        .add("_Key", &FinishSC::_Key)
        .add("_FloatAxis", &FinishSC::_FloatAxis)
        .add("ChestInter", &FinishSC::ChestInter)
        .add("ChestInterFX", &FinishSC::ChestInterFX)
        .add("_ButtonChest", &FinishSC::_ButtonChest)
        .add("_KeyCollectorGO", &FinishSC::_KeyCollectorGO)
        .add("_ProgressGun", &FinishSC::_ProgressGun)
        .add("TutorialCompl", &FinishSC::TutorialCompl)
        .add("_BonysInt", &FinishSC::_BonysInt, 0, 1000)
        .add("_LevelArry", &FinishSC::_LevelArry);
}

int FinishSC::award(int base, int knockOuts, int headShots, int levelProgress) {
    const int progress =
        std::clamp(saturatedMul(levelProgress, S::kProgressTermPerLevel), 0, S::kProgressTermCap);
    return saturatedAdd(saturatedAdd(base, headShots), saturatedAdd(knockOuts, progress));
}

int FinishSC::nextLevel(int level, int templateCount) {
    return Level_Arry::wrapLevel(level, templateCount);
}

// ---- Set-up ----

void FinishSC::Awake() {
    instance = this;
}

void FinishSC::Start() {
    instance = this;
    TimeStart = static_cast<float>(engine().clock().time());
    placeKey();
    hideAtStart();
}

void FinishSC::OnDestroy() {
    // Clears the pointer only if it still names this object, because a newer FinishSC may have
    // taken it in its own Awake before the old one is destroyed.
    if (instance.get() == this) instance.reset();
}

GameManager* FinishSC::gm() const {
    return GameManager::instance.get();
}

PlayerSo* FinishSC::player() const {
    GameManager* g = gm();
    return g ? g->_PlayerSO.get() : nullptr;
}

bool FinishSC::bossLevel() const {
    Level_progress* bar = Level_progress::instance.get();
    return bar && bar->_BossLevel;
}

void FinishSC::sound(SoundFX::Clip SoundFX::*clip) const {
    GameManager* g = gm();
    if (SoundFX* fx = g ? g->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

void FinishSC::placeKey() {
    PlayerSo* p = player();
    Level_progress* bar = Level_progress::instance.get();
    if (!p || p->_KeyHave > S::kMostKeysForANewOne) return;
    // Draws 0 to 3 stop here and 4 to 9 go on, so six draws in ten pass.
    if (engine().random().range(0, S::kKeyDraw) < S::kKeyDrawFrom) return;
    if ((bar && (bar->_BonusActive || bar->_BossLevel)) || p->_TutorialLevel <= 2) return;
    GameObject* finishMain = scene().find("FinishMain");
    GameObject* playerObject = gm()->_TransPlayer.get();
    if (!finishMain || !playerObject) return;
    float d = distance(playerObject->transform().position(), finishMain->transform().position());
    // All three coordinates are drawn even when a KeySpot then replaces them, so the random source
    // advances equally either way. The depth runs from 25 to 6 short of the finish distance: 25 to
    // 94 for a finish 100 away.
    Random& r = engine().random();
    Vec3 at{r.range(-S::kKeyHalfWidth, S::kKeyHalfWidth), r.range(S::kKeyLow, S::kKeyHigh),
            r.range(S::kKeyNearestZ, d - S::kKeyBeforeFinish)};
    // A course may name where its key floats: at a stop, in plain view (the drawn spot above can
    // put it at the top edge of the view, behind the level caption).
    if (GameObject* spot = scene().find("KeySpot")) at = spot->transform().position();
    instantiate(_Key, at, Quat::identity());
    for (GameObject* key : scene().findAllWithTag("Key")) spin(key, _FloatAxis);
}

// Turns on and on: each turn starts where the last one ended (a restarting loop would jump back).
void FinishSC::spin(Ref<GameObject> key, float degrees) {
    // The chain ends itself: once the key is gone the Ref is empty and no further turn starts. At
    // the default 90 degrees per 2 seconds, a full turn takes 8 seconds.
    if (!key) return;
    tweenRotateBy(key->transform(), Vec3::up(), degrees, S::kKeyTurnTime).onComplete([key, degrees] {
        spin(key, degrees);
    });
}

void FinishSC::hideAtStart() {
    if (_BackGround && !_BGcolor.empty()) _BackGround->color = _BGcolor[0];
    scaleNow(_CoinTextFin);
    scaleNow(_PoolCoin);
    // The coins that fly to the counter wait stacked on the big coin: hidden until they spread.
    for (Ref<UiImage>& coin : CoinArr)
        if (coin) coin->transform().setLocalScale(Vec3::zero());
    scaleNow(_TextHS);
    scaleNow(_TextKO);
    scaleNow(_BgCoin);
    scaleNow(_SuceButX2);
    scaleNow(ChestInter);
    scaleNow(TutorialBut);
    scaleNow(TutorialCompl);
    // The no-thanks button (and its label) starts see-through and deaf; the x-offer fades it in.
    if (UiImage* no = _NoThanksBut.get()) {
        no->color = no->color.withAlpha(0);
        no->raycastTarget = false;
        for (UiText* label : no->gameObject().getComponentsInChildren<UiText>())
            label->color = label->color.withAlpha(0);
    }
    GameManager* g = gm();
    if (g && g->_CanvasSucess) g->_CanvasSucess->setEnabled(false);
}

// ---- The finish ----

void FinishSC::_FinishGO() {
    // A lost level is not won after all.
    if (GameManager* g = gm(); g && g->Fail) return;
    _WinWas = true;
    // A second run would multiply the counts by _BonysInt again, add the award onto itself and
    // advance the level twice.
    if (finishRunning_) return;
    finishRunning_ = true;
    startRoutine(Finish());
}

Routine FinishSC::Finish() {
    showFinishScreen();
    co_await waitSeconds(S::kAwardDelay);
    showAward();
    PlayerSo* p = player();
    // Read before advanceLevel raises it: a win at _TutorialLevel 2 still gets the tutorial
    // button, although the record then moves to 3 and the next win takes this branch.
    if (p && p->_TutorialLevel > 2) {
        co_await waitSeconds(S::kGunPanelDelay);
        // With a gun panel in the scene the x-offer is not started from here; without one it
        // starts at once.
        if (ProgresGun* gun = _ProgressGun.get())
            gun->OpenGunProgress();
        else
            ScaleAdsButton();
        scaleTo(_PoolCoin, 0, S::kPanelHideTime, Ease::InCubic);
        scaleTo(_BGCoinLine, 0, S::kPanelHideTime, Ease::InCubic);
    } else {
        scaleTo(TutorialBut, 1, S::kTutorialButtonTime, Ease::OutCubic);
    }
    // Must come after showAward, which reads _LevelProgress for the level just won; advancing
    // first would add 10 points too many until the cap is reached.
    advanceLevel();
}

void FinishSC::showFinishScreen() {
    GameManager* g = gm();
    PlayerSo* p = player();
    if (g && _SuceButX2) g->_Chec_RV_Has(_SuceButX2->getComponent<UiImage>(), _HasRV, _NotHasRV);
    if (Level_progress* bar = Level_progress::instance.get()) {
        for (Ref<UiText>* caption :
             {&bar->_LevelName, &bar->_LevelBonusName, &bar->_LevelBossName, &bar->_LevelTutorialName})
            scaleTo(*caption, 0, S::kCaptionHideTime, Ease::Linear);
        // The boss's banner has said its piece: the award panel takes the middle of the screen.
        if (GameObject* banner = bar->_BossDefeat.get())
            tweenScale(banner->transform(), Vec3::zero(), S::kCaptionHideTime);
    }
    LevelCompl();
    _WinWas = true;
    if (p) p->_MissLevel = saturatedAdd(p->_MissLevel, 1);
    if (!g) return;
    g->_FinishWas = true;
    g->_IntKO *= _BonysInt;
    g->_IntHeadShot *= _BonysInt;
    if (_TextKO) _TextKO->text = plus(g->_IntKO);
    if (_TextHS) _TextHS->text = plus(g->_IntHeadShot);
    g->HidePlayButtons();
    if (_CoinTextFin) _CoinTextFin->text = std::to_string(g->_Coin);
    if (g->_CanvasSucess) g->_CanvasSucess->setEnabled(true);
    if (_BackGround) tweenFade(*_BackGround, S::kBackgroundAlpha, S::kBackgroundFadeTime);
    if (p && p->_TutorialLevel == 2 && TutorialCompl) {
        Transform& t = TutorialCompl->transform();
        tweenScale(t, 1.0f, S::kBannerShowTime).ease(Ease::OutBounce);
        tweenLocalMoveY(t, t.localPosition().y + S::kBannerRise, S::kBannerRiseTime).ease(Ease::Punch);
    }
}

void FinishSC::showAward() {
    if (FX_Left) FX_Left->play();
    if (FX_Right) FX_Right->play();
    _AdsMultipl = bossLevel() ? S::kOfferBoss : S::kOfferNormal;
    if (_AdsMultiScore) _AdsMultiScore->text = times(_AdsMultipl);
    sound(&SoundFX::_AC_Fin);
    scaleTo(_CoinTextFin, 1, S::kAwardShowTime, Ease::OutBounce);
    scaleTo(_TextHS, 1, S::kAwardShowTime, Ease::OutBounce);
    scaleTo(_TextKO, 1, S::kAwardShowTime, Ease::OutBounce);
    scaleTo(_BgCoin, 1, S::kAwardShowTime, Ease::OutBounce);
    GameManager* g = gm();
    PlayerSo* p = player();
    if (!g) return;
    // Overwrites the base with the total, so this may run only once per level; payAward later
    // multiplies the stored total.
    g->_FinishScoreInt = award(g->_FinishScoreInt, g->_IntKO, g->_IntHeadShot, p ? p->_LevelProgress : 0);
    if (_CoinTextFin) _CoinTextFin->text = std::to_string(g->_FinishScoreInt);
}

void FinishSC::advanceLevel() {
    PlayerSo* p = player();
    if (!p) return;
    if (p->_TutorialLevel < 3) {
        p->_TutorialLevel += 1;
        MissionReset();
    } else {
        p->_LevelProgress = saturatedAdd(p->_LevelProgress, 1);
        p->_Level = saturatedAdd(p->_Level, 1);
    }
    int templates = _LevelArry ? static_cast<int>(_LevelArry->_Levels.size()) : 0;
    if (templates > 0) p->_Level = nextLevel(p->_Level, templates);
}

// RoundArrow calls this as well when a level ends on the wheel, so it must not depend on the
// finish screen being up. Without a level analytics object it reports nothing.
void FinishSC::LevelCompl() {
    GameManager* g = gm();
    if (!g || !g->_level) return;
    g->_level->ProgressionComplete();
    g->_level->Score(static_cast<int>(static_cast<float>(engine().clock().time()) - TimeStart));
    g->_level->CustomEvent("Level_complete");
}

void FinishSC::MissionReset() {
    PlayerSo* p = player();
    if (!p) return;
    for (int* counter : {&p->_MissKey, &p->_MissHead, &p->_MissKnock, &p->_MissLevel, &p->_MissBoss,
                         &p->_MissBomb, &p->_MissMoney, &p->_MissWall, &p->_MissHostage})
        *counter = 0;
}

// ---- The x-offer ----

void FinishSC::ScaleAdsButton() {
    _Timer_AD();
    if (GameObject* x = _SuceButX2.get()) {
        Ref<FinishSC> self = this;
        tweenScale(x->transform(), 1.0f, S::kOfferShowTime).ease(Ease::OutCubic).onComplete([self] {
            if (self) self->showNoThanks();
        });
    }
    showLevelBar();
}

void FinishSC::_Timer_AD() {
    // One countdown per level: a second one running alongside would take two steps off the offer
    // each second.
    if (_TimerBool) return;
    _TimerBool = true;
    scaleTo(_PoolCoin, 1, S::kCoinLineShowTime, Ease::OutCubic);
    scaleTo(_BGCoinLine, 1, S::kCoinLineShowTime, Ease::OutCubic);
    // Both calls hang on this object, so cancelling its tweens stops the count where it is.
    Ref<FinishSC> self = this;
    TweenManager& tweens = engine().tweens();
    // The first step comes 0.4 + 1 = 1.4 seconds after the start. The inner call is made only when
    // the outer one fires, so killing this object's tweens in between prevents the ticks as well.
    tweens.delayedCall(&gameObject(), S::kCountdownStart, [self, &tweens] {
        if (!self) return;
        tweens.delayedCall(
            &self->gameObject(), S::kCountdownTick,
            [self] {
                if (self) self->countdownTick();
            },
            S::kCountdownTicks - 1);
    });
    if (GameManager* g = gm()) g->CloseHideSquare(true);
}

void FinishSC::countdownTick() {
    // The factor drops even if there is no text to show it, since payAward pays by the number and
    // not the caption. A normal offer starts at X5 and reads X4 after the first tick.
    _AdsMultipl -= 1;
    UiText* text = _AdsMultiScore.get();
    if (!text) return;
    text->text = times(_AdsMultipl);
    Transform& t = text->transform();
    killTweens(t, true);
    tweenPunchScale(t, Vec3::one() * S::kTickPunch, S::kTickPunchTime);
    punchTextColour(*text, S::kTickColour, S::kTickPunchTime);
}

void FinishSC::showNoThanks() {
    UiImage* no = _NoThanksBut.get();
    if (!no) return;
    Ref<UiImage> ref = no;
    for (UiText* label : no->gameObject().getComponentsInChildren<UiText>())
        tweenFade(*label, 1.0f, S::kNoThanksFadeTime).delay(S::kNoThanksDelay);
    tweenFade(*no, S::kNoThanksAlpha, S::kNoThanksFadeTime)
        .delay(S::kNoThanksDelay)
        .onUpdate([ref, once = false]() mutable {
            // The button becomes clickable with the fade's first update rather than at its end.
            // The flag keeps later updates from undoing a click state that was set in the
            // meantime.
            if (once) return;
            once = true;
            if (UiImage* i = ref.get()) i->raycastTarget = true;
        });
}

void FinishSC::showLevelBar() {
    PlayerSo* p = player();
    Level_progress* bar = Level_progress::instance.get();
    if (!p || p->_TutorialLevel <= 2 || !bar || !bar->_LevelGOMain) return;
    Ref<Level_progress> barRef = bar;
    tweenScale(bar->_LevelGOMain->transform(), 1.0f, S::kLevelBarShowTime)
        .ease(Ease::OutCubic)
        .delay(S::kLevelBarDelay)
        .onComplete([barRef] {
            if (barRef) barRef->CompleteLevel();
        });
}

// ---- Collecting ----

void FinishSC::Claim() {
    if (_WasClaim) return;
    startRoutine(CollectMoney());
    setClickable(_NoThanksBut.get(), false);
    setClickable(_SuceButX2.get(), false);
    setClickable(TutorialBut.get(), false);
    _AdsMultipl = 1;
    // This flag is what holds the pay at the plain award: the countdown is not cancelled here and
    // may still lower _AdsMultipl after the line above.
    _NoThanks = true;
    hideChoice();
}

void FinishSC::ClaimX2() {
    if (_WasClaim) return;
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    if (ads && ads->IsRewardedVideoAvailable()) {
        Ref<FinishSC> self = this;
        ads->ShowRewardedVideo([self](bool rewarded) {
            if (FinishSC* f = self.get()) f->RewordADS(rewarded);
        });
    } else if (ads) {
        // No video is ready, so the service is asked to initialise. _WasClaim stays unset, which
        // leaves the choice open for another press.
        ads->Initialize();
    }
    // Freezes the offer at the factor the player pressed on, and payAward later reads it: a press
    // at X3 pays three times the award, however long the video runs.
    engine().tweens().killTweens(&gameObject());
}

void FinishSC::RewordADS(bool Rew) {
    // An unrewarded video changes nothing here, so the player can ask again or decline. The
    // _WasClaim test keeps a late callback from paying a second time.
    if (!Rew || _WasClaim) return;
    _WasClaim = true;
    setClickable(_NoThanksBut.get(), false);
    setClickable(_SuceButX2.get(), false);
    sound(&SoundFX::_AC_Shoot);
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
        save->DelayTime = static_cast<float>(engine().clock().time());
    startRoutine(CollectMoney());
    hideChoice();
}

// Once the player has chosen, both choices leave the screen.
void FinishSC::hideChoice() {
    scaleTo(_SuceButX2, 0, S::kPanelHideTime, Ease::InCubic);
    scaleTo(_NoThanksBut, 0, S::kPanelHideTime, Ease::InCubic);
    scaleTo(TutorialBut, 0, S::kPanelHideTime, Ease::InCubic);
}

Routine FinishSC::CollectMoney() {
    _WasClaim = true;
    for (Ref<UiImage>& coin : CoinArr) {
        if (!coin) continue;
        Vec3 spot = engine().random().insideUnitSphere() * S::kCoinSpread;
        coin->transform().setLocalScale(Vec3::one());
        tweenLocalMove(coin->transform(), spot, S::kCoinSpreadTime).ease(Ease::OutQuad);
        startRoutine(MoveCoin(coin));
        sound(&SoundFX::_AC_Coin);
        co_await waitSeconds(S::kCoinStagger);
    }
    co_await waitSeconds(S::kCoinsSpreadWait);
    payAward();
    co_await waitSeconds(S::kAfterCounter);
    PlayerSo* p = player();
    if (p && p->_KeyHave >= S::kKeysForTheChestRoom) {
        openInvitation();
        co_return;
    }
    co_await waitSeconds(S::kNextLevelWait);
    if (GameManager* g = gm()) g->Restart();
}

void FinishSC::payAward() {
    GameManager* g = gm();
    PlayerSo* p = player();
    if (!g || !p) return;
    int before = p->_Money;
    p->_Money = saturatedAdd(before, saturatedMul(g->_FinishScoreInt, _NoThanks ? 1 : _AdsMultipl));
    if (UiText* counter = g->_CoinText.get()) tweenCount(*counter, before, p->_Money, S::kCounterTime);
}

void FinishSC::openInvitation() {
    // The keys are spent when the invitation appears, not when it is accepted.
    if (PlayerSo* p = player()) p->_KeyHave = 0;
    scaleTo(ChestInter, 1, S::kInviteShowTime, Ease::OutBounce);
    if (ChestInterFX) ChestInterFX->play();
    scaleTo(_NoThanksBut, 0, S::kPanelHideTime, Ease::InCubic);
    scaleTo(_SuceButX2, 0, S::kPanelHideTime, Ease::InCubic);
}

Routine FinishSC::MoveCoin(Ref<UiImage> GO) {
    co_await waitSeconds(S::kCoinFlyWait);
    if (!GO) co_return;
    tweenLocalMove(GO->transform(), coinTargetLocal(*GO), S::kCoinFlyTime).ease(Ease::InOutCubic);
    co_await waitSeconds(S::kCoinFlyTime);
    if (!GO) co_return;
    sound(&SoundFX::_AC_Coin);
    Ref<UiImage> coin = GO;
    tweenScale(GO->transform(), 0.0f, S::kCoinShrinkTime).ease(Ease::InCubic).onComplete([coin] {
        if (!coin) return;
        coin->transform().setLocalPosition(S::kCoinRest);  // back in the pool, hidden
    });
}

// Where the coin counter shows, in the coin's parent's space; the coin flies there.
Vec3 FinishSC::coinTargetLocal(const UiImage& coin) const {
    UiSystem* ui = engine().service<UiSystem>();
    Transform* parent = coin.transform().parent();
    Vec2 corners[4];
    // If any piece is missing, the coin's own position is returned, which makes the flight a tween
    // to where it already is.
    if (!ui || !parent || !_CoinTarget || !ui->screenCorners(engine(), *_CoinTarget, corners))
        return coin.transform().localPosition();
    // Corners 0 and 2 are taken as opposite ones, so their mean is the centre: (900, 1700) and
    // (1000, 1800) give (950, 1750). The point is then converted to the parent's space, which the
    // local move needs.
    Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    Vec2 local;
    if (!ui->screenToLocal(engine(), parent->gameObject(), centre, local))
        return coin.transform().localPosition();
    return {local.x, local.y, 0};
}

// ---- The chest room invitation ----

void FinishSC::OpenChestRoom() {
    if (chestRoomOpened_) return;
    chestRoomOpened_ = true;
    GameManager* g = gm();
    sound(&SoundFX::_Rope);
    scaleTo(_PoolCoin, 0, S::kPanelHideTime, Ease::InCubic);
    scaleTo(_BGCoinLine, 0, S::kPanelHideTime, Ease::InCubic);
    if (GameObject* button = _ButtonChest.get()) {
        setClickable(button, false);
        if (g) g->TwinButton(button);
    }
    if (g && g->_CanvasChest) g->_CanvasChest->setEnabled(true);
    scaleTo(ChestInter, 0, S::kInviteHideTime, Ease::InCubic);
    if (ChestInterFX) ChestInterFX->stop();
    bool roomTookOver = enterChestRoom();
    if (PlayerSo* p = player()) p->_KeyHave = 0;
    if (g) g->CloseHideSquare(false);
    if (roomTookOver || !g) return;
    Ref<GameManager> gmRef = g;
    engine().tweens().delayedCall(&gameObject(), S::kNoRoomNextLevelWait, [gmRef] {
        if (gmRef) gmRef->Restart();
    });
}

bool FinishSC::enterChestRoom() {
    ChestRoom* room = ChestRoom::instance.get();
    if (!room) return false;
    room->OpenChestRoom();
    return true;
}

}  // namespace snap
