// A sound emitter on a scene object: a clip with volume, pitch and loop, played with play()
// (restarts its clip) or playOneShot() (overlaps everything already playing on it). Changing
// volume or pitch reaches the sounds it is playing on the next Update, as well as later ones.
// Sounds stop when the component is disabled or destroyed. Without the Audio service (or
// without a device) every call does nothing.
// Not here: 3D position and distance fading (every sound is heard centred at full level).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace snap {

class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate
    bool loop = false;
    // Plays the clip each time the component becomes enabled (at creation, when active).
    bool playOnAwake = false;

    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;
    static void reflect(Fields<AudioSource>& f);

    // Plays `clip` from the start, replacing the one play() started before.
    void play();
    // Plays another sound on top of whatever is playing; volume is scaled by volumeScale.
    void playOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1);
    // Stops everything this source plays.
    void stop();
    // Anything (clip or one-shot) still sounding.
    bool isPlaying() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    Audio* audio() const;
    void forget(Audio& audio);  // drops ended one-shots
    VoiceId main_;
    struct Shot {
        VoiceId voice;
        float volumeScale = 1;
    };
    std::vector<Shot> shots_;
    float appliedVolume_ = 1;
    float appliedPitch_ = 1;
};

}  // namespace snap
