#pragma once
// Music and other long sounds go into the packs as Ogg Vorbis, a tenth of their WAV size.
#include <string>

#include "synth.h"

namespace artpack {

// Sounds at least this long, and every loop, are stored as Ogg Vorbis; short effects stay WAV,
// which costs little and keeps their clicks sample-exact.
inline constexpr double kOggFromSeconds = 2.0;

// Encoder quality (libvorbis' -0.1..1 scale): soft melodies stay clean at this setting.
inline constexpr float kOggQuality = 0.4f;

// An Ogg Vorbis stream of the mono PCM that decodes to exactly as many samples. The same PCM
// gives the same bytes (a fixed stream serial, no tags).
std::string oggVorbisFile(const Pcm& pcm, float quality = kOggQuality);

}  // namespace artpack
