// A sound the game can play: mono PCM samples (16-bit or float) at a sample rate, with a name.
// Clips are plain data (a deferred one makes its samples when they are first read); the Audio
// service uploads each one to the sound device the first time it plays.
// Here: the clip type, WAV writing and reading.
// Not here: playback (Audio.h), the synthesiser (Synth.h), clips by name (ClipBank.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace snap {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
  public:
    AudioClip() = default;
    static AudioClip fromFloat(std::string name, int sampleRate, std::vector<float> samples);
    static AudioClip fromInt16(std::string name, int sampleRate, std::vector<int16_t> samples);
    // A clip named now whose samples `make` produces when anything first reads them (a
    // synthesised sound costs nothing until it is played or prepared). Read on the game's thread.
    static std::shared_ptr<AudioClip> deferred(std::string name, std::function<AudioClip()> make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return made().sampleRate_; }
    SampleFormat format() const { return made().format_; }
    size_t frameCount() const {
        return made().format_ == SampleFormat::Float32 ? float_.size() : int16_.size();
    }
    double lengthSeconds() const {
        return sampleRate() > 0 ? static_cast<double>(frameCount()) / sampleRate_ : 0.0;
    }
    // Sample i in -1..1, whatever the storage.
    float sample(size_t i) const;
    const std::vector<float>& floatSamples() const { return made().float_; }
    const std::vector<int16_t>& int16Samples() const { return made().int16_; }
    // Every sample as 16-bit PCM (clamped), for devices without float buffers.
    std::vector<int16_t> toInt16() const;
    // Whether the samples exist yet (false only for a deferred clip not read so far).
    bool isMade() const { return !make_; }
    // Makes a deferred clip's samples now; nothing for one that has them.
    const AudioClip& made() const {
        if (make_) realise();
        return *this;
    }

  private:
    void realise() const;

    std::string name_;
    // A deferred clip's samples are filled in by realise() on first read.
    mutable std::function<AudioClip()> make_;
    mutable int sampleRate_ = 0;
    mutable SampleFormat format_ = SampleFormat::Float32;
    mutable std::vector<float> float_;
    mutable std::vector<int16_t> int16_;
};

// 16-bit mono WAV. Returns false (and logs the file) when it cannot be written.
bool writeWav(const AudioClip& clip, const std::filesystem::path& file);
// Reads a PCM WAV (8/16-bit or float, any channel count: channels are averaged to mono).
// Throws std::runtime_error naming the file and what was wrong.
AudioClip readWav(const std::filesystem::path& file);

}  // namespace snap
