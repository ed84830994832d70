// Walking the display tree with Cairo. Matrices are combined here and handed to Cairo per leaf,
// so that no save/restore is paid per object. A subtree drawn at partial alpha that would
// overlap itself is drawn into a group first; a single leaf just takes the alpha directly.
#include <cairo.h>

#include <cmath>
#include <functional>

#include "render_internal.h"
#include "rt/render.h"
#include "rt/vector_graphic.h"
#include "vector_graphic_document.h"

namespace rt {

namespace render_detail {

const DisplayObject* activeMask(const Container& c) {
    const DisplayObject* m = c.mask();
    return m != nullptr && c.indexOf(m) >= 0 ? m : nullptr;
}

int drawings(const DisplayObject& o, int enough) {
    if (!o.visible() || o.alpha() <= 0) return 0;
    if (auto* c = o.as<Container>()) {
        // A masked container composes its content itself and counts as one drawing.
        if (activeMask(*c) != nullptr) return 1;
        int n = 0;
        for (auto& child : c->children()) {
            n += drawings(*child, enough - n);
            if (n >= enough) break;
        }
        return n;
    }
    if (auto* s = o.as<Shape>()) return int(s->fills().size());
    if (auto* b = o.as<Bitmap>()) return b->image() ? 1 : 0;
    if (auto* t = o.as<TextField>()) return t->text().empty() ? 0 : 1;
    if (o.as<VectorGraphic>() != nullptr) return 1;
    return 0;
}

Rect drawnBounds(const DisplayObject& o) {
    if (auto* g = o.as<VectorGraphic>()) {
        const Rect ink = g->document()->inkBounds();
        return {ink.x - g->origin().x, ink.y - g->origin().y, ink.width, ink.height};
    }
    return o.contentBounds();
}

bool isShapeMask(const DisplayObject& o, bool top) {
    if (!top && !o.visible()) return true;  // draws nothing
    if (auto* c = o.as<Container>()) {
        if (activeMask(*c) != nullptr) return false;
        for (auto& child : c->children())
            if (!isShapeMask(*child, false)) return false;
        return true;
    }
    return o.as<Shape>() != nullptr;
}

}  // namespace render_detail

namespace {

using render_detail::activeMask;
using render_detail::drawings;
using render_detail::isShapeMask;
using render_detail::setMatrix;

// The pass being drawn (one thread, one pass at a time).
const render_detail::DrawPass* currentPass = nullptr;
bool leafProvisional = false;

// The surface the pass draws its frame into (not a group within it).
cairo_surface_t* passTarget = nullptr;

// The device box the pass can change at all: its context's clip (the target's extents when
// unclipped) as the pass began.
Rect passClip = Rect::none();

// Where a leaf's pixels can reach on the device: its device box rounded out, plus a pixel of
// filtering and half a pixel of snapping (invalid when the box is).
Rect deviceReach(const DisplayObject& o, const Matrix& m) {
    const Rect box = m.apply(render_detail::drawnBounds(o));
    return box.valid() ? Rect{box.x - 2, box.y - 2, box.width + 4, box.height + 4} : box;
}

// Whether a leaf lies outside every box the pass draws in.
bool outsidePass(const DisplayObject& o, const Matrix& m) {
    if (currentPass == nullptr || currentPass->only == nullptr) return false;
    const Rect reach = deviceReach(o, m);
    if (!reach.valid()) return true;
    for (const Rect& r : *currentPass->only)
        if (reach.intersects(r)) return false;
    return true;
}

// How a subtree is drawn: normally, or as a mask, where only the shape of the drawing counts
// (object alpha is ignored, as it is when the pointer tests a mask).
enum class Mode { Normal, MaskShape };

// Device-space box of a subtree, for limiting groups and clips; none when it draws nothing.
Rect deviceBounds(const DisplayObject& o, const Matrix& m) {
    Rect own = o.bounds(&o);
    if (own.isEmpty()) return Rect::none();
    return m.apply(own);
}

// Limits drawing to a device box, rounded out by a pixel for antialiased edges; false when the
// box is empty or outside the current clip.
bool clipToDeviceBox(cairo_t* cr, const Rect& box) {
    if (!box.valid()) return false;
    cairo_identity_matrix(cr);
    const double l = std::floor(box.x) - 1, t = std::floor(box.y) - 1;
    cairo_rectangle(cr, l, t, std::ceil(box.right()) + 1 - l, std::ceil(box.bottom()) + 1 - t);
    cairo_clip(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return x2 > x1 && y2 > y1;
}

void roundRectPath(cairo_t* cr, const Rect& r, double rx, double ry) {
    // Bezier quarter ellipses: the standard control-point ratio.
    constexpr double k = 0.5522847498;
    const double x = r.x, y = r.y, right = r.right(), bottom = r.bottom();
    cairo_move_to(cr, x + rx, y);
    cairo_line_to(cr, right - rx, y);
    cairo_curve_to(cr, right - rx + k * rx, y, right, y + ry - k * ry, right, y + ry);
    cairo_line_to(cr, right, bottom - ry);
    cairo_curve_to(cr, right, bottom - ry + k * ry, right - rx + k * rx, bottom, right - rx, bottom);
    cairo_line_to(cr, x + rx, bottom);
    cairo_curve_to(cr, x + rx - k * rx, bottom, x, bottom - ry + k * ry, x, bottom - ry);
    cairo_line_to(cr, x, y + ry);
    cairo_curve_to(cr, x, y + ry - k * ry, x + rx - k * rx, y, x + rx, y);
    cairo_close_path(cr);
}

void fillPath(cairo_t* cr, const Shape::Fill& f) {
    const Rect& r = f.rect;
    if (r.isEmpty()) return;
    switch (f.kind) {
        case Shape::Fill::Kind::Rect:
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            return;
        case Shape::Fill::Kind::Ellipse:
            roundRectPath(cr, r, r.width / 2, r.height / 2);
            return;
        case Shape::Fill::Kind::RoundRect: {
            // The corner ellipse is cornerWidth × cornerHeight, as the picker reads it.
            const double rx = std::min(f.cornerWidth / 2, r.width / 2);
            const double ry = std::min(f.cornerHeight / 2, r.height / 2);
            if (rx <= 0 || ry <= 0)
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            else
                roundRectPath(cr, r, rx, ry);
            return;
        }
    }
}

void drawShape(cairo_t* cr, const Shape& s, const Matrix& m, double alpha, Mode mode) {
    setMatrix(cr, m);
    for (const auto& f : s.fills()) {
        const double a = mode == Mode::MaskShape ? 1.0 : alpha * f.alpha;
        if (a <= 0) continue;
        fillPath(cr, f);
        const std::uint32_t c = f.color;
        cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              a);
        cairo_fill(cr);
    }
}

void drawVector(cairo_t* cr, const VectorGraphic& g, const Matrix& m, double alpha) {
    const Matrix dm = m * Matrix::translation(-g.origin().x, -g.origin().y);
    bool standIn = false;
    // Art that waits outside the frame (to slide in later) is not rasterised for nothing: an
    // unturned exact raster is only copied, so leaving it out changes no pixel and no cache
    // that a later frame reads.
    bool leftOut = false;
    const bool unseen = dm.b == 0 && dm.c == 0 && passClip.valid() && !deviceReach(g, m).intersects(passClip);
    const SvgDocument::Raster* raster = g.document()->rasterFor(
        std::hypot(dm.a, dm.b), std::hypot(dm.c, dm.d), &standIn, unseen ? &leftOut : nullptr);
    if (raster == nullptr) return;
    if (standIn) render_detail::noteProvisional();
    // Rotation and mirroring are applied to the cached bitmap, never to librsvg's drawing.
    const Matrix pm = dm * Matrix::scaling(1 / raster->scaleX, 1 / raster->scaleY);
    if (!raster->spills) {
        render_detail::paintSurface(cr, raster->surface, pm, true, alpha);
        return;
    }
    // Never past the bounds that the redraw regions take for this graphic's pixels.
    cairo_save(cr);
    if (clipToDeviceBox(cr, dm.apply(g.document()->inkBounds())))
        render_detail::paintSurface(cr, raster->surface, pm, true, alpha);
    cairo_restore(cr);
}

void drawLeaf(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, Mode mode) {
    const double a = mode == Mode::MaskShape ? 1.0 : alpha;
    if (mode == Mode::Normal && outsidePass(o, m)) return;
    leafProvisional = false;
    if (auto* s = o.as<Shape>())
        drawShape(cr, *s, m, a, mode);
    else if (auto* g = o.as<VectorGraphic>())
        drawVector(cr, *g, m, a);
    else if (auto* b = o.as<Bitmap>())
        render_detail::drawBitmap(cr, *b, m, a);
    else if (auto* t = o.as<TextField>())
        render_detail::drawText(cr, *t, m, a);
    if (leafProvisional && currentPass != nullptr && currentPass->provisional != nullptr)
        currentPass->provisional->push_back(&o);
}

void drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& m, double parentAlpha, Mode mode,
              bool ignoreOwnVisibility = false);
void drawWhole(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, Mode mode);

void drawChildrenExcept(cairo_t* cr, const Container& c, const DisplayObject* skip, const Matrix& m,
                        double alpha, Mode mode) {
    for (auto& child : c.children())
        if (child.get() != skip) drawNode(cr, *child, m * child->localMatrix(), alpha, mode);
}

void addShapeMaskPath(cairo_t* cr, const DisplayObject& o, const Matrix& m, bool top) {
    if (!top && !o.visible()) return;
    if (!m.invertible()) return;
    if (auto* c = o.as<Container>()) {
        for (auto& child : c->children()) addShapeMaskPath(cr, *child, m * child->localMatrix(), false);
        return;
    }
    setMatrix(cr, m);
    for (const auto& f : o.as<Shape>()->fills()) fillPath(cr, f);
}

bool paintKept(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, const Rect& box,
               const std::function<void(cairo_t*)>& drawContentInto);

// A container with a mask: its other children, shown only where the mask draws.
void drawMasked(cairo_t* cr, const Container& c, const DisplayObject& mask, const Matrix& m, double alpha,
                Mode mode) {
    const Matrix mm = m * mask.localMatrix();
    if (!mm.invertible()) return;
    cairo_save(cr);
    if (!clipToDeviceBox(cr, deviceBounds(mask, mm))) {
        cairo_restore(cr);
        return;
    }
    if (isShapeMask(mask, true)) {
        // The common case (a window onto a strip): clip to the shapes, no groups needed.
        cairo_new_path(cr);
        addShapeMaskPath(cr, mask, mm, true);
        cairo_identity_matrix(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        const bool group = alpha < 1 && [&] {
            int n = 0;
            for (auto& child : c.children())
                if (child.get() != &mask && (n += drawings(*child, 2 - n)) >= 2) return true;
            return false;
        }();
        // The kept group is clipped to the mask as this one is.
        auto clippedContent = [&](cairo_t* gc) {
            if (!clipToDeviceBox(gc, deviceBounds(mask, mm))) return;
            cairo_new_path(gc);
            addShapeMaskPath(gc, mask, mm, true);
            cairo_identity_matrix(gc);
            cairo_set_fill_rule(gc, CAIRO_FILL_RULE_WINDING);
            cairo_clip(gc);
            drawChildrenExcept(gc, c, &mask, m, 1.0, mode);
        };
        if (group && mode == Mode::Normal &&
            paintKept(cr, c, m, alpha, deviceBounds(mask, mm), clippedContent)) {
            // painted from the group kept since an earlier frame
        } else if (group) {
            cairo_push_group(cr);
            drawChildrenExcept(cr, c, &mask, m, 1.0, mode);
            cairo_identity_matrix(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        } else {
            drawChildrenExcept(cr, c, &mask, m, alpha, mode);
        }
        cairo_restore(cr);
        return;
    }
    cairo_push_group(cr);
    drawChildrenExcept(cr, c, &mask, m, 1.0, mode);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group(cr);
    // The mask is drawn though it may be hidden (it is never shown itself).
    drawNode(cr, mask, mm, 1.0, Mode::MaskShape, true);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    cairo_identity_matrix(cr);
    if (alpha < 1) cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, shape);
    if (alpha < 1) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(shape);
    cairo_restore(cr);
}

void drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, Mode mode) {
    if (auto* c = o.as<Container>()) {
        if (const DisplayObject* mask = activeMask(*c))
            drawMasked(cr, *c, *mask, m, alpha, mode);
        else
            drawChildrenExcept(cr, *c, nullptr, m, alpha, mode);
        return;
    }
    drawLeaf(cr, o, m, alpha, mode);
}

void drawNode(cairo_t* cr, const DisplayObject& o, const Matrix& m, double parentAlpha, Mode mode,
              bool ignoreOwnVisibility) {
    if (!o.visible() && !ignoreOwnVisibility) return;
    const double alpha = parentAlpha * (mode == Mode::MaskShape ? 1.0 : o.alpha());
    if (alpha <= 0) return;  // still picked by the pointer, but nothing to draw
    if (const char* why = render_detail::unusableTransform(m)) {
        render_detail::reportSkipped(o, why);
        return;
    }
    if (!m.invertible()) return;  // scaled to nothing
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || render_detail::brokeContext(o)) return;
    drawWhole(cr, o, m, alpha, mode);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        render_detail::markBroken(o, cairo_status_to_string(cairo_status(cr)));
}

// A large group of a frame pass, composed whole (not only where this pass draws) so that the
// next frames of its fade can paint it again.
bool paintKept(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, const Rect& box,
               const std::function<void(cairo_t*)>& drawContentInto) {
    if (currentPass == nullptr || !currentPass->newFrame || !currentPass->keepGroups) return false;
    return render_detail::paintKeptGroup(
        cr, o, m, alpha, box, passTarget, [&](cairo_t* gc, const Rect& area) {
            const render_detail::DrawPass* outer = currentPass;
            const Rect outerClip = passClip;
            render_detail::DrawPass whole = *outer;
            whole.only = nullptr;
            const std::size_t standIns = whole.provisional != nullptr ? whole.provisional->size() : 0;
            currentPass = &whole;
            passClip = area;
            drawContentInto(gc);
            currentPass = outer;
            passClip = outerClip;
            return whole.provisional == nullptr || whole.provisional->size() == standIns;
        });
}

void drawWhole(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, Mode mode) {
    if (alpha < 1 && drawings(o, 2) >= 2) {
        // Overlapping parts must not show through each other: compose, then fade as a whole.
        cairo_save(cr);
        const Rect box = deviceBounds(o, m);
        if (clipToDeviceBox(cr, box) &&
            !(mode == Mode::Normal &&
              paintKept(cr, o, m, alpha, box, [&](cairo_t* gc) { drawContent(gc, o, m, 1.0, mode); }))) {
            cairo_push_group(cr);
            drawContent(cr, o, m, 1.0, mode);
            cairo_identity_matrix(cr);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
        return;
    }
    drawContent(cr, o, m, alpha, mode);
}

}  // namespace

void render_detail::noteProvisional() {
    leafProvisional = true;
}

void render_detail::renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& base,
                               const DrawPass& pass) {
    if (pass.newFrame) {
        dropUnusedBitmaps();
        SvgDocument::startFrame();
        startFrame();
    }
    // Each pass draws into a context of its own.
    startSkipFrame();
    const DrawPass* outer = currentPass;
    const Rect outerClip = passClip;
    cairo_surface_t* outerTarget = passTarget;
    currentPass = &pass;
    passTarget = cairo_get_target(cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    passClip = Rect{x1, y1, x2 - x1, y2 - y1};
    drawContent(cr, root, base, 1.0, Mode::Normal);
    cairo_restore(cr);
    currentPass = outer;
    passClip = outerClip;
    passTarget = outerTarget;
    if (pass.newFrame) dropUnusedKeptGroups();
}

void renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& base) {
    render_detail::renderTree(cr, root, base, render_detail::DrawPass{});
}

}  // namespace rt
