/*
 * Keeps one ARGB32 cairo surface up to date from frame to frame, repainting just the parts that
 * changed. compose takes a snapshot of the tree, compares it with the one kept from the last call,
 * clips to the boxes that differ and draws the tree again inside them. The new snapshot and base
 * matrix are then kept for the next comparison. wholeRedraw paints a full picture on a surface of
 * its own, leaving the kept frame and snapshot alone.
 */
#include "rt/frame_composer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "redraw_regions.h"
#include "render_internal.h"
#include "rt/render.h"

namespace rt {

// Describes what surface_ shows now. Both fields must match its pixels, or the next comparison
// would leave stale areas on the frame.
struct FrameComposer::Previous {
    std::vector<redraw_detail::Drawing> drawings;
    Matrix base;
};

namespace {

void paintStageColour(cairo_t* cr) {
    const std::uint32_t c = STAGE_COLOR;
    // Splits 0xRRGGBB into cairo's 0..1 range: 0xFF8000 would give 1, about 0.5 and 0.
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_paint(cr);
}

Image copyOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Image image(w, h);
    // Copied row by row, because cairo sets the stride while Image packs its rows at exactly w
    // pixels.
    for (int y = 0; y < h; ++y)
        std::memcpy(&image.pixels[std::size_t(y) * w], data + std::size_t(y) * stride, std::size_t(w) * 4);
    return image;
}

}  // namespace

FrameComposer::FrameComposer(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), previous_(std::make_unique<Previous>()) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // The destructor does not run when a constructor throws, so the surface is released here.
        cairo_surface_destroy(surface_);
        throw std::runtime_error("no memory for a " + std::to_string(width_) + " x " +
                                 std::to_string(height_) + " frame");
    }
}

FrameComposer::~FrameComposer() {
    cairo_surface_destroy(surface_);
}

// The returned list is redrawn_ itself: the next call overwrites it, and it is empty when nothing
// had to be drawn.
const std::vector<RedrawRect>& FrameComposer::compose(const DisplayObject& root, const Matrix& base) {
    using namespace redraw_detail;
    std::vector<Drawing> now = snapshot(root, base);
    std::vector<PixelBox> cover;
    // With another base matrix the old drawings are no use for comparison, so the full frame is
    // covered.
    if (whole_ || !(base == previous_->base)) {
        cover.push_back({0, 0, width_, height_});
    } else {
        cover = coverBoxes(changedBoxes(previous_->drawings, now), width_, height_);
    }
    redrawn_.clear();
    if (!cover.empty()) {
        std::vector<Rect> only;
        cairo_t* cr = cairo_create(surface_);
        for (const PixelBox& b : cover) {
            cairo_rectangle(cr, b.x, b.y, b.w, b.h);
            only.push_back(Rect{double(b.x), double(b.y), double(b.w), double(b.h)});
            redrawn_.push_back({b.x, b.y, b.w, b.h});
        }
        // The boxes form one path, so the clip is their union. Painting the stage colour first
        // wipes the old pixels there; otherwise translucent art would blend over the last frame.
        cairo_clip(cr);
        paintStageColour(cr);
        std::vector<const DisplayObject*> standIns;
        render_detail::DrawPass pass;
        // A whole frame draws every leaf, on the screen or off it, as a full redraw always has:
        // the picture caches then see the same history (which scales settle, which rasters a
        // document makes first) and the frame comes out the same.
        const bool whole = cover.size() == 1 && cover.front() == PixelBox{0, 0, width_, height_};
        // Several boxes that together fill the frame still count as a partial redraw; only a
        // single full-size box lifts the limit.
        pass.only = whole ? nullptr : &only;
        pass.provisional = &standIns;
        render_detail::renderTree(cr, root, base, pass);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
        if (!standIns.empty()) {
            const std::unordered_set<const DisplayObject*> marked(standIns.begin(), standIns.end());
            // The marks move into previous_ with the snapshot, where wholeRedraw reads them.
            for (Drawing& d : now) d.provisional = marked.count(d.object) != 0;
        }
        ++framesDrawn_;
    } else {
        render_detail::clearKeptGroups();  // a fade that stopped needs them no more
    }
    previous_->drawings = std::move(now);
    previous_->base = base;
    whole_ = false;
    return redrawn_;
}

Image FrameComposer::image() const {
    return copyOf(surface_);
}

Image FrameComposer::wholeRedraw(const DisplayObject& root, const Matrix& base,
                                 std::vector<Rect>* settledKept) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(s);
    paintStageColour(cr);
    std::vector<const DisplayObject*> standIns;
    render_detail::DrawPass pass;
    pass.newFrame = false;
    pass.keepGroups = false;
    pass.provisional = &standIns;
    render_detail::renderTree(cr, root, base, pass);
    cairo_destroy(cr);
    Image image = copyOf(s);
    cairo_surface_destroy(s);
    if (settledKept != nullptr && !standIns.empty()) {
        const std::unordered_set<const DisplayObject*> marked(standIns.begin(), standIns.end());
        for (const auto& d : previous_->drawings)
            if (!d.provisional && marked.count(d.object) != 0) settledKept->push_back(d.box);
    }
    return image;
}

// The pointer belongs to surface_ and dies with the composer; rows lie stride() bytes apart, and a
// later compose changes the pixels behind it.
const unsigned char* FrameComposer::pixels() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int FrameComposer::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

}  // namespace rt
