#pragma once
// Pieces of the renderer shared between its source files.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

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

// Frames drawn so far; a transform seen in an earlier frame is settled and worth caching.
std::uint64_t currentFrame();
void startFrame();

// Paints a source surface under matrix pm (source pixels to device pixels): copied pixel for
// pixel when pm allows, else filtered. A smooth (bilinear) turn or skew that stays the same from
// frame to frame is resampled once into a cached copy and then only copied, which is several
// times faster; moving such a copy snaps it to whole pixels.
void paintSurface(cairo_t* cr, cairo_surface_t* source, const Matrix& pm, bool smooth, double alpha);
std::size_t turnedCacheBytes();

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
