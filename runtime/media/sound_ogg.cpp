// Ogg Vorbis sounds. A pack's are checked when it opens and decoded to PCM when first played;
// the length comes from the stream, so a back-end that only times sounds never decodes them.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "rt/event.h"
#include "rt/sound.h"
#include "rt/sound_mixer.h"

namespace rt {

namespace {

// The stream read from memory, for libvorbisfile's callbacks.
struct MemoryStream {
    // Only a reference: the string must outlive the stream.
    const std::string& bytes;
    std::size_t at = 0;
};

std::size_t readFrom(void* into, std::size_t size, std::size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Counts whole items, as fread does, and gives 0 at the end. seekIn keeps the position within
    // the bytes, so the subtraction cannot wrap.
    const std::size_t items = std::min(count, (s.bytes.size() - s.at) / size);
    std::memcpy(into, s.bytes.data() + s.at, items * size);
    s.at += items * size;
    return items;
}

int seekIn(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(s.at)
                                                  : ogg_int64_t(s.bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid position; a refused seek leaves the old one in place.
    if (to < 0 || to > ogg_int64_t(s.bytes.size())) return -1;
    s.at = std::size_t(to);
    return 0;
}

long tellIn(void* source) {
    return long(static_cast<MemoryStream*>(source)->at);
}

// The samples come out in the machine's own byte order.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
constexpr long kMaxSampleRate = 384000;
// More decoded samples than this (an hour of stereo) is a damaged or hostile length.
constexpr ogg_int64_t kMaxFrames = ogg_int64_t(3600) * 48000;

// The decoder's state, closed whichever way the decoding ends.
struct VorbisFile {
    OggVorbis_File file{};
    // Set once the decoder has opened, so a failed open is not cleared.
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

namespace {

// An open stream whose headers and length have been checked.
struct CheckedStream {
    // Declared before v so that it is destroyed after it. The decoder keeps a pointer to this
    // member, so a CheckedStream must stay at its address once openChecked has run.
    MemoryStream stream;
    VorbisFile v;
    int rate = 0, channels = 0;
    std::size_t frames = 0;
};

[[noreturn]] void oggError(const std::string& name, const std::string& why) {
    throw std::runtime_error("sound \"" + name + "\": " + why);
}

void openChecked(CheckedStream& s, const std::string& name) {
    // There is no close callback because the decoder does not own the bytes; ov_clear frees its
    // own state only.
    const ov_callbacks callbacks{readFrom, seekIn, nullptr, tellIn};
    if (ov_open_callbacks(&s.stream, &s.v.file, nullptr, 0, callbacks) != 0)
        oggError(name, "not an Ogg Vorbis stream");
    // Set before the checks below, so that when one of them throws, the destructor still clears
    // the decoder.
    s.v.open = true;
    // Chained streams may each have their own rate and channel count. With exactly one, the header
    // read below holds for all samples, and the section number ov_read reports can be ignored.
    if (ov_streams(&s.v.file) != 1)
        oggError(name, "holds " + std::to_string(ov_streams(&s.v.file)) + " streams, not one");
    const vorbis_info* info = ov_info(&s.v.file, 0);
    if (info == nullptr) oggError(name, "the stream has no header");
    if (info->channels != 1 && info->channels != 2)
        oggError(name, std::to_string(info->channels) + " channels are not supported (mono or stereo)");
    if (info->rate <= 0 || info->rate > kMaxSampleRate)
        oggError(name, "the sample rate " + std::to_string(info->rate) + " is not usable");
    const ogg_int64_t frames = ov_pcm_total(&s.v.file, 0);
    // A negative total is libvorbisfile's error result. The upper limit also bounds what
    // decodeChecked allocates: 172,800,000 frames of stereo are 691,200,000 bytes. A length of
    // zero passes and decodes to no samples.
    if (frames < 0 || frames > kMaxFrames) oggError(name, "the stream's length is not usable");
    s.rate = int(info->rate);
    s.channels = info->channels;
    s.frames = std::size_t(frames);
}

// A stream that ends early throws, or with shortfall given, says so there and gives what it had.
std::vector<std::int16_t> decodeChecked(CheckedStream& s, const std::string& name,
                                        std::string* shortfall = nullptr) {
    const std::size_t wanted = s.frames * std::size_t(s.channels);
    std::vector<std::int16_t> samples(wanted);
    std::size_t got = 0;
    int section = 0;
    while (got < wanted) {
        // One call asks for at most 16384 samples, 32768 bytes, which keeps the length within an
        // int. ov_read may return less, so the loop goes on from what came: 4096 bytes move it on
        // by 2048 samples.
        const long bytesRead =
            ov_read(&s.v.file, reinterpret_cast<char*>(samples.data() + got),
                    int(std::min<std::size_t>(wanted - got, 1 << 14) * sizeof(std::int16_t)), kBigEndian, 2,
                    1, &section);
        if (bytesRead == 0) break;
        if (bytesRead < 0) {
            if (!shortfall) oggError(name, "the stream is damaged");
            *shortfall = "the stream is damaged";
            break;
        }
        got += std::size_t(bytesRead) / sizeof(std::int16_t);
    }
    if (got != wanted) {
        if (!shortfall) oggError(name, "the stream ends before its stated length");
        // A damage message set in the loop is kept; this one is for a stream that simply ran out.
        if (shortfall->empty()) *shortfall = "the stream ends before its stated length";
        // Cuts off the zeros the vector was filled with beyond the last decoded sample.
        samples.resize(got);
    }
    return samples;
}

}  // namespace

std::shared_ptr<const SoundData> decodeOggVorbis(const std::string& bytes, const std::string& name) {
    CheckedStream s{MemoryStream{bytes}, {}, 0, 0, 0};
    openChecked(s, name);
    auto sound = std::make_shared<SoundData>();
    sound->name = name;
    sound->sampleRate = s.rate;
    sound->channels = s.channels;
    sound->samples = decodeChecked(s, name);
    return sound;
}

std::shared_ptr<const SoundData> openOggVorbis(std::shared_ptr<const std::string> bytes,
                                               const std::string& name, const std::string& where) {
    CheckedStream s{MemoryStream{*bytes}, {}, 0, 0, 0};
    openChecked(s, name);
    // The headers are read again at the first play: an open decoder holds tens of KiB, the
    // bytes alone are smaller than one second of their PCM.
    auto sound = SoundData::deferred(name, s.rate, s.channels, s.frames, [bytes, name, where] {
        try {
            CheckedStream again{MemoryStream{*bytes}, {}, 0, 0, 0};
            openChecked(again, name);
            // Passing this makes decodeChecked return what it got instead of throwing, so a sound
            // damaged midway is reported and still plays up to that point. A stream that fails
            // openChecked still throws.
            std::string shortfall;
            auto samples = decodeChecked(again, name, &shortfall);
            if (!shortfall.empty())
                reportError("sound",
                            where + ": sound \"" + name + "\": " + shortfall + "; the rest is silent");
            return samples;
        } catch (const std::exception& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
    });
    // The deferred decoder above already holds its own copy of the pointer, so moving this one
    // leaves it intact.
    sound->oggVorbis = std::move(bytes);
    return sound;
}

namespace {

class OggVorbisStream : public PcmSource {
  public:
    explicit OggVorbisStream(std::shared_ptr<const std::string> bytes)
        : bytes_(std::move(bytes)), s_{MemoryStream{*bytes_}, {}, 0, 0, 0} {
        openChecked(s_, "music");
    }
    int rate() const { return s_.rate; }
    int channels() const override { return s_.channels; }
    std::size_t read(std::int16_t* into, std::size_t samples) override {
        // Rounds down to whole frames, so the channels stay in step: 5 samples asked of a stereo
        // stream become 4.
        const std::size_t whole = samples - samples % std::size_t(s_.channels);
        std::size_t got = 0;
        int section = 0;
        while (got < whole) {
            const long bytesRead =
                ov_read(&s_.v.file, reinterpret_cast<char*>(into + got),
                        int(std::min<std::size_t>(whole - got, 1 << 14) * sizeof(std::int16_t)), kBigEndian,
                        2, 1, &section);
            // Damage counts as the end here. What was read so far is returned, and the next read
            // that gives 0 makes the mixer rewind.
            if (bytesRead <= 0) break;
            got += std::size_t(bytesRead) / sizeof(std::int16_t);
        }
        return got;
    }
    bool rewind() override { return ov_pcm_seek(&s_.v.file, 0) == 0; }

  private:
    // Must stay declared before s_, which refers to the string it holds: it is then set up first
    // and released last.
    std::shared_ptr<const std::string> bytes_;
    CheckedStream s_;
};

}  // namespace

std::unique_ptr<PcmSource> streamOggVorbis(std::shared_ptr<const std::string> bytes, int* rate) {
    // Null bytes and a stream that fails its checks both give nullptr, and then the rate is left
    // unwritten.
    if (!bytes) return nullptr;
    try {
        auto stream = std::make_unique<OggVorbisStream>(std::move(bytes));
        if (rate != nullptr) *rate = stream->rate();
        return stream;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace rt
