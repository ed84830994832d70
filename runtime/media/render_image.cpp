// Pictures in memory: drawing subtrees into bitmaps, stage screenshots, PNG files.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "mapped_surface.h"
#include "render_internal.h"
#include "rt/frame_composer.h"
#include "rt/render.h"
#include "vector_graphic_document.h"

namespace rt {

namespace {

// The largest side of a Cairo image surface.
constexpr int kMaxCairoSide = 32767;

cairo_surface_t* newSurface(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

Image imageOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    Image image(w, h);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        std::memcpy(&image.pixels[std::size_t(y) * w], data + std::size_t(y) * stride, std::size_t(w) * 4);
        if (opaque)
            for (int x = 0; x < w; ++x) image.pixels[std::size_t(y) * w + x] |= 0xFF000000u;
    }
    return image;
}

}  // namespace

std::shared_ptr<Image> drawToImage(const DisplayObject& subtree, int w, int h, const Matrix& m) {
    // Drawn straight into the image's own cleared pixels (Cairo's ARGB32 rows are exactly
    // 4 × width bytes): a screen-sized picture is not drawn once and then copied.
    if (w <= 0 || h <= 0 || w > kMaxCairoSide || h > kMaxCairoSide) return std::make_shared<Image>();
    auto image = std::make_shared<Image>(w, h);
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image->pixels.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return std::make_shared<Image>();
    }
    cairo_t* cr = cairo_create(s);
    renderTree(cr, subtree, m);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    return image;
}

Image screenshot(const Stage& stage, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return Image{};
    // Taken through a kept frame, the way the window draws: a picture of the same stage at the
    // same size redraws only what changed since the last one.
    struct Last {
        const Stage* stage = nullptr;
        std::unique_ptr<FrameComposer> frame;
    };
    static Last last;
    if (last.stage != &stage || !last.frame || last.frame->width() != pixelWidth ||
        last.frame->height() != pixelHeight) {
        last.frame.reset();
        try {
            last.frame = std::make_unique<FrameComposer>(pixelWidth, pixelHeight);
        } catch (const std::runtime_error&) {
            return Image{};  // too large for Cairo
        }
        last.stage = &stage;
    }
    last.frame->compose(stage, stageToPixels(stage, pixelWidth, pixelHeight));
    return last.frame->image();
}

Matrix stageToPixels(const Stage& stage, int pixelWidth, int pixelHeight) {
    const double sx = stage.designWidth() > 0 ? pixelWidth / stage.designWidth() : 1;
    const double sy = stage.designHeight() > 0 ? pixelHeight / stage.designHeight() : 1;
    return Matrix::scaling(sx, sy);
}

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * image.height)
        return false;
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width,
                                                             image.height, image.width * 4);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

std::optional<Image> readPng(const std::string& path) {
    // Cairo calls anything that is not a PNG "out of memory"; look at the signature first.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), 8) || std::memcmp(head, signature, 8) != 0)
        return std::nullopt;
    in.close();
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::optional<Image> image;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const cairo_format_t f = cairo_image_surface_get_format(s);
        if (f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24) {
            image = imageOf(s);
        } else {
            // Grey or palette files come in other formats; redraw them as ARGB.
            cairo_surface_t* argb =
                newSurface(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
            if (argb != nullptr) {
                cairo_t* cr = cairo_create(argb);
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                image = imageOf(argb);
                cairo_surface_destroy(argb);
            }
        }
    }
    cairo_surface_destroy(s);
    return image;
}

void clearRenderCaches() {
    SvgDocument::dropAllRasters();
    render_detail::clearBitmapCache();
    render_detail::clearTextCache();
    render_detail::clearKeptGroups();
}

void releaseFreedMemory() {
    // malloc's own free pages stay: giving them back costs the next frames and the level's
    // loading a fault on every page they take again, for under a MiB.
    render_detail::releaseSpareMappings();
}

void fitRenderCacheToScreen(int pixelWidth, int pixelHeight) {
    constexpr std::size_t kMiB = std::size_t(1) << 20;
    const std::size_t screen =
        std::size_t(std::max(pixelWidth, 1)) * std::size_t(std::max(pixelHeight, 1)) * 4;
    const std::size_t budget = std::clamp(8 * screen, 16 * kMiB, 256 * kMiB);
    SvgDocument::setCacheBudget(budget);
    // Pages kept from freed rasters for the next ones (slowly changing art remakes its rasters
    // every few frames; a scene's first rasters come as the last scene's go): as many as the
    // budget on a phone, which keeps the frames as fast as malloc's heap did, at most 32 MiB.
    render_detail::setSpareMappingLimit(std::min(budget, 32 * kMiB));
}

std::size_t renderCacheBudget() {
    return SvgDocument::cacheBudgetBytes();
}

std::size_t renderCacheBytes() {
    return SvgDocument::totalCacheBytes() + render_detail::bitmapCacheBytes() +
           render_detail::turnedCacheBytes() + render_detail::keptGroupBytes();
}

std::size_t mappedPictureBytes() {
    return render_detail::mappedSurfaceBytes();
}

}  // namespace rt
