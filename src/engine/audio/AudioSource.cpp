/*
 * Turns the component's fields into calls on the Audio service and remembers the voice ids it gets
 * back. One id belongs to the main clip and a list holds the one-shots, each with its own volume
 * scale. Update compares volume and pitch with the values last applied and sends them to the
 * tracked voices only on a difference. Disabling stops them all.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace snap {

void AudioSource::reflect(Fields<AudioSource>& f) {
    f.add("clip", &AudioSource::clip)
        .add("volume", &AudioSource::volume, 0.0f, 1.0f)
        .add("pitch", &AudioSource::pitch, kMinPitch, kMaxPitch)
        .add("loop", &AudioSource::loop)
        .add("playOnAwake", &AudioSource::playOnAwake);
}
SNAP_COMPONENT(AudioSource)

Audio* AudioSource::audio() const {
    // Null without an engine or without the service, so callers test the result before using it.
    return Engine::exists() ? engine().service<Audio>() : nullptr;
}

void AudioSource::play() {
    Audio* a = audio();
    if (!a) return;
    // main_ holds a single id, so the old voice must be stopped before it is overwritten; a
    // looping one could no longer be reached afterwards.
    a->stop(main_);
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    main_ = a->play(clip, {volume, pitch, loop});
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    Audio* a = audio();
    if (!a) return;
    // Ended shots are dropped only here and in stop(), which keeps the list from growing with
    // every sound played.
    forget(*a);
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
    // A play that returns no id is not tracked. The scale is stored so that Update can recompute
    // the level: volume 0.5 with scale 0.5 gives 0.25.
    if (VoiceId v = a->play(std::move(shot), {volume * volumeScale, pitch, false}))
        shots_.push_back({v, volumeScale});
}

void AudioSource::stop() {
    Audio* a = audio();
    if (!a) return;
    a->stop(main_);
    for (const Shot& s : shots_) a->stop(s.voice);
    main_ = {};
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    if (!a) return false;
    return a->isPlaying(main_) ||
           std::any_of(shots_.begin(), shots_.end(), [a](const Shot& s) { return a->isPlaying(s.voice); });
}

void AudioSource::forget(Audio& a) {
    std::erase_if(shots_, [&a](const Shot& s) { return !a.isPlaying(s.voice); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::Update() {
    // Plain equality is enough because the applied values are copies, not results of arithmetic. A
    // change to loop is not looked at here; it takes effect at the next play().
    if (volume == appliedVolume_ && pitch == appliedPitch_) return;
    Audio* a = audio();
    if (!a) return;
    a->setVolume(main_, volume);
    a->setPitch(main_, pitch);
    for (const Shot& s : shots_) {
        a->setVolume(s.voice, volume * s.volumeScale);
        a->setPitch(s.voice, pitch);
    }
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
}

void AudioSource::OnDisable() {
    stop();
}

}  // namespace snap
