// A large subtree faded as a whole (a screen fading in or out) is composed into a group and then
// painted at its alpha, every frame of the fade. While what it draws stays the same (the same
// drawings, matrices, alphas and pictures, as the redraw regions compare them), the composed
// group is kept and only painted again at the new alpha.
#include <cairo.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "mapped_surface.h"
#include "redraw_regions.h"
#include "render_internal.h"

namespace rt::render_detail {

namespace {

// A group must cover this share of the frame to be worth keeping (and comparing every frame).
constexpr double kKeptShare = 0.125;

struct KeptGroup {
    std::vector<redraw_detail::Drawing> drawings;  // what its content drew, last seen
    int x = 0, y = 0, w = 0, h = 0;                // device pixels the surface covers
    cairo_surface_t* surface = nullptr;            // nullptr: seen once, not composed yet
    std::uint64_t frame = 0;                       // last drawn in
};

std::unordered_map<const DisplayObject*, KeptGroup>& kept() {
    static auto* groups = new std::unordered_map<const DisplayObject*, KeptGroup>;
    return *groups;
}

bool sameDrawings(const std::vector<redraw_detail::Drawing>& a,
                  const std::vector<redraw_detail::Drawing>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].object != b[i].object || !a[i].samePixelsAs(b[i])) return false;
    return true;
}

// A device coordinate as a pixel of a target `limit` wide, clamped before it becomes an int: a
// box can reach far past what an int holds.
int pixelWithin(double v, int limit) {
    return v > 0 ? (v < limit ? int(v) : limit) : 0;
}

void drop(KeptGroup& g) {
    if (g.surface != nullptr) cairo_surface_destroy(g.surface);
    g.surface = nullptr;
}

}  // namespace

bool paintKeptGroup(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, const Rect& box,
                    cairo_surface_t* frameTarget, const std::function<bool(cairo_t*, const Rect&)>& compose) {
    if (frameTarget == nullptr || cairo_get_group_target(cr) != frameTarget) return false;
    const int fw = cairo_image_surface_get_width(frameTarget),
              fh = cairo_image_surface_get_height(frameTarget);
    const int x = pixelWithin(std::floor(box.x) - 1, fw), y = pixelWithin(std::floor(box.y) - 1, fh);
    const int r = pixelWithin(std::ceil(box.right()) + 1, fw),
              b = pixelWithin(std::ceil(box.bottom()) + 1, fh);
    if (r <= x || b <= y || double(r - x) * (b - y) < kKeptShare * fw * fh) return false;

    std::vector<redraw_detail::Drawing> now = redraw_detail::snapshot(o, m);
    KeptGroup& g = kept()[&o];
    const bool still = sameDrawings(g.drawings, now) && g.x == x && g.y == y && g.w == r - x && g.h == b - y;
    g.frame = currentFrame();
    if (!still) {
        // Changed (or new): drawn as usual this frame, kept if it is the same next frame.
        drop(g);
        g.drawings = std::move(now);
        g.x = x, g.y = y, g.w = r - x, g.h = b - y;
        return false;
    }
    if (g.surface == nullptr) {
        // A screen's worth, gone with the fade: its pages go back as a raster's do.
        cairo_surface_t* s = createMappedSurface(g.w, g.h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return false;
        }
        cairo_surface_set_device_offset(s, -g.x, -g.y);
        cairo_t* gc = cairo_create(s);
        const bool settled = compose(gc, Rect{double(g.x), double(g.y), double(g.w), double(g.h)});
        const bool ok = cairo_status(gc) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(gc);
        cairo_surface_flush(s);
        g.surface = s;
        // A stand-in picture in it is replaced by the settled one next frame: not kept then.
        if (!settled || !ok) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            drop(g);
            g.drawings.clear();
            return true;
        }
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, g.surface, 0, 0);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    return true;
}

void dropUnusedKeptGroups() {
    auto& groups = kept();
    for (auto it = groups.begin(); it != groups.end();) {
        if (it->second.frame != currentFrame()) {
            drop(it->second);
            it = groups.erase(it);
        } else {
            ++it;
        }
    }
}

void clearKeptGroups() {
    for (auto& [o, g] : kept()) drop(g);
    kept().clear();
}

std::size_t keptGroupBytes() {
    std::size_t bytes = 0;
    for (const auto& [o, g] : kept())
        if (g.surface != nullptr)
            bytes += std::size_t(cairo_image_surface_get_stride(g.surface)) * std::size_t(g.h);
    return bytes;
}

}  // namespace rt::render_detail
