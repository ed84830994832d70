#pragma once
// Soundsmith: renders a sound recipe (JSON: tones, sweeps, noise bursts, melodies) to 16-bit mono
// PCM at 44100 Hz. See art/README.md, "Sound recipes".
#include <cstdint>
#include <string>
#include <vector>

#include "art_json.h"

namespace artpack {

inline constexpr int kSampleRate = 44100;

struct Pcm {
    int sampleRate = kSampleRate;
    std::vector<std::int16_t> samples;  // mono
};

// Throws rt::ArtError naming the field of the recipe.
Pcm renderRecipe(const rt::art_detail::ArtField& recipe);

// A RIFF WAVE file of 16-bit mono PCM.
std::string wavFile(const Pcm& pcm);

}  // namespace artpack
