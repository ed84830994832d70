// Any bytes given as a pack's sound, read as WAV and as Ogg Vorbis, either decode to a sound the
// back-ends can play (mono or stereo, a usable rate, whole frames) or are refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "rt/sound.h"

namespace {

void check(const rt::SoundData& sound) {
    if (sound.name != "fuzz") std::abort();
    if (sound.channels != 1 && sound.channels != 2) std::abort();
    if (sound.sampleRate <= 0) std::abort();
    if (sound.pcm().size() % std::size_t(sound.channels) != 0) std::abort();
    if (!(sound.durationMs() >= 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (auto decode : {rt::decodeWav, rt::decodeOggVorbis}) {
        try {
            check(*decode(bytes, "fuzz"));
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()).find("fuzz") == std::string::npos) std::abort();
        }
    }
    return 0;
}
