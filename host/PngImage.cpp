/*
 * Decodes a PNG with cairo from bytes already in memory and copies the pixels row by row into a
 * new image. Each failure is reported and gives a null pointer, so a caller has only that one case
 * to handle.
 */
#include "host/PngImage.h"

#include <cairo.h>

#include <cstring>

#include "host/HostFiles.h"
#include "rt/event.h"

namespace {

// Hands cairo the bytes already read, so only a bounded regular file is ever read.
struct PngBytes {
    const std::string& bytes;
    std::size_t at = 0;
    // Cairo asks for exact amounts, so a request beyond the remaining bytes fails whole instead of
    // being partly filled; a cut-off file ends up here.
    static cairo_status_t read(void* self, unsigned char* out, unsigned int length) {
        auto* in = static_cast<PngBytes*>(self);
        if (in->bytes.size() - in->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, in->bytes.data() + in->at, length);
        in->at += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

}  // namespace

std::shared_ptr<const rt::Image> loadPngImage(const std::filesystem::path& file, int maxSide) {
    std::string why;
    const auto bytes = hostfiles::readText(file, hostfiles::PICTURE_BYTES, &why);
    if (!bytes) {
        rt::reportError("stand-in host", "cannot read the picture " + file.string() + ": " + why);
        return nullptr;
    }
    PngBytes in{*bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&PngBytes::read, &in);
    std::shared_ptr<rt::Image> image;
    // Cairo hands back a surface object even on failure, so the status tells the outcome, not the
    // pointer, and the destroy at the end is right on both paths.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        rt::reportError("stand-in host", "cannot read the picture " + file.string());
    } else {
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        auto format = cairo_image_surface_get_format(surface);
        if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
            rt::reportError("stand-in host", "unexpected pixel format in " + file.string());
        } else if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
            rt::reportError("stand-in host", "picture too large: " + file.string());
        } else {
            // Both hold premultiplied ARGB words; a picture without alpha gets an opaque one.
            cairo_surface_flush(surface);
            // Cairo leaves the top byte of an RGB24 pixel undefined, so alpha has to be set to
            // full below.
            bool opaque = format == CAIRO_FORMAT_RGB24;
            image = std::make_shared<rt::Image>(w, h);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < h; ++y) {
                // Cairo may pad its rows, so the source advances by stride while the image is
                // packed: a picture 100 wide copies 400 bytes per row whatever the stride is.
                std::memcpy(&image->pixels[std::size_t(y) * w], data + std::size_t(y) * stride,
                            std::size_t(w) * 4);
                if (opaque)
                    for (int x = 0; x < w; ++x) image->pixels[std::size_t(y) * w + x] |= 0xFF000000u;
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}
