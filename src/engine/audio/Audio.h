// The audio service: one OpenAL device and context, a master volume (the listener's gain) and a
// pool of voices (sources) so one-shot sounds overlap; when every voice is busy the oldest one
// that does not loop is taken. Clips are uploaded to device buffers the first time they play and
// dropped once no one holds the clip any more.
// Outputs: the default device; a loopback device that mixes into memory on request (tests,
// headless runs: no sound card needed); or none. Without a device the game runs silently: every
// call still works and plays nothing, and the service says so once.
// Not here: positional sound, streaming music, effects (reverb). AudioSource.h is the component.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Service.h"

namespace snap {

enum class AudioOutput { Device, Loopback, None };

struct AudioSettings {
    AudioOutput output = AudioOutput::Device;
    // Voices asked for; a device that offers fewer gets what it offers.
    int voices = 24;
    float masterVolume = 1;
    // Loopback mix format: stereo float at this rate.
    int loopbackSampleRate = 44100;
    // Loopback only: each frame, mix (and drop) as much sound as the frame lasted, so voices end
    // on time in headless runs. Tests that call renderMix themselves leave it off.
    bool loopbackFollowsClock = false;
    // Synthesise the game's clips one a frame from the first frame on, rather than each on its
    // first play.
    bool preloadClips = true;
    // The play record keeps this many latest plays.
    size_t recordLimit = 256;
};

// One play() call, heard or not (silent runs and master volume 0 still record).
struct PlayRecord {
    std::string clip;
    double time = 0;  // game time
    float volume = 1;
    float pitch = 1;
};

// One playing sound. Generation-checked: once its voice ends or is taken, the id does nothing.
struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
    explicit operator bool() const { return index >= 0; }
    bool operator==(const VoiceId&) const = default;
};

struct PlayParams {
    float volume = 1;
    float pitch = 1;  // playback rate: 2 plays an octave up in half the time
    bool loop = false;
};

class Audio : public Service {
  public:
    explicit Audio(AudioSettings settings = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // A device (or loopback) is open and sound can be heard.
    bool available() const;
    bool isLoopback() const;
    int voiceCount() const;
    int playingVoices() const;

    // 0..1; applies to everything, including sounds already playing.
    void setMasterVolume(float volume);
    float masterVolume() const;

    // Starts a clip on a free voice (or the oldest one). Returns no id when silent or clip is null.
    VoiceId play(std::shared_ptr<const AudioClip> clip, PlayParams params = {});
    void stop(VoiceId voice);
    void stopAll();
    bool isPlaying(VoiceId voice) const;
    void setVolume(VoiceId voice, float volume);
    void setPitch(VoiceId voice, float pitch);

    // Every play asked for, oldest first (the newest recordLimit of them): scenario tests and
    // the state dump read what the game played even when nothing could be heard.
    const std::vector<PlayRecord>& plays() const;
    void clearPlays();
    // Output, volume, voices in use and the play record, for the state dump.
    nlohmann::json dump() const;

    // Loopback: mixes the next `frames` sample frames into memory (stereo, interleaved, -1..1)
    // and advances every voice by that much. Other outputs return silence of the same size.
    std::vector<float> renderMix(int frames);
    int mixSampleRate() const;
    static constexpr int kMixChannels = 2;

    void endFrame(Engine& engine) override;
    void applicationPause(Engine& engine, bool paused) override;
    void applicationQuit(Engine& engine) override;

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace snap
