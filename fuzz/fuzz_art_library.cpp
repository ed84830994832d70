// Any text given as library.json, beside pictures and sounds that are all sound (every .svg,
// .png and .wav path the text names exists), either loads, and then every symbol can be made,
// played and drawn, or is refused with an ArtError.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "art_exercise.h"
#include "art_library.h"
#include "support/SilentTrack.h"

namespace {

bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// A 2 x 2 opaque PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
    0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xdf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x2d, 0xee, 0x05, 0xfd, 0x8b, 0x3f, 0x6e,
    0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

class Files : public rt::art_detail::FileSource {
  public:
    explicit Files(std::string library) : library_(std::move(library)) {}
    std::optional<std::string> read(const std::string& path) const override {
        if (path == "library.json") return library_;
        if (endsWith(path, ".svg"))
            return std::string(
                "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 20 10'>"
                "<rect width='20' height='10' rx='3' fill='#ff9e8a'/></svg>");
        if (endsWith(path, ".png")) return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
        if (endsWith(path, ".wav")) return test_support::silentWav();
        return std::nullopt;
    }

  private:
    std::string library_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Files files(std::string(reinterpret_cast<const char*>(data), size));
    try {
        auto library = rt::art_detail::loadLibrary("fuzz.pack", files);
        fuzz::exercise(rt::ArtPack(library));
    } catch (const rt::ArtError&) {
    }
    return 0;
}

// Fonts are looked up once, before the first input, as the game does at start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt::warmTextRendering();
    return 0;
}
