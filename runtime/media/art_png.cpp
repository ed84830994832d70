// PNG pictures of a pack, decoded once into the premultiplied pixels bitmaps share.
#include <stdexcept>

#include "art_library.h"
#include "png_image.h"

namespace rt::art_detail {

std::shared_ptr<const Image> decodePng(const std::string& bytes) {
    using png_detail::PngFault;
    // Cairo reports anything that is not a PNG as "out of memory", so look first.
    if (!png_detail::hasPngSignature(bytes))
        throw std::runtime_error("not a PNG file (its signature is missing)");
    const auto fits = [](int w, int h) { return w > 0 && h > 0 && w <= kMaxPngSide && h <= kMaxPngSide; };
    png_detail::PngDecoded png = png_detail::decodePngImage(bytes, fits);
    switch (png.fault) {
        case PngFault::None:
            return png.image;
        case PngFault::Damaged:
            throw std::runtime_error(std::string("the PNG data is damaged: ") + png.cairoStatus);
        case PngFault::SizeRefused:
            throw std::runtime_error("the PNG is " + std::to_string(png.width) + " x " +
                                     std::to_string(png.height) + ", outside 1.." +
                                     std::to_string(kMaxPngSide));
        case PngFault::NotConverted:
            break;
    }
    throw std::runtime_error("the PNG could not be converted");
}

}  // namespace rt::art_detail
