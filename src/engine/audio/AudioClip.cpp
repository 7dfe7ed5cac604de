/*
 * Holds sound clips as mono samples in float or 16-bit form and moves them to and from WAV files.
 * A clip is built from samples at once, or deferred with a function that realise() runs later to
 * fill it in. Reading walks the file's chunks, checks the format, averages the channels and builds
 * a clip; writing turns any clip into 16-bit mono. Reading reports problems by throwing, while
 * writing logs them and returns false.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/base/Log.h"

namespace snap {

namespace {

// Full scale for writing: 1.0 becomes 32767, the largest value an int16_t holds, where 32768 would
// not fit.
constexpr float kInt16Scale = 32767.0f;
constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavFloat = 3;

// ---- WAV ------------------------------------------------------------------------------------

void putU32(std::string& out, uint32_t v) {
    // Lowest byte first, as WAV requires, whatever the host's own order. 44100 is 0xAC44 and goes
    // out as 44 AC 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// The caller must make sure four bytes exist at this offset. Each passes through unsigned char,
// because a negative char would otherwise set the higher bits.
uint32_t getU32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t getU16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}

struct WavFormat {
    uint16_t encoding = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bits = 0;
};

[[noreturn]] void wavFail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

// Accepts only what decodeSample() can read. It also guarantees a nonzero channel count and sample
// size, which decodeMono() divides by.
WavFormat readFormat(const std::string& data, size_t at, uint32_t size, const std::filesystem::path& file) {
    if (size < 16 || at + 16 > data.size()) wavFail(file, "\"fmt \" chunk is shorter than 16 bytes");
    // Bytes 8 to 13, the byte rate and block size, are skipped because decodeMono() works out the
    // frame size itself.
    WavFormat f{getU16(data, at), getU16(data, at + 2), getU32(data, at + 4), getU16(data, at + 14)};
    const bool pcm = f.encoding == kWavPcm && (f.bits == 8 || f.bits == 16);
    const bool flt = f.encoding == kWavFloat && f.bits == 32;
    if (!pcm && !flt) wavFail(file, "expected 8/16-bit PCM or 32-bit float samples");
    if (f.channels == 0 || f.sampleRate == 0)
        wavFail(file, "expected at least one channel and a sample rate");
    return f;
}

float decodeSample(const std::string& data, size_t at, const WavFormat& f) {
    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.992.
    // 16-bit ones are signed.
    if (f.bits == 8) return (static_cast<unsigned char>(data[at]) - 128) / 128.0f;
    if (f.bits == 16) return static_cast<int16_t>(getU16(data, at)) / 32768.0f;
    uint32_t bits = getU32(data, at);
    float v;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Channels are averaged into one.
std::vector<float> decodeMono(const std::string& data, size_t at, uint32_t size, const WavFormat& f) {
    const size_t frameBytes = static_cast<size_t>(f.channels) * (f.bits / 8);
    // The stated size is capped at the bytes really present, so a cut-off file yields what it has.
    // A partial last frame is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
    // frames.
    const size_t frames = std::min<size_t>(size, data.size() - at) / frameBytes;
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (size_t c = 0; c < f.channels; ++c)
            sum += decodeSample(data, at + i * frameBytes + c * (f.bits / 8), f);
        out[i] = sum / f.channels;
    }
    return out;
}

// 16-bit files stay 16-bit, so a clip written and read back is the same clip.
AudioClip decodeClip(std::string name, const std::string& data, size_t at, uint32_t size,
                     const WavFormat& f) {
    std::vector<float> mono = decodeMono(data, at, size, f);
    if (f.bits != 16)
        return AudioClip::fromFloat(std::move(name), static_cast<int>(f.sampleRate), std::move(mono));
    std::vector<int16_t> pcm(mono.size());
    // Multiplies by the same 32768 that decodeSample() divided by, so a mono sample returns to its
    // exact value. Using kInt16Scale here would shift loud samples.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::clamp<long>(std::lround(mono[i] * 32768.0f), -32768, 32767));
    return AudioClip::fromInt16(std::move(name), static_cast<int>(f.sampleRate), std::move(pcm));
}

}  // namespace

AudioClip AudioClip::fromFloat(std::string name, int sampleRate, std::vector<float> samples) {
    AudioClip c;
    c.name_ = std::move(name);
    c.sampleRate_ = sampleRate;
    c.format_ = SampleFormat::Float32;
    c.float_ = std::move(samples);
    return c;
}

AudioClip AudioClip::fromInt16(std::string name, int sampleRate, std::vector<int16_t> samples) {
    AudioClip c;
    c.name_ = std::move(name);
    c.sampleRate_ = sampleRate;
    c.format_ = SampleFormat::Int16;
    c.int16_ = std::move(samples);
    return c;
}

// Only the name is known at first. Sample rate, format and samples arrive when realise() runs the
// function.
std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, std::function<AudioClip()> make) {
    auto c = std::make_shared<AudioClip>();
    c->name_ = std::move(name);
    c->make_ = std::move(make);
    return c;
}

void AudioClip::realise() const {
    // The function is moved out and the member cleared before the call, since a moved-from
    // std::function is not guaranteed to be empty. Its captures are freed when this method
    // returns.
    std::function<AudioClip()> make = std::move(make_);
    make_ = nullptr;
    AudioClip m = make();
    // The name is not taken over, so the clip keeps the one given to deferred().
    sampleRate_ = m.sampleRate_;
    format_ = m.format_;
    float_ = std::move(m.float_);
    int16_ = std::move(m.int16_);
}

// The index must be below the number of samples. made() is called before either vector is read,
// because a deferred clip has no samples until it is realised.
float AudioClip::sample(size_t i) const {
    return made().format_ == SampleFormat::Float32 ? float_[i] : int16_[i] / 32768.0f;
}

std::vector<int16_t> AudioClip::toInt16() const {
    if (made().format_ == SampleFormat::Int16) return int16_;
    std::vector<int16_t> out(float_.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(float_[i], -1.0f, 1.0f) * kInt16Scale));
    return out;
}

bool writeWav(const AudioClip& clip, const std::filesystem::path& file) {
    const std::vector<int16_t> pcm = clip.toInt16();
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
    const uint16_t channels = 1, bits = 16;
    const uint32_t rate = static_cast<uint32_t>(clip.sampleRate());
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    putU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);
    putU16(out, kWavPcm);
    putU16(out, channels);
    putU32(out, rate);
    // Bytes per second, multiplied before dividing: 44100 * 1 * 16 / 8 = 88200.
    putU32(out, rate * channels * bits / 8);
    putU16(out, channels * bits / 8);
    putU16(out, bits);
    out += "data";
    putU32(out, dataBytes);
    for (int16_t s : pcm) putU16(out, static_cast<uint16_t>(s));
    std::ofstream f(file, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state, so it is caught here too.
    if (!f) log::error("cannot write sound file " + file.string());
    return static_cast<bool>(f);
}

AudioClip readWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) wavFail(file, "cannot open the file");
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
        wavFail(file, "expected a RIFF/WAVE file");
    WavFormat format;
    // Walks the chunks after the 12-byte header and passes over ids it does not know. The
    // condition keeps both header fields inside the data.
    for (size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const uint32_t size = getU32(data, at + 4);
        at += 8;
        if (id == "fmt ") format = readFormat(data, at, size, file);
        if (id == "data") {
            // Zero channels means that no format chunk has been read yet, as readFormat() refuses
            // a count of zero.
            if (format.channels == 0) wavFail(file, "expected the \"fmt \" chunk before \"data\"");
            return decodeClip(file.stem().string(), data, at, size, format);
        }
        // Chunks are padded to an even length that the size does not include: a size of 5 moves on
        // by 6.
        at += size + (size & 1);
    }
    wavFail(file, "expected a \"data\" chunk");
}

}  // namespace snap
