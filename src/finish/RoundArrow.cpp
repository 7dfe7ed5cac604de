/*
 * Runs the multiplier choice at the end of a bonus level, from FinishStart() to the restart.
 * FinishStart() books the win and the score; once the panel has scaled in, the arrow swings while
 * RotCheck() keeps turning its angle into Range, Multipl and BonusHave. The rewarded button goes
 * through GeneralVoid() to ActivGeneral(), which takes the last reading and pays, while NoThanks()
 * pays nothing. The flags started_, videoAsked_ and chosen_ keep the start, the video and the
 * choice from happening twice. Delayed callbacks test a Ref first, since its target may be gone
 * when they fire.
 */
#include "finish/RoundArrow.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/Level_progress.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/base/Math.h"
#include "engine/scene/Content.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTween.h"
#include "finish/FinishBonus.h"
#include "finish/FinishSC.h"
#include "finish/PrefabBonus.h"
#include "finish/ScreenTweens.h"
#include "publisher/BrennoxSDK.h"

namespace snap {

SNAP_COMPONENT(RoundArrow)

using S = RoundArrowSettings;

namespace {

RoundArrow* wheel() {
    GameManager* g = GameManager::instance.get();
    return g ? g->_RoundArrow.get() : nullptr;
}

// Registered once for the whole program, so each action looks the wheel up at the press and does
// nothing when there is none.
const bool kActions = [] {
    UiActions::add("RoundArrow.GeneralVoid", [](Button&) {
        if (RoundArrow* w = wheel()) w->GeneralVoid();
    });
    UiActions::add("RoundArrow.NoThanks", [](Button&) {
        if (RoundArrow* w = wheel()) w->NoThanks();
    });
    UiActions::add("RoundArrow.StopButton", [](Button&) {
        if (RoundArrow* w = wheel()) w->StopButton();
    });
    return true;
}();

std::string coins(int amount) {
    return formatCount("{0}", amount);
}

}  // namespace

void RoundArrow::reflect(Fields<RoundArrow>& f) {
    f.add("_PrefabBArray", &RoundArrow::_PrefabBArray)
        .add("_Parent", &RoundArrow::_Parent)
        .add("BG_Bonus", &RoundArrow::BG_Bonus)
        .add("_TextCompleted", &RoundArrow::_TextCompleted)
        .add("_Button", &RoundArrow::_Button)
        .add("_Butttext", &RoundArrow::_Butttext)
        .add("_NoThanks", &RoundArrow::_NoThanks)
        .add("_LevelArry", &RoundArrow::_LevelArry)
        .add("Money", &RoundArrow::Money, 0, 1000000);
}

int RoundArrow::nextLevel(int level, int templateCount) {
    // With 12 templates the valid indexes are 0 to 11, so 11 stays 11 and 12 goes back to 0.
    return level > templateCount - 1 ? 0 : level;
}

GameManager* RoundArrow::gm() const {
    return GameManager::instance.get();
}

PlayerSo* RoundArrow::player() const {
    GameManager* g = gm();
    return g ? g->_PlayerSO.get() : nullptr;
}

void RoundArrow::sound(SoundFX::Clip SoundFX::*clip) const {
    GameManager* g = gm();
    if (SoundFX* fx = g ? g->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

// ---- Set-up ----

void RoundArrow::Start() {
    GameManager* g = gm();
    if (g && g->_CanvasBonusChest) g->_CanvasBonusChest->setEnabled(false);
    scaleNow(_Button);
    scaleNow(BG_Bonus);
    scaleNow(_TextCompleted);
    // The no-thanks button (and its label) starts see-through and deaf.
    if (UiImage* no = _NoThanks.get()) {
        no->color = no->color.withAlpha(0);
        no->raycastTarget = false;
        for (UiText* label : no->gameObject().getComponentsInChildren<UiText>())
            label->color = label->color.withAlpha(0);
    }
}

// Without templates, or with a dial that lacks PrefabBonus, _PrefB and _Arrow stay unset.
// StartRot() and ChechCount() then return early, and a paid video pays the award times the initial
// Multipl of 1.
void RoundArrow::createDial() {
    if (_PrefabBArray.empty()) return;
    int pick = engine().random().range(0, static_cast<int>(_PrefabBArray.size()));
    Transform* parent = _Parent ? &_Parent->transform() : nullptr;
    GameObject* dial =
        instantiate(_PrefabBArray[static_cast<size_t>(pick)], scene(), std::nullopt, std::nullopt, parent);
    PrefabBonus* prefab = dial ? dial->getComponent<PrefabBonus>() : nullptr;
    if (!prefab) return;
    _PrefB = prefab;
    _Arrow = prefab->_Arrow;
    if (GameObject* arrow = _Arrow.get()) arrow->transform().setLocalRotation(Quat::identity());
}

// A turn about z alone keeps its half angle in q.z and q.w, hence the doubled atan2: 0.707 and
// 0.707 give 45 degrees, doubled to 90. The negated quaternion is the same turn but gives -270,
// which the last line lifts to 90 as well. Without an arrow the last reading stands.
float RoundArrow::arrowAngle() const {
    const GameObject* arrow = _Arrow.get();
    if (!arrow) return Range;
    Quat q = arrow->transform().localRotation();
    float degrees = 2 * std::atan2(q.z, q.w) * 180 / kPi;
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360 : degrees;
}

// ---- The wheel starts ----

void RoundArrow::FinishStart() {
    // A second call would add the headshot bonus again and advance the level twice.
    if (started_) return;
    started_ = true;
    // Made here rather than on the first frame: a level that never shows the wheel builds no
    // dial and draws nothing from the level's random source for it.
    createDial();
    hidePlayScreen();
    if (FinishSC* finish = FinishSC::instance.get()) finish->LevelCompl();
    GameManager* g = gm();
    if (g) {
        // Each headshot adds twice the bonus factor: a score of 100 with 3 headshots and a factor
        // of 2 becomes 100 + 3 * 4 = 112. Money takes this sum as the amount the dial multiplies.
        int bonus = FinishSC::instance ? FinishSC::instance->_BonysInt : 1;
        g->_FinishScoreInt =
            saturatedAdd(g->_FinishScoreInt, saturatedMul(g->_IntHeadShot, saturatedMul(bonus, 2)));
        Money = g->_FinishScoreInt;
    }
    advanceLevel();
    showPanel();
}

void RoundArrow::hidePlayScreen() {
    GameManager* g = gm();
    FinishSC* finish = FinishSC::instance.get();
    if (g && _Button && finish)
        g->_Chec_RV_Has(_Button->getComponent<UiImage>(), finish->_HasRV, finish->_NotHasRV);
    if (g) g->CloseHideSquare(true);
    if (Level_progress* bar = Level_progress::instance.get())
        for (Ref<UiText>* caption : {&bar->_LevelName, &bar->_LevelBonusName, &bar->_LevelBossName})
            scaleTo(*caption, 0, S::kCaptionHideTime, Ease::Linear);
    if (PlayerSo* p = player()) p->_MissLevel = saturatedAdd(p->_MissLevel, 1);
    if (!g) return;
    if (g->_CanvasBonusChest) g->_CanvasBonusChest->setEnabled(true);
    g->_FinishWas = true;
    // The restart and cancel buttons, the tap hint and (as on the finish screen) the key counter.
    g->HidePlayButtons();
}

void RoundArrow::advanceLevel() {
    PlayerSo* p = player();
    if (!p) return;
    p->_LevelProgress = saturatedAdd(p->_LevelProgress, 1);
    p->_Level = saturatedAdd(p->_Level, 1);
    int templates = _LevelArry ? static_cast<int>(_LevelArry->_Levels.size()) : 0;
    // Without a template list there is no length to wrap at, so the level just counts up.
    if (templates > 0) p->_Level = nextLevel(p->_Level, templates);
}

void RoundArrow::showPanel() {
    sound(&SoundFX::_AC_Fin);
    scaleTo(_TextCompleted, 1, S::kCompletedTime, Ease::InOutQuint);
    Ref<RoundArrow> self = this;
    Tween panel = scaleTo(BG_Bonus, 1, S::kPanelTime, Ease::OutQuart);
    // A missing BG_Bonus gives an empty Tween with no completion to wait for, so the next step is
    // called directly; otherwise the wheel would never start.
    if (panel)
        panel.onComplete([self] {
            if (self) self->panelShown();
        });
    else
        panelShown();
}

void RoundArrow::panelShown() {
    showNoThanks();
    StartRot();
    scaleTo(_Button, 1, S::kButtonTime, Ease::OutCubic);
    pulseButton();
}

void RoundArrow::showNoThanks() {
    UiImage* no = _NoThanks.get();
    if (!no) return;
    Ref<UiImage> ref = no;
    Ref<RoundArrow> self = this;
    for (UiText* label : no->gameObject().getComponentsInChildren<UiText>())
        tweenFade(*label, 1.0f, S::kNoThanksFadeTime).delay(S::kNoThanksDelay);
    tweenFade(*no, S::kNoThanksAlpha, S::kNoThanksFadeTime)
        .delay(S::kNoThanksDelay)
        .onUpdate([ref, self, once = false]() mutable {
            // The button takes taps from the first update of the fade, not from its end; the
            // captured flag makes this happen once.
            if (once) return;
            once = true;
            // A choice made before the fade leaves the button deaf.
            if (UiImage* i = ref.get(); i && self && !self->chosen_ && !self->videoAsked_)
                i->raycastTarget = true;
        });
}

void RoundArrow::pulseButton() {
    GameObject* button = _Button.get();
    if (!button) return;
    Ref<GameObject> ref = button;
    engine().tweens().delayedCall(
        button, S::kPulseEvery,
        [ref] {
            if (ref) tweenPunchScale(ref->transform(), S::kPulse, S::kPulseTime);
        },
        -1);
}

// ---- The swing and its readings ----

void RoundArrow::StartRot() {
    // One duration is drawn and used for both directions, 0 to 180 degrees and back. The tween is
    // kept in swing_ so that StopButton() can end it.
    GameObject* arrow = _Arrow.get();
    if (!arrow) return;
    float sweep = engine().random().range(S::kSweepTimeMin, S::kSweepTimeMax);
    Ref<GameObject> ref = arrow;
    swing_ = engine()
                 .tweens()
                 .value(arrow, 0.0f, S::kSweepEnd, sweep,
                        [ref](float degrees) {
                            if (ref) ref->transform().setLocalEulerAngles({0, 0, degrees});
                        })
                 .ease(Ease::InOutQuad)
                 .loops(-1, LoopType::Yoyo);
    startRoutine(RotCheck());
}

Routine RoundArrow::RotCheck() {
    for (;;) {
        Range = arrowAngle();
        ChechCount();
        co_await waitSeconds(S::kReadEvery);
    }
}

// Tests the sectors one after another, so where two overlap the later test wins. An angle in none
// of them leaves the previous reading in force: with a last sector of [150, 180), an arrow at
// exactly 180 keeps what was read just before. A Money of 112 in the x3 sector offers 336.
void RoundArrow::ChechCount() {
    const PrefabBonus* d = _PrefB.get();
    if (!d) return;
    auto plain = [this](int factor) {
        if (_Butttext) _Butttext->text = coins(Money * factor);
        Multipl = factor;
        BonusHave = false;
    };
    if (PrefabBonus::within(Range, d->x2_A, d->x2_B)) plain(2);
    if (PrefabBonus::within(Range, d->chestA, d->chestB)) {
        if (_Butttext) _Butttext->text = "???";
        BonusHave = true;
        // Drawn anew at each reading, so the factor that counts comes from the last call, made in
        // ActivGeneral().
        Multipl = engine().random().range(S::kChestFrom, S::kChestTo);
    }
    if (PrefabBonus::within(Range, d->x3_A, d->x3_B)) plain(3);
    if (PrefabBonus::within(Range, d->x4_A, d->x4_B)) plain(4);
    if (PrefabBonus::within(Range, d->x5_A, d->x5_B)) plain(5);
}

void RoundArrow::StopButton() {
    swing_.kill();
}

// ---- The choice ----

void RoundArrow::GeneralVoid() {
    // The arrow halts before the video is asked for, so the sector read afterwards is the one the
    // player stopped on.
    StopButton();
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    // One video per wheel: a second press while it plays, or after a decline, asks for none.
    if (_WasClick || chosen_ || videoAsked_ || !ads || !ads->IsRewardedVideoAvailable()) return;
    videoAsked_ = true;
    Ref<RoundArrow> self = this;
    ads->ShowRewardedVideo([self](bool paid) {
        if (RoundArrow* w = self.get()) w->ActivGeneral(paid);
    });
    if (GameManager* g = gm()) g->TwinButton(_Button.get());
    setClickable(_NoThanks.get(), false);
    setClickable(_Button.get(), false);
}

void RoundArrow::ActivGeneral(bool GO) {
    if (!GO) {
        NoThanks();
        return;
    }
    if (_WasClick || chosen_) return;
    _WasClick = true;
    chosen_ = true;
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
        save->DelayTime = static_cast<float>(engine().clock().time());
    stopAllRoutines();
    setClickable(_Button.get(), false);
    setClickable(_NoThanks.get(), false);
    StopButton();
    // The last timed reading may be older than the stop, so the angle is read once more. This must
    // precede the multiplication, which turns Money itself into the sum to pay: 112 at a factor of
    // 9 becomes 1008.
    Range = arrowAngle();
    ChechCount();
    Money = saturatedMul(Money, Multipl);
    // The record is paid at once, so the sum does not depend on a tween finishing.
    if (PlayerSo* p = player()) p->_Money = saturatedAdd(p->_Money, Money);
    // Nothing is left to decline.
    scaleTo(_NoThanks, 0, S::kNoThanksHideTime, Ease::InCubic);
    if (!BonusHave) {
        MoneyVoid();
        return;
    }
    Ref<RoundArrow> self = this;
    Ref<UiText> caption = _Butttext;
    engine()
        .tweens()
        .value(&gameObject(), 0.0f, static_cast<float>(Money), S::kChestCountTime,
               [caption](float v) {
                   if (caption) caption->text = coins(static_cast<int>(v));
               })
        .onComplete([self] {
            if (!self) return;
            if (FinishBonus* platform = self->_FinBonusSC.get()) platform->OpenChest();
            self->MoneyVoid();
        });
}

void RoundArrow::MoneyVoid() {
    GameManager* g = gm();
    PlayerSo* p = player();
    // The record already holds the award, so the counter starts at the difference: a balance of
    // 500 paid 1008 stands at 1508 and counts up from 500.
    if (g && p)
        if (UiText* counter = g->_CoinText.get())
            tweenCount(*counter, p->_Money - Money, p->_Money, S::kCounterTime);
    Ref<RoundArrow> self = this;
    // One call plus 39 repeats makes 40 sounds; at 0.05 seconds apart they last about as long as
    // the 2 second count.
    engine().tweens().delayedCall(
        &gameObject(), S::kCoinSoundEvery,
        [self] {
            if (self) self->sound(&SoundFX::_AC_Coin);
        },
        S::kCoinSounds - 1);
    restartAfter(S::kPaidRestart);
}

void RoundArrow::NoThanks() {
    // Setting chosen_ here also makes a reward that arrives after the decline return early in
    // ActivGeneral().
    if (chosen_) return;
    chosen_ = true;
    setClickable(_NoThanks.get(), false);
    setClickable(_Button.get(), false);
    if (GameManager* g = gm(); g && _NoThanks) g->TwinButton(&_NoThanks->gameObject());
    sound(&SoundFX::_AC_Shoot);
    restartAfter(S::kDeclinedRestart);
}

// The delay leaves room for the animation: 4 seconds after a payment against a 2 second count, 1
// second after a decline. Without a manager nothing restarts.
void RoundArrow::restartAfter(float seconds) {
    Ref<GameManager> g = gm();
    engine().tweens().delayedCall(&gameObject(), seconds, [g] {
        if (g) g->Restart();
    });
}

}  // namespace snap
