#pragma once
// Pieces of the renderer shared between its source files.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rt/display.h"

namespace rt::render_detail {

inline void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

// A matrix that only moves by whole pixels (mirrors allowed), so that a bitmap drawn with it can
// be copied pixel for pixel.
bool isPixelAligned(const Matrix& m);
// Rounds the translation when the rest of the matrix is an axis-aligned unit scale.
Matrix snapToPixels(const Matrix& m);

// What a drawing pass may leave out and what it reports, for redrawing only parts of a frame.
struct DrawPass {
    // Device boxes to draw in; a leaf outside all of them is skipped. nullptr: everything.
    const std::vector<Rect>* only = nullptr;
    // Receives every leaf drawn with a stand-in picture (a raster of a scale not yet settled, a
    // turn not yet cached) that a later frame replaces with the settled one.
    std::vector<const DisplayObject*>* provisional = nullptr;
    // False draws again as part of the frame just drawn, so no cache takes it for a new frame.
    bool newFrame = true;
    // False composes every faded group afresh (to check the kept ones against).
    bool keepGroups = true;
};
void renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& base, const DrawPass& pass);

// Called by a leaf's drawing when what it drew is a stand-in (see DrawPass::provisional).
void noteProvisional();

// The renderer's rules that the redraw regions follow exactly.
const DisplayObject* activeMask(const Container& c);
// Counts what a subtree draws, up to `enough`: a subtree of one drawing needs no group for alpha.
int drawings(const DisplayObject& o, int enough);
// Where in its own space a leaf's drawing can have pixels (a vector graphic's ink bounds, which
// may be far smaller than its canvas; else its content bounds).
Rect drawnBounds(const DisplayObject& o);
// Whether a mask is made of filled shapes only, so that it can become a plain clip path.
bool isShapeMask(const DisplayObject& o, bool top);

// Frames drawn so far; a transform seen in an earlier frame is settled and worth caching.
std::uint64_t currentFrame();
void startFrame();

// Whole pixels of a surface, rows and columns from its top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};
// The smallest rectangle holding every pixel of source that is not fully transparent (empty
// when none is), found once and kept with the surface: the surface must not change afterwards.
PixelRect inkOf(cairo_surface_t* source);

// Paints a source surface under matrix pm (source pixels to device pixels): copied pixel for
// pixel when pm allows, else filtered. A smooth (bilinear) turn or skew that stays the same from
// frame to frame is resampled once into a cached copy and then only copied, which is several
// times faster; moving such a copy snaps it to whole pixels.
void paintSurface(cairo_t* cr, cairo_surface_t* source, const Matrix& pm, bool smooth, double alpha);
std::size_t turnedCacheBytes();

// Paints o's content, faded as a whole to alpha, from a group kept since an earlier frame that
// drew the same; box is o's device box. A group is kept when it covers a good share of the frame
// target and drew the same two frames in a row; compose draws its content into the context it is
// given, within the device area given, and says whether every picture in it was settled. False:
// nothing painted, the caller composes the group itself.
bool paintKeptGroup(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, const Rect& box,
                    cairo_surface_t* frameTarget, const std::function<bool(cairo_t*, const Rect&)>& compose);
// Kept groups not drawn in the frame just drawn go (a frame that draws nothing keeps none).
void dropUnusedKeptGroups();
void clearKeptGroups();
std::size_t keptGroupBytes();

// Bitmaps: the pixels wrapped for Cairo, with halved copies for strong shrinking.
void drawBitmap(cairo_t* cr, const Bitmap& bitmap, const Matrix& m, double alpha);
void dropUnusedBitmaps();
void clearBitmapCache();
std::size_t bitmapCacheBytes();

// Text fields, laid out with Pango (layouts are cached by their text and style).
void drawText(cairo_t* cr, const TextField& field, const Matrix& m, double alpha);
void clearTextCache();

// Objects the renderer could not draw, each named once in the error log (again only if a new
// object comes to live at the same address). An object after which Cairo's context was left in
// an error state is skipped from then on, since such a context draws nothing more in its frame.
// Why Cairo cannot draw under this matrix (it would refuse it and stop drawing the rest of the
// frame, or draw garbage past its fixed-point range), or nullptr when it can.
const char* unusableTransform(const Matrix& m);
void startSkipFrame();
void reportSkipped(const DisplayObject& o, const std::string& why);
void markBroken(const DisplayObject& o, const std::string& cairoStatus);
bool brokeContext(const DisplayObject& o);

}  // namespace rt::render_detail
