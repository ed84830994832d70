// Any bytes given as a pack either open, and then every symbol can be made, played and drawn,
// or are refused with an ArtError.
#include <cstdint>
#include <string>

#include "art_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        fuzz::exercise(*rt::ArtPack::fromMemory(bytes, "fuzz.pack"));
    } catch (const rt::ArtError&) {
    }
    return 0;
}

// Fonts are looked up once, before the first input, as the game does at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::warmTextRendering();
    return 0;
}
