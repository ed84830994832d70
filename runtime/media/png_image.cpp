/*
 * Turns PNG bytes in memory into an Image with Cairo as the decoder. The size is read straight
 * from the header and put to the caller before Cairo sees the data; Cairo then pulls the bytes
 * through a read callback, and the result is converted to ARGB32 if needed and copied row by row.
 * Each failure returns early with a fault and no image, after releasing the surfaces made so far.
 */
#include "png_image.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace rt::png_detail {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A read position in a string it does not own. The offset never passes the end, which the
// subtraction in readChunk relies on.
struct Reader {
    const std::string* bytes;
    std::size_t offset = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<Reader*>(closure);
    // All or nothing: with 10 bytes left and 12 wanted, nothing is copied, and the error ends up
    // in the surface's status.
    if (r->bytes->size() - r->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->offset, length);
    r->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

PngDecoded fault(PngFault what) {
    PngDecoded out;
    out.fault = what;
    return out;
}

}  // namespace

bool hasPngSignature(const std::string& bytes) {
    return bytes.size() >= sizeof kPngSignature &&
           std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The 24 bytes are 8 of signature and 4 each for length, type, width and height. On false, width
// and height are left untouched.
bool pngHeaderSize(const std::string& bytes, int& width, int& height) {
    // Signature, then the IHDR chunk: length 13, type, width and height (big-endian).
    if (!hasPngSignature(bytes) || bytes.size() < 24) return false;
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The cast stops bytes from 0x80 up being sign-extended and spoiling the higher bits. The
        // bytes 00 00 01 2C give 300.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    if (u32(8) != 13 || bytes.compare(12, 4, "IHDR") != 0) return false;
    const std::uint32_t w = u32(16), h = u32(20);
    // PNG sizes go up to 2^31 - 1; anything larger is damage (and would not fit an int).
    if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = int(w);
    height = int(h);
    return true;
}

PngDecoded decodePngImage(const std::string& bytes, const std::function<bool(int w, int h)>& sizeAccepted) {
    int headerW = 0, headerH = 0;
    if (!pngHeaderSize(bytes, headerW, headerH)) {
        PngDecoded out = fault(PngFault::Damaged);
        out.cairoStatus = "the PNG header is missing";
        return out;
    }
    // Refused before Cairo allocates the pixels the header asks for.
    if (!sizeAccepted(headerW, headerH)) {
        PngDecoded out = fault(PngFault::SizeRefused);
        out.width = headerW;
        out.height = headerH;
        return out;
    }
    Reader reader{&bytes};
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer, so the surface must be destroyed on the error path too.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readChunk, &reader);
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        PngDecoded out = fault(PngFault::Damaged);
        out.cairoStatus = cairo_status_to_string(status);
        return out;
    }
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (!sizeAccepted(w, h)) {
        cairo_surface_destroy(surface);
        PngDecoded out = fault(PngFault::SizeRefused);
        out.width = w;
        out.height = h;
        return out;
    }
    // Grey, opaque and palette PNGs come in other formats; bring them all to ARGB32.
    cairo_surface_t* argb = surface;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surface, 0, 0);
        // Replaces the target's pixels, alpha included, instead of blending over them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        // Cairo ignores drawing on a surface that could not be created, so checking once after the
        // painting also catches a failed allocation.
        if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(argb);
            return fault(PngFault::NotConverted);
        }
    }
    // Required before reading the pixel memory directly, so that pending drawing has reached it.
    cairo_surface_flush(argb);
    auto image = std::make_shared<Image>(w, h);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    // Rows are copied one at a time because Cairo's may be padded: row y starts at y * stride
    // bytes there, but at pixel y * w in the image. For w = 100, row 2 goes to pixel 200 and takes
    // 400 bytes.
    for (int y = 0; y < h; ++y)
        std::memcpy(&image->pixels[std::size_t(y) * w], data + std::size_t(y) * stride, std::size_t(w) * 4);
    cairo_surface_destroy(argb);
    PngDecoded out;
    out.image = std::move(image);
    return out;
}

}  // namespace rt::png_detail
