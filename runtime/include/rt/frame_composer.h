#pragma once
// The frame a back-end shows, kept between frames and brought up to date by redrawing only what
// changed: each call finds the drawings added, removed or changed since the frame it drew last
// and draws again only inside their old and new boxes, leaving the rest of the frame as it was.
// The window, the headless back-end and screenshots all draw their frames through one of these.
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/display.h"

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

struct RedrawRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RedrawRect&) const = default;
};

class FrameComposer {
  public:
    // A frame of width × height device pixels. Throws std::runtime_error when there is no
    // memory for it.
    FrameComposer(int width, int height);
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Brings the frame up to date with root, drawn in its own space and mapped to the frame by
    // base, over the stage colour. Returns the rectangles drawn again, none when nothing changed.
    const std::vector<RedrawRect>& compose(const DisplayObject& root, const Matrix& base);
    // The next compose draws the whole frame.
    void invalidate() { whole_ = true; }

    // What the last compose drew again.
    const std::vector<RedrawRect>& redrawnLast() const { return redrawn_; }
    // Calls of compose that drew something.
    std::int64_t framesDrawn() const { return framesDrawn_; }

    Image image() const;
    // The whole tree drawn afresh into a new picture as part of the frame composed last (the
    // caches are not told of a new frame): what the composed frame must look like. Where the
    // frame keeps a settled picture whose raster the caches have dropped since, the fresh
    // drawing can only show a stand-in; settledKept receives those boxes.
    Image wholeRedraw(const DisplayObject& root, const Matrix& base,
                      std::vector<Rect>* settledKept = nullptr) const;

    // The composed pixels, for presenting: premultiplied ARGB rows of stride() bytes.
    cairo_surface_t* surface() const { return surface_; }
    const unsigned char* pixels() const;
    int stride() const;

  private:
    struct Previous;
    int width_, height_;
    cairo_surface_t* surface_ = nullptr;
    std::unique_ptr<Previous> previous_;
    std::vector<RedrawRect> redrawn_;
    bool whole_ = true;
    std::int64_t framesDrawn_ = 0;
};

}  // namespace rt
