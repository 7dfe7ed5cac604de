/*
 * Shows one goal from its MissonSO and the player record, and pays its reward once. Refresh reads
 * the counter that belongs to the goal's name and picks the face to show, raising the board's
 * OpenNeed when a goal waits to be collected. Claim pays, passes the collect on to the board,
 * saves, redraws and then plays the button and done-mark animation. A skip goes through a rewarded
 * video and ends in the same Claim, and ClaimWas on the goal blocks a second payment.
 */
#include "meta/MissionPref.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/SaveLoadSystem.h"
#include "core/UiActions.h"
#include "engine/base/Math.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTween.h"
#include "meta/MissionSC.h"
#include "publisher/BrennoxSDK.h"
#include "settings/SoundFX.h"

namespace snap {

SNAP_COMPONENT(MissionPref)

using S = MissionPrefSettings;

namespace {

MissionPref* rowOf(Button& b) {
    // Starts at the button's own object and climbs, so the nearest row wins.
    for (Transform* t = &b.transform(); t; t = t->parent())
        if (MissionPref* row = t->gameObject().getComponent<MissionPref>()) return row;
    return nullptr;
}

const bool kActions = [] {
    UiActions::add("MissionPref.Claim", [](Button& b) {
        if (MissionPref* row = rowOf(b)) row->Claim(true);
    });
    UiActions::add("MissionPref.ADS_Skip", [](Button& b) {
        if (MissionPref* row = rowOf(b)) row->ADS_Skip();
    });
    return true;
}();

void setScale(GameObject* o, float s) {
    if (!o) return;
    // A tween still running would overwrite the scale on its next step.
    killTweens(o->transform());
    o->transform().setLocalScale(Vec3::one() * s);
}

SoundFX* sounds() {
    GameManager* g = GameManager::instance.get();
    return g ? g->_SoundFX.get() : nullptr;
}

}  // namespace

void MissionPref::reflect(Fields<MissionPref>& f) {
    f.add("_PlayerSO", &MissionPref::_PlayerSO)
        .add("_Bar", &MissionPref::_Bar)
        .add("_Reword", &MissionPref::_Reword)
        .add("_Skip", &MissionPref::_Skip)
        .add("_Collect", &MissionPref::_Collect)
        .add("_Complite", &MissionPref::_Complite)
        .add("_Name", &MissionPref::_Name)
        .add("_BarText", &MissionPref::_BarText)
        .add("_transMoney", &MissionPref::_transMoney);
}

void MissionPref::OnDestroy() {
    stopAllRoutines();
}

void MissionPref::Refresh() {
    MissonSO* so = _SO.get();
    PlayerSo* p = _PlayerSO.get();
    if (!so || !p) return;
    if (UiText* reward = _Reword.get()) reward->text = formatCount("{0}", so->Reword);
    if (const MissionKind* kind = MissionSC::kindNamed(so->Name)) {
        _Act = p->*kind->counter;
        if (UiText* name = _Name.get()) name->text = kind->text;
    }
    // Keeps the bar's division away from zero; a count of 3 with a need of 12 fills 0.25 and reads
    // 3/12.
    int need = std::max(so->CountNeed, 1);
    _Compl = _Act >= so->CountNeed;
    if (_Compl) _Act = so->CountNeed;
    setScale(_Skip.get(), _Compl ? 0 : 1);
    setScale(_Collect.get(), _Compl ? 1 : 0);
    setScale(_Complite.get(), 0);
    // Comes after the two button faces and overrides them, since a collected goal has its counter
    // at the target too. Being the first branch, it also keeps the badge off.
    if (so->ClaimWas == 1) {
        setScale(_Skip.get(), 0);
        setScale(_Collect.get(), 0);
        setScale(_Complite.get(), 1);
    } else if (_Compl) {
        if (MissionSC* board = MissionSC::instance.get()) {
            if (GameObject* badge = board->_newIcon.get()) badge->setActive(true);
            board->OpenNeed = true;
        }
    }
    if (UiText* bar = _BarText.get()) bar->text = std::to_string(_Act) + "/" + std::to_string(so->CountNeed);
    if (UiImage* bar = _Bar.get()) bar->fillAmount = std::clamp(static_cast<float>(_Act) / need, 0.0f, 1.0f);
}

void MissionPref::Claim(bool GO) {
    MissonSO* so = _SO.get();
    PlayerSo* p = _PlayerSO.get();
    if (!GO || !so || !p || so->ClaimWas == 1) return;
    // Read before the Refresh below, which sets _Compl from the raised counter and would hide that
    // this was a skip.
    bool skipped = !_Compl;
    so->ClaimWas = 1;
    if (const MissionKind* kind = MissionSC::kindNamed(so->Name)) p->*kind->counter = so->CountNeed;
    int before = p->_Money;
    p->_Money = saturatedAdd(p->_Money, so->Reword);
    if (GameManager* g = GameManager::instance.get(); g && g->_CoinText) {
        std::string real = std::to_string(p->_Money);
        Ref<UiText> text = g->_CoinText;
        tweenCount(*text, before, p->_Money, S::kCountTime).onComplete([text, real] {
            if (UiText* t = text.get()) t->text = real;
        });
    }
    startRoutine(CoinSounds());
    // The money is already added here, because the board prints the record's _Money as it starts
    // its coins.
    if (MissionSC* board = MissionSC::instance.get()) board->Claim(_transMoney.get());
    if (SaveLoadSystem* save = SaveLoadSystem::instance.get()) save->Save();
    Refresh();
    showCollected(skipped);
}

// The button that was showing punches, then the done mark grows in and the buttons shrink away.
void MissionPref::showCollected(bool skipped) {
    GameObject* pressed = skipped ? _Skip.get() : _Collect.get();
    // Refresh has just set the done mark to full size and both buttons to zero, so the starting
    // picture of the animation is put back by hand.
    if (GameObject* done = _Complite.get()) done->transform().setLocalScale(Vec3::zero());
    if (pressed) {
        pressed->transform().setLocalScale(Vec3::one());
        tweenPunchScale(pressed->transform(), Vec3::one() * (S::kCollectPunch - 1), S::kCollectPunchTime);
    }
    Ref<GameObject> done = _Complite.get(), shown = pressed;
    engine().tweens().delayedCall(&gameObject(), S::kCollectPunchTime, [done, shown] {
        if (GameObject* o = done.get()) tweenScale(o->transform(), 1.0f, S::kDoneTime).ease(Ease::OutSine);
        if (GameObject* o = shown.get())
            tweenScale(o->transform(), 0.0f, S::kButtonsOutTime).ease(Ease::InCubic);
    });
}

Routine MissionPref::CoinSounds() {
    // 20 sounds 0.05 s apart last one second, as long as the coin counter's kCountTime.
    for (int i = 0; i < S::kCoinSounds; ++i) {
        if (SoundFX* fx = sounds()) fx->SoundFX_Void(fx->_AC_Coin);
        co_await waitSeconds(S::kCoinSoundGap);
    }
}

void MissionPref::ADS_Skip() {
    MissonSO* so = _SO.get();
    AdvertisementManager* ads = BrennoxSDK::Advertisement;
    // videoAsked_ keeps a second video from being asked for while one is pending; the callback
    // lowers it again whether or not the video earned the reward.
    if (!so || so->ClaimWas == 1 || videoAsked_ || !ads || !ads->IsRewardedVideoAvailable()) return;
    videoAsked_ = true;
    Ref<MissionPref> self = this;
    ads->ShowRewardedVideo([self](bool rewarded) {
        // The row may be destroyed while the video plays, so it is reached through the Ref.
        MissionPref* row = self.get();
        if (!row) return;
        row->videoAsked_ = false;
        if (rewarded)
            if (SaveLoadSystem* save = SaveLoadSystem::instance.get())
                save->DelayTime = static_cast<float>(row->engine().clock().time());
        row->Claim(rewarded);
    });
    if (GameManager* g = GameManager::instance.get()) g->TwinButton(_Skip.get());
}

}  // namespace snap
