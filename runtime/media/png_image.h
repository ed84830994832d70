#pragma once
// PNG data decoded through Cairo into the premultiplied ARGB pixels that bitmaps draw. Art packs
// and downloaded pictures both decode here; each words its own refusals (an art pack throws, a
// picture gives a reason), so this only says which step went wrong.
#include <functional>
#include <memory>
#include <string>

#include "rt/display.h"

namespace rt::png_detail {

bool hasPngSignature(const std::string& bytes);
// The size the PNG's header (its first chunk) states; false when there is no such header.
bool pngHeaderSize(const std::string& bytes, int& width, int& height);

enum class PngFault { None, Damaged, SizeRefused, NotConverted };

struct PngDecoded {
    std::shared_ptr<const Image> image;  // set only when fault is None
    PngFault fault = PngFault::None;
    const char* cairoStatus = "";  // Cairo's own words, for Damaged
    int width = 0, height = 0;     // the decoded size, for SizeRefused
};

// sizeAccepted is asked about the size the header states before anything is decoded, and about
// the decoded size before any pixels are copied out. A PNG without a header is Damaged.
PngDecoded decodePngImage(const std::string& bytes, const std::function<bool(int w, int h)>& sizeAccepted);

}  // namespace rt::png_detail
