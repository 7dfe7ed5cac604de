/*
 * Plays clips through OpenAL sources and keeps a cache of uploaded buffers beside them. The
 * constructor opens an output and creates the voices; if any step fails, everything is closed and
 * a null context marks the service as silent. A play is recorded first, then gets a buffer, takes
 * a voice and starts it, and the id it returns stays valid until that voice is released. The end
 * of each frame prepares clips, advances the loopback mix and, at intervals, prunes. OpenAL calls
 * act on the current context, so public methods bind their own before touching sources or buffers.
 */
#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/audio/ClipBank.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"

namespace snap {

namespace {

// Ended voices hand back their clips (and unused buffers are freed) this often.
constexpr int kPruneEveryFrames = 30;
// OpenAL defines pitch for positive values, so zero and negative requests are raised to this
// floor.
constexpr float kMinPitch = 0.01f;

// Wording for the log messages, where outputKey gives the dump's fixed keys.
const char* outputName(AudioOutput o) {
    switch (o) {
        case AudioOutput::Device:
            return "the default sound device";
        case AudioOutput::Loopback:
            return "the loopback mixer";
        case AudioOutput::None:
            return "no output";
    }
    // Reached only by a value outside the enumeration; the switch covers all three outputs.
    return "?";
}

// The state dump's short name of what is open.
const char* outputKey(AudioOutput o) {
    switch (o) {
        case AudioOutput::Device:
            return "device";
        case AudioOutput::Loopback:
            return "loopback";
        case AudioOutput::None:
            return "none";
    }
    return "?";
}

// One OpenAL source and what is attached to it. The generation starts at 1 and a default VoiceId
// carries 0, so an id that was never handed out cannot match.
struct Voice {
    ALuint source = 0;
    uint32_t generation = 1;
    uint64_t startedAt = 0;  // play order, to find the oldest
    bool looping = false;
    bool pausedByApp = false;
    std::shared_ptr<const AudioClip> clip;  // keeps the buffer's clip alive while attached
};

// An uploaded clip. The weak pointer lets the cache notice that a clip has died without keeping it
// alive itself.
struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
};

}  // namespace

// Everything that depends on OpenAL types, kept out of the header. The voices vector is filled
// once when the context is created and does not grow afterwards, so a voice's index and address
// hold until close().
struct Audio::State {
    AudioSettings settings;
    bool clipsPrepared = false;  // every registered clip synthesised (preloadClips)
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    bool floatBuffers = false;
    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    uint64_t playCounter = 0;
    int framesSincePrune = 0;
    double pendingMixFrames = 0;  // loopbackFollowsClock: fraction of a frame carried over
    std::vector<float> scratch;
    float masterVolume = 1;
    std::vector<PlayRecord> plays;

    // The context, not the device, decides: a device can be open briefly while its context fails,
    // and the constructor then closes both.
    bool live() const { return context != nullptr; }
    // Several services may exist at once (tests); each call works on its own context.
    void bind() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool openDevice();
    bool openLoopback();
    bool createContext(const ALCint* attributes);
    void createVoices();
    void close();
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip);
    Voice& takeVoice();
    Voice* find(VoiceId id);
    bool playing(const Voice& v) const;
    void release(Voice& v);
    void prune();
    void record(const AudioClip& clip, const PlayParams& params);
};

// A false return may leave the device open; the constructor cleans up with close().
bool Audio::State::openDevice() {
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    return createContext(nullptr);
}

// Every early return here relies on the constructor calling close(), because the device may
// already be open when a later check fails.
bool Audio::State::openLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    // These are extension functions, so they are looked up at run time and all three must be found
    // before any is called.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !renderSamples) return false;
    device = open(nullptr);
    if (!device) return false;
    const int rate = settings.loopbackSampleRate;
    // The format is checked before the context is made, because renderMix and endFrame hand over
    // float stereo memory and the mixer must write exactly that.
    if (!supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) return false;
    // Key and value pairs, ended by a zero.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 rate,
                                 0};
    return createContext(attributes);
}

bool Audio::State::createContext(const ALCint* attributes) {
    context = alcCreateContext(device, attributes);
    if (!context) return false;
    // The calls below need a current context, including the extension query and the listener gain.
    bind();
    floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32");
    alListenerf(AL_GAIN, masterVolume);
    createVoices();
    // No voices at all counts as a failure. This is what lets takeVoice() assume that at least one
    // exists.
    return !voices.empty();
}

void Audio::State::createVoices() {
    // A device may offer fewer sources than asked: take what it gives.
    for (int i = 0; i < settings.voices; ++i) {
        Voice v;
        // Clears any older error, so the check after alGenSources reports on that call alone.
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) break;
        // Non-positional: every sound plays at the listener, centred.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
        voices.push_back(std::move(v));
    }
}

// Tears down in dependency order: sources let go of their buffers before the buffers are deleted,
// the context stops being current before it is destroyed, and the device goes last. The pointers
// are nulled because a failed constructor calls this and the destructor calls it again.
void Audio::State::close() {
    if (context) {
        bind();
        for (auto& v : voices) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
    voices.clear();
    buffers.clear();
    context = nullptr;
    device = nullptr;
}

// Returns the clip's device buffer, uploading it on first use, or 0 when the upload fails. The map
// is keyed by address, so a hit counts only if the stored weak pointer still locks to this very
// clip.
ALuint Audio::State::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.buffer;
    if (it != buffers.end()) {  // an old clip that lived at the same address
        alDeleteBuffers(1, &it->second.buffer);
        buffers.erase(it);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALsizei rate = clip->sampleRate();
    // Float samples go up unconverted when the device takes them; otherwise toInt16() supplies
    // 16-bit ones. OpenAL copies the data during alBufferData, so the temporary vector may die at
    // the end of the block.
    if (clip->format() == SampleFormat::Float32 && floatBuffers) {
        auto& s = clip->floatSamples();
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, s.data(), static_cast<ALsizei>(s.size() * sizeof(float)),
                     rate);
    } else {
        const std::vector<int16_t> s = clip->toInt16();
        alBufferData(buffer, AL_FORMAT_MONO16, s.data(), static_cast<ALsizei>(s.size() * sizeof(int16_t)),
                     rate);
    }
    if (alGetError() != AL_NO_ERROR) {
        log::error("audio: clip \"" + clip->name() + "\" could not be uploaded (" + std::to_string(rate) +
                   " Hz, " + std::to_string(clip->frameCount()) + " samples)");
        // A failed upload is not cached, so the map holds only buffers that were filled.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

// Paused voices count as playing. Otherwise a sound held in the background would look free, and
// prune() or takeVoice() would release it.
bool Audio::State::playing(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED || v.pausedByApp;
}

// A free voice, else the oldest one that does not loop, else the oldest of all.
Voice& Audio::State::takeVoice() {
    Voice* oldest = nullptr;
    Voice* oldestOneShot = nullptr;
    // A lower startedAt means an older play. With every voice busy on a loop started at 1 and
    // one-shots started at 2 and 3, the one-shot at 2 is taken; the loop would go only if all the
    // voices looped.
    for (auto& v : voices) {
        if (!playing(v)) return v;
        if (!oldest || v.startedAt < oldest->startedAt) oldest = &v;
        if (!v.looping && (!oldestOneShot || v.startedAt < oldestOneShot->startedAt)) oldestOneShot = &v;
    }
    return oldestOneShot ? *oldestOneShot : *oldest;
}

// Turns an id into its voice, or null for an empty id, an index past the pool or an outdated
// generation. The callers treat null as nothing to do.
Voice* Audio::State::find(VoiceId id) {
    if (!id || id.index >= static_cast<int>(voices.size())) return nullptr;
    Voice& v = voices[static_cast<size_t>(id.index)];
    return v.generation == id.generation ? &v : nullptr;
}

// Stops first, since OpenAL refuses to change the buffer of a playing source. The buffer is
// detached before the clip reference is dropped, and the new generation makes ids handed out
// earlier stop matching.
void Audio::State::release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
    v.pausedByApp = false;
    ++v.generation;
}

// Voices come first: releasing an ended one detaches its buffer and may drop the last reference to
// the clip, so the second loop can free that buffer in the same pass. OpenAL will not delete a
// buffer that is still attached to a source.
void Audio::State::prune() {
    for (auto& v : voices)
        if (v.clip && !playing(v)) release(v);
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void Audio::State::record(const AudioClip& clip, const PlayParams& params) {
    if (settings.recordLimit == 0) return;
    // Makes room for one more entry. With a limit of 256 and 256 plays stored, 256 - 256 + 1 = 1
    // entry is erased from the front.
    if (plays.size() >= settings.recordLimit)
        plays.erase(plays.begin(),
                    plays.begin() + static_cast<long>(plays.size() - settings.recordLimit + 1));
    // Without a running engine there is no game clock, so the time is recorded as 0.
    const double now = Engine::exists() ? Engine::current().clock().time() : 0.0;
    plays.push_back({clip.name(), now, params.volume, params.pitch});
}

Audio::Audio(AudioSettings settings) : s_(std::make_unique<State>()) {
    s_->settings = settings;
    // Stored before anything is opened, because createContext() applies it to the listener.
    s_->masterVolume = std::clamp(settings.masterVolume, 0.0f, 1.0f);
    const AudioOutput out = settings.output;
    if (out == AudioOutput::None) {
        log::info("audio: output off, the game runs silently");
        return;
    }
    const bool opened = out == AudioOutput::Loopback ? s_->openLoopback() : s_->openDevice();
    if (!opened) {
        s_->close();
        log::warning(std::string("audio: could not open ") + outputName(out) + "; the game runs silently");
    } else if (out == AudioOutput::Loopback) {
        log::info("audio: mixing into memory (loopback); nothing is heard");
    }
}

Audio::~Audio() {
    s_->close();
}

bool Audio::available() const {
    return s_->live();
}
bool Audio::isLoopback() const {
    // Tests the context as well, since renderSamples may have been found even though opening
    // failed later.
    return s_->live() && s_->renderSamples && s_->settings.output == AudioOutput::Loopback;
}
int Audio::voiceCount() const {
    return static_cast<int>(s_->voices.size());
}

int Audio::playingVoices() const {
    s_->bind();
    return static_cast<int>(std::count_if(s_->voices.begin(), s_->voices.end(),
                                          [this](const Voice& v) { return s_->playing(v); }));
}

void Audio::setMasterVolume(float volume) {
    // Kept even when silent, so masterVolume() and the dump still report the chosen value.
    s_->masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!s_->live()) return;
    s_->bind();
    alListenerf(AL_GAIN, s_->masterVolume);
}

float Audio::masterVolume() const {
    return s_->masterVolume;
}

VoiceId Audio::play(std::shared_ptr<const AudioClip> clip, PlayParams params) {
    if (!clip) return {};
    // Recorded before the checks for a device and for an empty clip, so those plays appear in the
    // record too.
    s_->record(*clip, params);
    if (!s_->live() || clip->frameCount() == 0) return {};
    s_->bind();
    // The buffer is obtained before a voice is taken, so a failed upload does not cut off a sound
    // that is playing.
    const ALuint buffer = s_->bufferFor(clip);
    if (!buffer) return {};
    Voice& v = s_->takeVoice();
    // Also needed for a voice that ended by itself: it drops the old clip and gives this play a
    // new generation.
    s_->release(v);
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v.source, AL_GAIN, std::max(params.volume, 0.0f));
    alSourcef(v.source, AL_PITCH, std::max(params.pitch, kMinPitch));
    alSourcei(v.source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v.source);
    // Moved only now, after bufferFor() has used the clip; from here the voice keeps it alive.
    v.clip = std::move(clip);
    v.looping = params.loop;
    v.startedAt = ++s_->playCounter;
    // The index is the voice's offset in the vector. The third voice, for example, gives index 2.
    return VoiceId{static_cast<int>(&v - s_->voices.data()), v.generation};
}

void Audio::stop(VoiceId voice) {
    s_->bind();
    if (Voice* v = s_->find(voice)) s_->release(*v);
}

// Releases idle voices as well, so no id handed out before this call matches afterwards.
void Audio::stopAll() {
    s_->bind();
    for (auto& v : s_->voices) s_->release(v);
}

bool Audio::isPlaying(VoiceId voice) const {
    s_->bind();
    const Voice* v = s_->find(voice);
    return v && s_->playing(*v);
}

void Audio::setVolume(VoiceId voice, float volume) {
    s_->bind();
    // Negative gain is not valid in OpenAL and becomes 0. Values above 1 are passed on.
    if (Voice* v = s_->find(voice)) alSourcef(v->source, AL_GAIN, std::max(volume, 0.0f));
}

void Audio::setPitch(VoiceId voice, float pitch) {
    s_->bind();
    if (Voice* v = s_->find(voice)) alSourcef(v->source, AL_PITCH, std::max(pitch, kMinPitch));
}

const std::vector<PlayRecord>& Audio::plays() const {
    return s_->plays;
}

void Audio::clearPlays() {
    s_->plays.clear();
}

nlohmann::json Audio::dump() const {
    nlohmann::json plays = nlohmann::json::array();
    for (auto& p : s_->plays)
        plays.push_back({{"clip", p.clip}, {"time", p.time}, {"volume", p.volume}, {"pitch", p.pitch}});
    // Reports "none" when opening failed, whatever output the settings asked for.
    return {{"output", outputKey(s_->live() ? s_->settings.output : AudioOutput::None)},
            {"masterVolume", s_->masterVolume},
            {"voices", voiceCount()},
            {"playing", playingVoices()},
            {"plays", plays}};
}

std::vector<float> Audio::renderMix(int frames) {
    // Negative counts are raised to 0 before the cast, which would otherwise turn them into a huge
    // size. 100 frames give 200 floats, two for each frame.
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * kMixChannels, 0.0f);
    if (!isLoopback() || frames <= 0) return out;
    s_->bind();
    s_->renderSamples(s_->device, out.data(), frames);
    return out;
}

int Audio::mixSampleRate() const {
    return isLoopback() ? s_->settings.loopbackSampleRate : 0;
}

void Audio::endFrame(Engine& engine) {
    // Runs before the check for a device, so clips are prepared in silent runs too. Once
    // prepareNextClip() returns true it is not called again.
    if (s_->settings.preloadClips && !s_->clipsPrepared) s_->clipsPrepared = prepareNextClip();
    if (!s_->live()) return;
    if (isLoopback() && s_->settings.loopbackFollowsClock) {
        // Only whole frames can be mixed, so the remainder carries over. At 44100 Hz, a frame of
        // 1/144 s is worth 306.25: three calls mix 306 and the fourth 307, which keeps the sound
        // in step with the clock.
        s_->pendingMixFrames += engine.clock().unscaledDeltaTime() * s_->settings.loopbackSampleRate;
        const int frames = static_cast<int>(s_->pendingMixFrames);
        s_->pendingMixFrames -= frames;
        s_->scratch.resize(static_cast<size_t>(frames) * kMixChannels);
        s_->bind();
        if (frames > 0) s_->renderSamples(s_->device, s_->scratch.data(), frames);
    }
    if (++s_->framesSincePrune >= kPruneEveryFrames) {
        s_->framesSincePrune = 0;
        s_->bind();
        s_->prune();
    }
}

// In the background the voices hold where they are and carry on when the game returns.
void Audio::applicationPause(Engine&, bool paused) {
    if (!s_->live()) return;
    s_->bind();
    for (auto& v : s_->voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Only voices playing at this moment are flagged, and only flagged ones restart, so a
        // sound that had already ended is not played again on return.
        if (paused && state == AL_PLAYING) {
            alSourcePause(v.source);
            v.pausedByApp = true;
        } else if (!paused && v.pausedByApp) {
            alSourcePlay(v.source);
            v.pausedByApp = false;
        }
    }
}

void Audio::applicationQuit(Engine&) {
    if (s_->live()) stopAll();
}

}  // namespace snap
