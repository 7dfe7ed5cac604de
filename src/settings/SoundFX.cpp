/*
 * Plays one-shot sound effects on two audio sources, some at a random pitch and some with a haptic
 * pulse. The pulse obeys the static gate that the settings panel writes, and a pitch set on a
 * source remains there for later sounds.
 */
#include "settings/SoundFX.h"

#include "engine/scene/Engine.h"
#include "settings/SettingsSC.h"

namespace snap {

SNAP_COMPONENT(SoundFX)

void SoundFX::reflect(Fields<SoundFX>& f) {
    f.add("_AS_Main", &SoundFX::_AS_Main)
        .add("_AS_Rope", &SoundFX::_AS_Rope)
        .add("_AS_Draw", &SoundFX::_AS_Draw)
        .add("_FXAS", &SoundFX::_FXAS)
        .add("_AC_Bulk", &SoundFX::_AC_Bulk)
        .add("_AC_Shoot", &SoundFX::_AC_Shoot)
        .add("_AC_Fin", &SoundFX::_AC_Fin)
        .add("_AC_Coin", &SoundFX::_AC_Coin)
        .add("_Dollar", &SoundFX::_Dollar)
        .add("_MagicBomb", &SoundFX::_MagicBomb)
        .add("_Rope", &SoundFX::_Rope)
        .add("_Kick", &SoundFX::_Kick)
        .add("_AC_Shop", &SoundFX::_AC_Shop)
        .add("_Hit", &SoundFX::_Hit)
        .add("AC_NewDead", &SoundFX::AC_NewDead);
}

// Replaces whatever Type held before: a light impact on Android, success elsewhere.
void SoundFX::Start() {
    Type = Haptics::platform() == "Android" ? HapticKind::LightImpact : HapticKind::Success;
}

void SoundFX::playOn(AudioSource* source, const Clip& clip) {
    if (source && clip) source->playOneShot(clip);
}

void SoundFX::SoundFX_Void(const Clip& AC) {
    // The pulse and the sound are tested apart, so haptics being off does not silence the clip,
    // and a null clip does not stop the pulse.
    if (SettingsSC::_Vibrat)
        if (Haptics* h = engine().service<Haptics>()) h->pulse(Type, true);
    playOn(_AS_Main.get(), AC);
}

void SoundFX::SoundEffct(const Clip& AC) {
    if (AudioSource* s = _AS_Rope.get()) s->pitch = engine().random().range(1.0f, 1.1f);
    playOn(_AS_Rope.get(), AC);
}

void SoundFX::SFX_BulkVoid(const Clip& _AC) {
    // This pitch carries over: after 0.85 here, a following SoundFX_Void plays at 0.85 too, unless
    // something else sets it.
    if (AudioSource* s = _AS_Main.get()) s->pitch = engine().random().range(0.8f, 1.0f);
    playOn(_AS_Main.get(), _AC);
}

void SoundFX::SoundRope() {
    if (AudioSource* s = _AS_Rope.get()) s->pitch = engine().random().range(0.7f, 3.0f);
    playOn(_AS_Rope.get(), _Rope);
}

}  // namespace snap
