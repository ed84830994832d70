// Ogg Vorbis sounds, decoded once when their pack opens, so that every back-end plays plain PCM
// and knows each sound's length from its samples.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "rt/sound.h"

namespace rt {

namespace {

// The stream read from memory, for libvorbisfile's callbacks.
struct MemoryStream {
    const std::string& bytes;
    std::size_t at = 0;
};

std::size_t readFrom(void* into, std::size_t size, std::size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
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
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

std::shared_ptr<const SoundData> decodeOggVorbis(const std::string& bytes, const std::string& name,
                                                 std::size_t maxSamples) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const SoundData> {
        throw std::runtime_error("sound \"" + name + "\": " + why);
    };
    MemoryStream stream{bytes};
    const ov_callbacks callbacks{readFrom, seekIn, nullptr, tellIn};
    VorbisFile v;
    if (ov_open_callbacks(&stream, &v.file, nullptr, 0, callbacks) != 0)
        return fail("not an Ogg Vorbis stream");
    v.open = true;
    if (ov_streams(&v.file) != 1)
        return fail("holds " + std::to_string(ov_streams(&v.file)) + " streams, not one");
    const vorbis_info* info = ov_info(&v.file, 0);
    if (info == nullptr) return fail("the stream has no header");
    if (info->channels != 1 && info->channels != 2)
        return fail(std::to_string(info->channels) + " channels are not supported (mono or stereo)");
    if (info->rate <= 0 || info->rate > kMaxSampleRate)
        return fail("the sample rate " + std::to_string(info->rate) + " is not usable");
    const ogg_int64_t frames = ov_pcm_total(&v.file, 0);
    if (frames < 0 || frames > kMaxFrames) return fail("the stream's length is not usable");

    auto sound = std::make_shared<SoundData>();
    sound->name = name;
    sound->sampleRate = int(info->rate);
    sound->channels = info->channels;
    const std::size_t wanted = std::size_t(frames) * std::size_t(info->channels);
    if (wanted > maxSamples)
        return fail("its stated length of " + std::to_string(frames / info->rate) +
                    " s is more than there is room for");
    sound->samples.resize(wanted);
    std::size_t got = 0;
    int section = 0;
    while (got < wanted) {
        const long bytesRead =
            ov_read(&v.file, reinterpret_cast<char*>(sound->samples.data() + got),
                    int(std::min<std::size_t>(wanted - got, 1 << 14) * sizeof(std::int16_t)), kBigEndian, 2,
                    1, &section);
        if (bytesRead == 0) break;
        if (bytesRead < 0) return fail("the stream is damaged");
        got += std::size_t(bytesRead) / sizeof(std::int16_t);
    }
    if (got != wanted) return fail("the stream ends before its stated length");
    return sound;
}

}  // namespace rt
