#pragma once
// What a frame draws, leaf by leaf, and where two frames differ. Each drawing is recorded with
// everything that decides its pixels (its device matrix, alpha, the groups and masks it is drawn
// through, its own content); the boxes of drawings added, removed, changed or moved in the paint
// order are what has to be drawn again.
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/display.h"

namespace rt::redraw_detail {

struct Drawing {
    const DisplayObject* object = nullptr;
    Matrix matrix;              // to device pixels
    double alpha = 1;           // as handed to the leaf's drawing
    std::uint64_t context = 0;  // the groups and masks it is drawn through
    std::uint64_t content = 0;  // its own settings (fills, text and style, origin, smoothing)
    // The picture it shows (a vector document or a bitmap's pixels), held weakly: the same
    // owner means the same pixels, even after the address of a dead one is reused.
    std::weak_ptr<const void> art;
    Rect box;  // device box of its pixels, rounded out
    // A stand-in picture was drawn, so it is drawn again next frame (a few times at most).
    int refreshes = 0;
    bool provisional = false;

    bool samePixelsAs(const Drawing& o) const;
};

// Every drawing of root (drawn in its own space, as the renderer does) in paint order.
std::vector<Drawing> snapshot(const DisplayObject& root, const Matrix& base);

// The device boxes that differ between two snapshots of consecutive frames. Drawings of after
// that carry over a stand-in from before are counted as changed, and after records that.
std::vector<Rect> changedBoxes(const std::vector<Drawing>& before, std::vector<Drawing>& after);

// Whole-pixel rectangles within the screen covering the boxes, few of them: boxes that overlap
// or lie close are merged, and past a share of the screen it is one full-screen rectangle.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
};
std::vector<PixelBox> coverBoxes(const std::vector<Rect>& boxes, int screenW, int screenH);

}  // namespace rt::redraw_detail
