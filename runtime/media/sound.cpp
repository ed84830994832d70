/*
 * Decodes WAV bytes into 16-bit samples, holds sounds that may decode late, and plays them through
 * one replaceable back-end shared by the whole process. An effect is looked up by name in the
 * library, and its sound data goes to whichever back-end is current, which hands back a channel to
 * control it. The back-end installed at the start makes no sound: it logs each play and works out
 * from the current loop's clock whether a channel would still be running. Sounds and channels are
 * held by shared pointers, so dropping one from the library or a back-end leaves other holders'
 * copies valid.
 */
#include "rt/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "rt/event.h"
#include "rt/loop.h"

namespace rt {

// ---------------------------------------------------------------------------------------------
// WAV decoding

namespace {

// Little-endian whatever the host's order. The cast to unsigned char keeps bytes from 0x80 up from
// sign-extending into the higher bits. The caller makes sure that four bytes exist at the offset.
std::uint32_t le32(const std::string& b, std::size_t at) {
    auto u = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(b[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
    return std::uint16_t(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;

[[noreturn]] void wavError(const std::string& name, const std::string& why) {
    throw std::runtime_error("sound \"" + name + "\": " + why);
}

}  // namespace

std::shared_ptr<const SoundData> decodeWav(const std::string& bytes, const std::string& name) {
    auto fail = [&](const std::string& why) { wavError(name, why); };
    // The length test comes first, so the two compares stay within the 12-byte header.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        fail("not a RIFF WAVE file");

    bool haveFormat = false, haveData = false;
    std::uint16_t channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    std::size_t dataAt = 0, dataSize = 0;
    // The RIFF size is often wrong in the wild; the chunks are read within the real bytes.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Cannot wrap below zero: the loop condition guarantees the 8-byte chunk header fits.
        const std::size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) fail("the format chunk is too short");
            std::uint16_t format = le16(bytes, body);
            // The extensible form keeps the real encoding in the first two bytes of its
            // sub-format, at offset 24, hence the 26 bytes needed. A shorter chunk keeps 0xFFFE
            // and is refused below as not PCM.
            if (format == kFormatExtensible && size >= 26 && available >= 26) format = le16(bytes, body + 24);
            channels = le16(bytes, body + 2);
            rate = le32(bytes, body + 4);
            blockAlign = le16(bytes, body + 12);
            bits = le16(bytes, body + 14);
            if (format != kFormatPcm) fail("the encoding " + std::to_string(format) + " is not plain PCM");
            if (bits != 8 && bits != 16)
                fail(std::to_string(bits) + "-bit samples are not supported (8 or 16)");
            if (channels != 1 && channels != 2)
                fail(std::to_string(channels) + " channels are not supported (mono or stereo)");
            if (rate == 0 || rate > kMaxSampleRate)
                fail("the sample rate " + std::to_string(rate) + " is not usable");
            // 16-bit stereo must give 2 * 16 / 8 = 4. Passing this also means the block size is at
            // least 1, so the frame count can divide by it.
            if (blockAlign != channels * bits / 8) fail("the block size does not match the sample format");
            haveFormat = true;
        } else if (id == "data") {
            // Checked before the samples are read, since the copy loops below index by the stated
            // size.
            if (size > available)
                fail("the data is cut short (" + std::to_string(available) + " of " + std::to_string(size) +
                     " bytes)");
            dataAt = body;
            dataSize = size;
            haveData = true;
            break;
        }
        // An oversized chunk of another kind just ends the walk; the checks after the loop then
        // report what was not found.
        if (size > available) break;
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    // Also catches a data chunk that comes before the format, as the walk stops at the first data
    // chunk.
    if (!haveFormat) fail("there is no format chunk before the data");
    if (!haveData) fail("there is no data chunk");

    auto sound = std::make_shared<SoundData>();
    sound->name = name;
    sound->sampleRate = int(rate);
    sound->channels = channels;
    // With 4-byte blocks, 10 data bytes give 2 frames, so 4 stereo samples.
    const std::size_t frames = dataSize / blockAlign;  // a trailing partial frame is dropped
    const std::size_t count = frames * channels;
    sound->samples.resize(count);
    if (bits == 16) {
        for (std::size_t i = 0; i < count; ++i) sound->samples[i] = std::int16_t(le16(bytes, dataAt + 2 * i));
    } else {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t i = 0; i < count; ++i)
            sound->samples[i] = std::int16_t((int(static_cast<unsigned char>(bytes[dataAt + i])) - 128) << 8);
    }
    return sound;
}

// ---------------------------------------------------------------------------------------------
// Sounds decoded when first played

std::shared_ptr<SoundData> SoundData::deferred(std::string name, int sampleRate, int channels,
                                               std::size_t frames, Decoder decode) {
    auto sound = std::make_shared<SoundData>();
    sound->name = std::move(name);
    sound->sampleRate = sampleRate;
    sound->channels = channels;
    sound->deferred_ = true;
    sound->statedFrames_ = frames;
    sound->decode_ = std::move(decode);
    return sound;
}

// Decodes a deferred sound on the first call and returns the kept samples from then on.
const std::vector<std::int16_t>& SoundData::pcm() const {
    if (!deferred_) return samples;
    if (!decode_) return decoded_;
    Decoder decode = std::move(decode_);
    // Cleared before decoding, so the decoder runs at most once: a failed decode is not tried
    // again but stays silent at its stated length.
    decode_ = nullptr;
    const std::size_t wanted = statedFrames_ * std::size_t(std::max(channels, 0));
    try {
        decoded_ = decode();
    } catch (const std::exception& e) {
        reportError("sound", e.what());
        decoded_.clear();
    }
    // The length was promised when the pack opened: a short stream ends in silence.
    decoded_.resize(wanted, 0);
    return decoded_;
}

// Answers from the stated length, so asking does not trigger the decode.
std::size_t SoundData::frames() const {
    if (deferred_) return statedFrames_;
    return channels > 0 ? samples.size() / std::size_t(channels) : 0;
}

double SoundData::durationMs() const {
    if (channels <= 0 || sampleRate <= 0) return 0;
    if (deferred_) return 1000.0 * double(statedFrames_) / sampleRate;
    // 44100 samples in stereo at 22050 Hz last 1000 ms.
    return 1000.0 * double(samples.size()) / channels / sampleRate;
}

// ---------------------------------------------------------------------------------------------
// The process-wide back-end

namespace {
// Built on first use and never left null, so audio() can dereference it unchecked.
std::shared_ptr<AudioBackend>& backendSlot() {
    static std::shared_ptr<AudioBackend> slot = std::make_shared<RecordingAudio>();
    return slot;
}
}  // namespace

AudioBackend& audio() {
    return *backendSlot();
}

// Null puts a fresh recording back-end in place.
void setAudio(std::shared_ptr<AudioBackend> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_shared<RecordingAudio>();
}

// Shares ownership, so the back-end outlives a later setAudio, unlike the reference from audio().
std::shared_ptr<AudioBackend> currentAudio() {
    return backendSlot();
}

// ---------------------------------------------------------------------------------------------
// Recording back-end

struct RecordingAudio::Ch : SoundChannel {
    std::string name;
    double level = 1;
    double durationMs = 0;  // infinity when looping until stopped
    bool stopped = false;
    // Time runs on whichever loop is current; a sound started with none starts at the first look.
    mutable bool started = false;
    mutable std::int64_t startMs = 0;

    void stop() override { stopped = true; }
    void setVolume(double v) override { level = std::max(0.0, v); }
    double volume() const override { return level; }
    // Worked out on demand, with no timer. While no loop is current, a channel that was not
    // stopped counts as playing.
    bool playing() const override {
        if (stopped) return false;
        Loop* loop = Loop::currentOrNull();
        if (loop == nullptr) return true;
        if (!started) {
            started = true;
            startMs = loop->now();
        }
        return double(loop->now() - startMs) < durationMs;
    }
};

std::shared_ptr<SoundChannel> RecordingAudio::play(const std::shared_ptr<const SoundData>& sound, int loops,
                                                   double volume) {
    if (!sound) return nullptr;
    // Finished channels are swept out here, so the list does not grow with every play.
    std::erase_if(channels_, [](const std::shared_ptr<Ch>& c) { return !c->playing(); });
    plays.push_back({sound->name, loops, volume});
    auto ch = std::make_shared<Ch>();
    ch->name = sound->name;
    ch->level = std::max(0.0, volume);
    // Three loops of a 500 ms sound last 1500 ms; zero or fewer count as one.
    ch->durationMs = loops >= LOOP_UNTIL_STOPPED ? std::numeric_limits<double>::infinity()
                                                 : sound->durationMs() * std::max(1, loops);
    ch->playing();  // starts the clock now when there is a loop
    channels_.push_back(ch);
    return ch;
}

void RecordingAudio::stopAll() {
    ++stopAllCount;
    // Callers may still hold these channels, so each is stopped before the list lets go.
    for (auto& c : channels_) c->stop();
    channels_.clear();
}

std::vector<std::string> RecordingAudio::playingNames() const {
    std::vector<std::string> names;
    for (auto& c : channels_)
        if (c->playing()) names.push_back(c->name);
    return names;
}

// ---------------------------------------------------------------------------------------------
// Named sounds

SoundLibrary& SoundLibrary::instance() {
    static SoundLibrary library;
    return library;
}

void SoundLibrary::add(const std::string& name, std::shared_ptr<const SoundData> sound) {
    if (sound)
        sounds_[name] = std::move(sound);
    else
        sounds_.erase(name);
}

std::shared_ptr<const SoundData> SoundLibrary::get(const std::string& name) const {
    auto it = sounds_.find(name);
    return it != sounds_.end() ? it->second : nullptr;
}

void SoundLibrary::remove(const std::string& name, const std::shared_ptr<const SoundData>& sound) {
    auto it = sounds_.find(name);
    // Removes the entry only if it still holds this very sound, so a late removal cannot take out
    // a replacement added under the same name.
    if (it != sounds_.end() && sound && it->second == sound) sounds_.erase(it);
}

std::shared_ptr<SoundChannel> SoundLibrary::playEffect(const std::string& name) {
    auto sound = get(name);
    return sound ? audio().play(sound, 1, 1) : nullptr;
}

}  // namespace rt
