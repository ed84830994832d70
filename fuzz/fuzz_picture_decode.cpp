// Any bytes given as a downloaded picture either decode to a picture within the side limit, its
// pixels all there, or are refused with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rt/picture_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int kMaxSide = 256;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto image = rt::decodePicture(bytes, kMaxSide, &why);
    if (!image) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (image->width < 1 || image->height < 1 || image->width > kMaxSide || image->height > kMaxSide)
        std::abort();
    if (image->pixels.size() != std::size_t(image->width) * std::size_t(image->height)) std::abort();
    return 0;
}
