// The sound player: every game sound effect, most of them with a short haptic pulse.
// Sounds overlap: a new one never cuts one already playing on the same source.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class SoundFX : public Component {
  public:
    using Clip = std::shared_ptr<const AudioClip>;

    Ref<AudioSource> _AS_Main;  // main effects
    Ref<AudioSource> _AS_Rope;  // rope and light effects
    Ref<AudioSource> _AS_Draw, _FXAS;
    Clip _AC_Bulk, _AC_Shoot, _AC_Fin, _AC_Coin, _Dollar, _MagicBomb, _Rope, _Kick, _AC_Shop, _Hit,
        AC_NewDead;
    HapticKind Type = HapticKind::Success;

    static void reflect(Fields<SoundFX>& f);
    void Start() override;

    // A pulse (when haptics are on), then the clip once on the main source at its pitch.
    void SoundFX_Void(const Clip& AC);
    // The clip once on the rope source at a pitch from 1 to 1.1; no pulse.
    void SoundEffct(const Clip& AC);
    // The clip once on the main source at a pitch from 0.8 to 1 (which stays); no pulse.
    void SFX_BulkVoid(const Clip& _AC);
    // The rope clip on the rope source at a pitch from 0.7 to 3; no pulse.
    void SoundRope();

  private:
    static void playOn(AudioSource* source, const Clip& clip);
};

}  // namespace snap
