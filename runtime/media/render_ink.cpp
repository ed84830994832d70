// Where a picture has pixels at all. Art is often drawn on a canvas much larger than what it
// shows (a small blade on a square canvas that it turns in): what lies outside its drawn pixels
// needs neither drawing again when it moves nor compositing when it is painted.
#include <algorithm>
#include <cstdint>

#include "render_internal.h"

namespace rt::render_detail {

namespace {

const cairo_user_data_key_t kInkKey{};

PixelRect scan(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return {0, 0, w, h};
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (data == nullptr) return {0, 0, w, h};
    int left = w, right = 0, top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        // Any bits count: a pixel with colour but no alpha still adds to what it is drawn over.
        int first = 0;
        while (first < w && row[first] == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (row[last] == 0) --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left) return {};
    return {left, top, right - left, bottom - top};
}

}  // namespace

PixelRect inkOf(cairo_surface_t* source) {
    if (auto* known = static_cast<PixelRect*>(cairo_surface_get_user_data(source, &kInkKey))) return *known;
    auto* ink = new PixelRect(scan(source));
    if (cairo_surface_set_user_data(source, &kInkKey, ink, [](void* p) {
            delete static_cast<PixelRect*>(p);
        }) != CAIRO_STATUS_SUCCESS) {
        const PixelRect r = *ink;
        delete ink;
        return r;
    }
    return *ink;
}

}  // namespace rt::render_detail
