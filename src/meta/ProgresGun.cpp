/*
 * Runs the finish-screen progress count and the video offer that follows a full one. Start copies
 * the saved progress into _Progress, and OpenGunProgress counts from that copy up to the new
 * value. countEnded then stores the result and either hides the panel or calls makeOffer, whose
 * timers compete with a tap on the video button. Hiding after a plain count and moving away after
 * an offer both end in handBack, which a flag limits to one run. The steps are chained by tween
 * callbacks, so each holds a Ref to the panel and tests it before use.
 */
#include "meta/ProgresGun.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/base/Math.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTween.h"
#include "finish/FinishSC.h"
#include "publisher/BrennoxSDK.h"
#include "settings/SoundFX.h"

namespace snap {

SNAP_COMPONENT(ProgresGun)

using S = ProgresGunSettings;

namespace {

// The initializer runs during static start-up, so the action name is registered before a scene is
// loaded. The panel is looked up from the pressed button's parents, which is why no global
// instance is needed.
const bool kActions = [] {
    UiActions::add("ProgresGun.GunADS", [](Button& b) {
        if (ProgresGun* p = b.getComponentInParent<ProgresGun>()) p->GunADS();
    });
    return true;
}();

std::string percent(int value) {
    return formatCount("{0}%", value);
}

// Takes a pointer to a SoundFX member, not a clip, so the clip is looked up at the moment of
// playing. Without a manager or sound component the call is silent.
void playSound(SoundFX::Clip SoundFX::*clip) {
    GameManager* g = GameManager::instance.get();
    if (SoundFX* fx = g ? g->_SoundFX.get() : nullptr) fx->SoundFX_Void(fx->*clip);
}

}  // namespace

void ProgresGun::reflect(Fields<ProgresGun>& f) {
    f.add("_MainGun", &ProgresGun::_MainGun)
        .add("_SliceGun", &ProgresGun::_SliceGun)
        .add("_TextProgress", &ProgresGun::_TextProgress)
        .add("_MainBG", &ProgresGun::_MainBG)
        .add("_BarProgress", &ProgresGun::_BarProgress)
        .add("_ADS_Button", &ProgresGun::_ADS_Button)
        .add("_Circle", &ProgresGun::_Circle)
        .add("_Timer_Text", &ProgresGun::_Timer_Text)
        .add("_Part", &ProgresGun::_Part)
        .add("PlusPercent", &ProgresGun::PlusPercent, 0, 100)
        .add("_ChestMoney", &ProgresGun::_ChestMoney)
        .add("_GunSprite", &ProgresGun::_GunSprite)
        .add("_ChestText", &ProgresGun::_ChestText)
        .add("_ChestBonus", &ProgresGun::_ChestBonus, 0, 1000000)
        .add("_Money", &ProgresGun::_Money);
}

PlayerSo* ProgresGun::player() const {
    GameManager* g = GameManager::instance.get();
    return g ? g->_PlayerSO.get() : nullptr;
}

void ProgresGun::Start() {
    PlayerSo* p = player();
    _Progress = p ? p->_ProgressGun : 0;
    if (_TextProgress) _TextProgress->text = percent(_Progress);
    // The panel and the video button are hidden by zero scale, not switched off; OpenGunProgress
    // and makeOffer later bring them back by scaling.
    if (_MainBG) _MainBG->transform().setLocalScale(Vec3::zero());
    RefreshProgress();
    if (_ADS_Button) _ADS_Button->transform().setLocalScale(Vec3::zero());
    // Read after RefreshProgress, so a value that was just wrapped to 0 does not move the bar.
    // Only y changes: at 75 the bar goes to y 209, at 70 it stays where the scene put it.
    if (p && p->_ProgressGun > S::kHighAbove && _BarProgress) {
        Transform& t = _BarProgress->transform();
        Vec3 at = t.localPosition();
        t.setLocalPosition({at.x, S::kHighBarY, at.z});
    }
}

// Chooses what the bar fills toward: the highest-numbered gun neither owned nor offered
// before (gun 0 is the starting gun). With no such gun left, the offer is coins.
void ProgresGun::RefreshProgress() {
    PlayerSo* p = player();
    if (!p) return;
    if (p->_ProgressGun >= S::kOfferAt) p->_ProgressGun = 0;
    const auto& guns = p->_Shop_SO;
    // A null entry counts as not owned, while an empty list counts as all owned and leads to the
    // coin offer.
    bool allOwned = std::all_of(guns.begin(), guns.end(), [](const auto& g) { return g && g->_BuyActiv; });
    std::shared_ptr<Shop_SO> target;
    if (!allOwned)
        for (size_t i = guns.size(); i-- > 1;)
            if (guns[i] && !guns[i]->_BuyActiv && !guns[i]->WasSelect) {
                target = guns[i];
                break;
            }
    // A search that finds nothing leaves an earlier target in place. Coins are offered when every
    // gun is owned or when there has been no target at all.
    if (target) _ActiveGun = target;
    _GunEmpty = allOwned || !_ActiveGun;
    if (_ChestText) _ChestText->setActive(_GunEmpty);
    if (_GunEmpty)
        showTarget(_ChestMoney);
    else
        showTarget(_ActiveGun->_Sprite ? _ActiveGun->_Sprite : _GunSprite);
    // The cast keeps the division fractional: 45 of 100 fills 0.45, where integer division would
    // give 0.
    if (_SliceGun) _SliceGun->fillAmount = static_cast<float>(p->_ProgressGun) / S::kFull;
}

void ProgresGun::showTarget(const std::shared_ptr<Sprite>& sprite) {
    if (_MainGun) _MainGun->sprite = sprite;
    if (_SliceGun) _SliceGun->sprite = sprite;
}

void ProgresGun::showProgress(int value) {
    if (_TextProgress) _TextProgress->text = percent(value);
    if (_SliceGun) _SliceGun->fillAmount = static_cast<float>(value) / S::kFull;
}

void ProgresGun::OpenGunProgress() {
    if (GameObject* panel = _MainBG.get()) {
        Transform& t = panel->transform();
        t.setLocalScale(Vec3::one());
        tweenLocalMoveY(t, 0, S::kSlideInTime).ease(Ease::OutQuad);
    }
    RefreshProgress();
    int from = _Progress;
    // Capped at kFull. With the default step of 15, six levels bring 0 to 90 and the seventh gives
    // 100 instead of 105, which is past the offer mark of 98.
    int reached = std::min(saturatedAdd(_Progress, PlusPercent), S::kFull);
    // The sound and the count are timed separately from this call: the count runs from 0.5 s to
    // 1.1 s and the sound comes at 1 s, just before it ends.
    engine().tweens().delayedCall(&gameObject(), S::kSoundDelay, [] { playSound(&SoundFX::_Rope); });
    Ref<ProgresGun> self = this;
    engine()
        .tweens()
        .value(&gameObject(), static_cast<float>(from), static_cast<float>(reached), S::kCountTime,
               [self](float v) {
                   // The cast drops the fraction, so the text shows whole percents and the fill
                   // moves in the same steps.
                   if (self) self->showProgress(static_cast<int>(v));
               })
        .delay(S::kCountDelay)
        .ease(Ease::InOutCubic)
        .onComplete([self, reached] {
            if (self) self->countEnded(reached);
        });
}

void ProgresGun::countEnded(int reached) {
    PlayerSo* p = player();
    if (p) p->_ProgressGun = reached;
    if (reached >= S::kOfferAt) {
        // Progress returns to 0 before the offer is answered, so a new cycle begins whether the
        // player watches the video, declines or leaves.
        if (p) p->_ProgressGun = 0;
        makeOffer();
        return;
    }
    // With no panel there is no tween whose end could hand back, so it is done here at once.
    if (!_MainBG) {
        handBack();
        return;
    }
    Ref<ProgresGun> self = this;
    tweenScale(_MainBG->transform(), 0.0f, S::kHideTime).delay(S::kHideDelay).onComplete([self] {
        if (self) self->handBack();
    });
}

void ProgresGun::punchGun() {
    if (!_MainGun) return;
    Transform& t = _MainGun->transform();
    tweenPunchScale(t, Vec3::one() * S::kGunPunch, S::kGunPunchTime);
    tweenPunchRotation(t, {0, 0, S::kGunTurn}, S::kGunTurnTime);
}

void ProgresGun::makeOffer() {
    punchGun();
    playSound(&SoundFX::_AC_Bulk);
    // Set before the button grows, because GunADS accepts a tap only while countdown_ is above 0.
    // A tap during the growth is therefore valid, and the start step below checks videoAsked_ so
    // as not to start timers for it.
    countdown_ = S::kOfferSeconds;
    if (_Timer_Text) _Timer_Text->text = std::to_string(countdown_);
    Ref<ProgresGun> self = this;
    auto start = [self] {
        ProgresGun* g = self.get();
        if (!g || g->videoAsked_) return;
        float seconds = static_cast<float>(S::kOfferSeconds);
        if (UiImage* circle = g->_Circle.get()) {
            circle->fillAmount = 1;
            g->TimerLean = tweenFill(*circle, 0, seconds);
        }
        if (g->_ADS_Button)
            tweenPunchScale(g->_ADS_Button->transform(), Vec3::one() * S::kButtonPunch, S::kButtonPunchTime);
        g->ticks_ = g->engine().tweens().delayedCall(
            &g->gameObject(), 1,
            [self] {
                if (self) self->offerTick();
            },
            S::kOfferSeconds - 1);
        // Closes the offer after the full four seconds, the same span as the circle's fill. GunADS
        // kills this call along with the ticks and the circle.
        g->MoveDown = g->engine().tweens().delayedCall(&g->gameObject(), seconds, [self] {
            if (self) self->offerRanOut();
        });
    };
    if (!_ADS_Button) {
        start();
        return;
    }
    tweenScale(_ADS_Button->transform(), 1.0f, S::kButtonShowTime).ease(Ease::InOutExpo).onComplete(start);
}

void ProgresGun::offerTick() {
    // Counted even without a text to show it, since GunADS reads countdown_ to refuse late taps.
    countdown_ = std::max(countdown_ - 1, 0);
    UiText* text = _Timer_Text.get();
    if (!text) return;
    text->text = std::to_string(countdown_);
    killTweens(text->transform(), true);
    tweenPunchScale(text->transform(), Vec3::one() * S::kTimerPunch, S::kTimerPunchTime);
}

void ProgresGun::offerRanOut() {
    moveAway(0);
    // The mark makes RefreshProgress pass over this gun in later searches. A coin offer has no gun
    // to mark.
    if (_ActiveGun && !_GunEmpty) _ActiveGun->WasSelect = 1;
}

void ProgresGun::moveAway(float delay) {
    if (!_MainBG) {
        handBack();
        return;
    }
    Ref<ProgresGun> self = this;
    tweenLocalMoveY(_MainBG->transform(), S::kAwayY, S::kAwayTime).delay(delay).onComplete([self] {
        if (self) self->handBack();
    });
}

void ProgresGun::handBack() {
    // The flag is set even when there is no finish controller, and GunADS also reads it to ignore
    // taps once the panel is done.
    if (handedBack_) return;
    handedBack_ = true;
    if (FinishSC* finish = FinishSC::instance.get()) finish->ScaleAdsButton();
}

void ProgresGun::GunADS() {
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    // countdown_ is 0 until makeOffer runs, so taps before the offer are ignored as well.
    if (videoAsked_ || handedBack_ || countdown_ <= 0 || !ads || !ads->IsRewardedVideoAvailable()) return;
    videoAsked_ = true;
    Ref<ProgresGun> self = this;
    ads->ShowRewardedVideo([self](bool rewarded) {
        if (ProgresGun* g = self.get()) g->UnlockADSvoid(rewarded);
    });
    // Stopped, never resumed: a gun whose video was asked for is not marked as offered.
    TimerLean.kill();
    ticks_.kill();
    MoveDown.kill();
    if (GameManager* g = GameManager::instance.get()) g->TwinButton(_ADS_Button.get());
}

void ProgresGun::UnlockADSvoid(bool rewarded) {
    if (rewarded) {
        if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
            save->DelayTime = static_cast<float>(engine().clock().time());
        if (_Part) _Part->play();
        punchGun();
        PlayerSo* p = player();
        GameManager* g = GameManager::instance.get();
        if (p && _GunEmpty) {
            // Kept so that the coin counter can run from the old amount to the new one.
            int before = p->_Money;
            p->_Money = saturatedAdd(p->_Money, _ChestBonus);
            if (g && g->_CoinText) tweenCount(*g->_CoinText, before, p->_Money, S::kBonusCountTime);
        } else if (p && _ActiveGun) {
            _ActiveGun->_BuyActiv = 1;
            // The record stores the equipped gun by its place in the list, so the place is found
            // by comparing pointers. A gun not in the list is unlocked but not equipped.
            auto it = std::find(p->_Shop_SO.begin(), p->_Shop_SO.end(), _ActiveGun);
            if (it != p->_Shop_SO.end()) p->ActivSkin = static_cast<int>(it - p->_Shop_SO.begin());
        }
    }
    // Runs with or without the reward, because GunADS has already stopped the timer that would
    // have closed the panel.
    moveAway(S::kAfterVideo);
}

}  // namespace snap
