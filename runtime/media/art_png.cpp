// PNG pictures of a pack, decoded once into the premultiplied pixels bitmaps share.
#include <cairo.h>

#include <cstring>
#include <stdexcept>

#include "art_library.h"

namespace rt::art_detail {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger sides are damage, not art: the design area is 375 wide.
constexpr int kMaxSide = 8192;

struct Reader {
    const std::string* bytes;
    std::size_t offset = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    if (r->bytes->size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::shared_ptr<const Image> decodePng(const std::string& bytes) {
    // Cairo reports anything that is not a PNG as "out of memory", so look first.
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        throw std::runtime_error("not a PNG file (its signature is missing)");
    Reader reader{&bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readChunk, &reader);
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(std::string("the PNG data is damaged: ") + cairo_status_to_string(status));
    }
    cairo_surface_t* argb = surface;
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        cairo_surface_destroy(surface);
        throw std::runtime_error("the PNG is " + std::to_string(w) + " x " + std::to_string(h) +
                                 ", outside 1.." + std::to_string(kMaxSide));
    }
    // Grey, opaque or palette PNGs come in other formats; bring them all to ARGB32.
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(argb);
            throw std::runtime_error("the PNG could not be converted");
        }
    }
    cairo_surface_flush(argb);
    auto image = std::make_shared<Image>(w, h);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < h; ++y)
        std::memcpy(&image->pixels[std::size_t(y) * w], data + std::size_t(y) * stride, std::size_t(w) * 4);
    cairo_surface_destroy(argb);
    return image;
}

}  // namespace rt::art_detail
