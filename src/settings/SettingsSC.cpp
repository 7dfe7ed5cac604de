/*
 * Connects the settings panel's buttons to the stored preferences and to the engine's sound and
 * haptics. Presses arrive through actions registered by name, which look up the panel in the
 * button's scene and call it. Start applies the stored choices; a later toggle press flips one
 * preference, saves it and runs the same apply function, so loading and pressing set volume or
 * haptics, sprite and label alike. Services and scene references may be missing, so they are
 * tested before use.
 */
#include "settings/SettingsSC.h"

#include "core/UiActions.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tween.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "publisher/BrennoxSDK.h"
#include "publisher/CrossPromoManager.h"

namespace snap {

SNAP_COMPONENT(SettingsSC)

bool SettingsSC::_Vibrat = true;

using S = SettingsSCSettings;

namespace {

// The scene's panel, whichever button of it was pressed.
SettingsSC* panelOf(Button& b) {
    return b.engine().scene().findObjectOfType<SettingsSC>();
}

// Initialising this constant runs the lambda, so the actions are registered during static
// initialisation, without a call from elsewhere.
const bool kActions = [] {
    UiActions::add("SettingsSC.OnSetiings", [](Button& b) {
        if (SettingsSC* s = panelOf(b)) s->OnSetiings();
    });
    UiActions::add("SettingsSC.StateVoid.Sound", [](Button& b) {
        if (SettingsSC* s = panelOf(b)) s->StateVoid("Sound");
    });
    UiActions::add("SettingsSC.StateVoid.Haptic", [](Button& b) {
        if (SettingsSC* s = panelOf(b)) s->StateVoid("Haptic");
    });
    UiActions::add("SettingsSC.GDRP", [](Button& b) {
        if (SettingsSC* s = panelOf(b)) s->GDRP();
    });
    return true;
}();

// Android plays its pulses without the service being opened or closed by hand.
bool handsHapticsOver() {
    return Haptics::platform() != "Android";
}

}  // namespace

void SettingsSC::reflect(Fields<SettingsSC>& f) {
    f.add("SoundOnsprite", &SettingsSC::SoundOnsprite)
        .add("HapticOnsprite", &SettingsSC::HapticOnsprite)
        .add("Sound", &SettingsSC::Sound)
        .add("Hapti", &SettingsSC::Hapti)
        .add("SoundState", &SettingsSC::SoundState)
        .add("HaptiState", &SettingsSC::HaptiState)
        .add("_BG", &SettingsSC::_BG)
        .add("GDPR_but", &SettingsSC::GDPR_but)
        .add("Act", &SettingsSC::Act);
}

PrefStore* SettingsSC::prefs() const {
    return engine().service<PrefStore>();
}

// A toggle needs both faces; one short of them keeps the face it has.
void SettingsSC::checkFaces(const char* field, const Sprites& sprites) const {
    if (sprites.size() < 2)
        log::warning("SettingsSC on '" + gameObject().path() + "': " + field +
                     " needs two sprites, [0] off and [1] on; got " + std::to_string(sprites.size()));
}

void SettingsSC::Start() {
    checkFaces("SoundOnsprite", SoundOnsprite);
    checkFaces("HapticOnsprite", HapticOnsprite);
    // Without the publisher layer there is no consent window to reopen.
    CrossPromoManager* promo = BrennoxSDK::CrossPromo;
    if (GDPR_but && (!promo || !promo->CheckGdprCountry())) GDPR_but->setActive(false);
    if (PrefStore* p = prefs()) {
        // The sound key stands for both, since the first launch writes the two together. On that
        // launch just the labels are set; sprites and volume are left alone.
        if (p->hasKey(S::kSoundKey)) {
            applySound(p->getInt(S::kSoundKey) != 0);
            applyHaptic(p->getInt(S::kHapticKey) != 0);
        } else {
            p->setInt(S::kHapticKey, 1);
            p->setInt(S::kSoundKey, 1);
            showState(SoundState.get(), true);
            showState(HaptiState.get(), true);
        }
    }
    if (_BG) _BG->transform().setLocalScale(Vec3::zero());
    // Act is a reflected field, so scene data could load it as true; it has to agree with the
    // panel just scaled to 0.
    Act = false;
}

void SettingsSC::applySound(bool on) {
    if (Audio* a = engine().service<Audio>()) a->setMasterVolume(on ? 1.0f : 0.0f);
    showSprite(Sound.get(), SoundOnsprite, on);
    showState(SoundState.get(), on);
}

// The static gate is written on all platforms, while initialise and release are skipped on
// Android.
void SettingsSC::applyHaptic(bool on) {
    _Vibrat = on;
    if (Haptics* h = engine().service<Haptics>(); h && handsHapticsOver()) {
        if (on)
            h->initialise();
        else
            h->release();
    }
    showSprite(Hapti.get(), HapticOnsprite, on);
    showState(HaptiState.get(), on);
}

void SettingsSC::showSprite(UiImage* image, const Sprites& sprites, bool on) {
    // With a single sprite, off shows [0], while on finds index 1 out of range and the image keeps
    // its face.
    size_t index = on ? 1 : 0;
    if (image && index < sprites.size()) image->sprite = sprites[index];
}

void SettingsSC::showState(UiText* label, bool on) {
    if (label) label->text = on ? S::kOnText : S::kOffText;
}

void SettingsSC::punch(GameObject* object) {
    if (!object) return;
    Transform& t = object->transform();
    // Ends a punch still running and restores full size, so quick presses do not start from a
    // half-shrunk scale. The punch is an offset from that size: 0.75 - 1 = -0.25 on each axis.
    killTweens(t);
    t.setLocalScale(Vec3::one());
    tweenPunchScale(t, Vec3::one() * (S::kPunchScale - 1), S::kPunchTime);
}

// Inverts the stored value and hands the result to the given apply function. A stored 1 for sound
// gives on = false, writes 0, and applySound(false) then sets the volume to 0.
void SettingsSC::flip(const char* key, void (SettingsSC::*apply)(bool)) {
    PrefStore* p = prefs();
    bool on = !(p && p->getInt(key) != 0);
    if (p) {
        p->setInt(key, on ? 1 : 0);
        p->save();  // a choice made in the panel is on disk at once, not at the next level
    }
    (this->*apply)(on);
}

void SettingsSC::StateVoid(const std::string& _String) {
    if (_String == "Haptic") {
        punch(Hapti ? &Hapti->gameObject() : nullptr);
        flip(S::kHapticKey, &SettingsSC::applyHaptic);
    } else if (_String == "Sound") {
        punch(Sound ? &Sound->gameObject() : nullptr);
        flip(S::kSoundKey, &SettingsSC::applySound);
    }
}

// Act holds the state being moved to, not the current scale. A first press sets it true and tweens
// _BG to 1 over 0.35 seconds; a second press within that time sets it false and tweens back to 0.
void SettingsSC::OnSetiings() {
    punch(&gameObject());
    Act = !Act;
    if (!_BG) return;
    // A press mid-way needs no cancel: the newer scale tween writes last every frame.
    tweenScale(_BG->transform(), Act ? 1.0f : 0.0f, S::kPanelTime).ease(Act ? Ease::OutBack : Ease::InBack);
}

void SettingsSC::GDRP() {
    punch(GDPR_but.get());
    if (CrossPromoManager* promo = BrennoxSDK::CrossPromo) {
        promo->ShowGdpr();
        promo->GetGdprValue();
    }
}

}  // namespace snap
