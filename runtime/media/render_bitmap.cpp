// Bitmaps are drawn straight from their pixels. A bitmap drawn at less than half its size is
// drawn from a halved copy instead, so that the bilinear filter (fast, but blind to anything
// between its four samples) never skips pixels.
#include <cmath>
#include <unordered_map>
#include <vector>

#include "mapped_surface.h"
#include "render_internal.h"

namespace rt::render_detail {

namespace {

struct CachedBitmap {
    std::weak_ptr<const Image> image;
    std::vector<cairo_surface_t*> levels;  // [0] wraps the image's own pixels, [k] is 2^-k
    ~CachedBitmap() {
        for (auto* s : levels) cairo_surface_destroy(s);
    }
};

std::unordered_map<const Image*, std::unique_ptr<CachedBitmap>>& cache() {
    static std::unordered_map<const Image*, std::unique_ptr<CachedBitmap>> entries;
    return entries;
}

cairo_surface_t* wrap(const Image& image) {
    // Cairo only reads a source surface, and the image outlives its cache entry.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height,
                                               image.width * 4);
}

cairo_surface_t* halved(cairo_surface_t* source) {
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    cairo_surface_t* half = createMappedSurface((w + 1) / 2, (h + 1) / 2);
    cairo_t* cr = cairo_create(half);
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, source, 0, 0);
    // At exactly half size the bilinear filter averages each 2 × 2 block.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(half);
    return half;
}

CachedBitmap& entryFor(const std::shared_ptr<const Image>& image) {
    auto& entries = cache();
    auto& slot = entries[image.get()];
    // A dead image whose address was reused gets a fresh entry.
    if (slot && slot->image.lock() != image) slot.reset();
    if (!slot) {
        slot = std::make_unique<CachedBitmap>();
        slot->image = image;
        slot->levels.push_back(wrap(*image));
    }
    return *slot;
}

}  // namespace

void drawBitmap(cairo_t* cr, const Bitmap& bitmap, const Matrix& m, double alpha) {
    const auto& image = bitmap.image();
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->pixels.size() < std::size_t(image->width) * image->height)
        return;
    CachedBitmap& entry = entryFor(image);
    // A surface Cairo refused (too large) would put the whole context into its error state.
    if (cairo_surface_status(entry.levels[0]) != CAIRO_STATUS_SUCCESS) return;
    const double scale = std::min(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    std::size_t level = 0;
    if (bitmap.smoothing())
        while (scale * double(1 << level) < 0.5 && level < 12) {
            if (level + 1 >= entry.levels.size()) {
                if (cairo_image_surface_get_width(entry.levels.back()) <= 1 &&
                    cairo_image_surface_get_height(entry.levels.back()) <= 1)
                    break;
                entry.levels.push_back(halved(entry.levels.back()));
            }
            ++level;
        }
    const double up = double(1 << level);
    const Matrix pm = m * Matrix::scaling(up, up);
    paintSurface(cr, entry.levels[level], pm, bitmap.smoothing(), alpha);
}

void dropUnusedBitmaps() {
    std::erase_if(cache(), [](const auto& kv) { return kv.second->image.expired(); });
}

void clearBitmapCache() {
    cache().clear();
}

std::size_t bitmapCacheBytes() {
    std::size_t total = 0;
    for (auto& [image, entry] : cache())
        for (std::size_t i = 1; i < entry->levels.size(); ++i)
            total += std::size_t(cairo_image_surface_get_stride(entry->levels[i])) *
                     cairo_image_surface_get_height(entry->levels[i]);
    return total;
}

}  // namespace rt::render_detail
