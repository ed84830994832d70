// After every frame of a headless game: the frame made by redrawing only what changed, held
// against the whole stage drawn afresh. Cairo's clipping may round an edge by one shade; more
// than that on any channel is a fault.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <string>

#include "rt/frame_composer.h"
#include "rt/headless.h"
#include "rt/render.h"

namespace redraw_check {

struct Difference {
    int pixels = 0;    // off by more than one shade on some channel
    int oneShade = 0;  // off by exactly one shade
    int firstX = -1, firstY = -1;
};

// Pixels inside `skip` are not compared.
inline Difference compare(const rt::Image& got, const rt::Image& want, const std::vector<rt::Rect>& skip = {}) {
    Difference d;
    if (got.width != want.width || got.height != want.height) {
        d.pixels = want.width * want.height + 1;
        return d;
    }
    for (std::size_t i = 0; i < got.pixels.size(); ++i) {
        if (got.pixels[i] == want.pixels[i]) continue;
        const rt::Point p{double(i % std::size_t(got.width)) + 0.5, double(i / std::size_t(got.width)) + 0.5};
        if (std::any_of(skip.begin(), skip.end(), [&](const rt::Rect& r) { return r.contains(p); })) continue;
        int worst = 0;
        for (int shift : {24, 16, 8, 0})
            worst = std::max(worst, std::abs(int((got.pixels[i] >> shift) & 0xFF) -
                                             int((want.pixels[i] >> shift) & 0xFF)));
        if (worst > 1) {
            if (d.pixels++ == 0) {
                d.firstX = int(i % std::size_t(got.width));
                d.firstY = int(i / std::size_t(got.width));
            }
        } else {
            ++d.oneShade;
        }
    }
    return d;
}

// Checks each frame of the game's loop until destroyed.
class EveryFrame {
  public:
    explicit EveryFrame(rt::Headless& game) : game_(game) {
        game_.loop().setRenderer([this] { check(); });
    }
    ~EveryFrame() { game_.loop().setRenderer(nullptr); }
    EveryFrame(const EveryFrame&) = delete;
    EveryFrame& operator=(const EveryFrame&) = delete;

    void check() {
        rt::FrameComposer& frame = game_.composeFrame();
        std::vector<rt::Rect> settledKept;
        const rt::Image whole = frame.wholeRedraw(
            game_.stage(), rt::stageToPixels(game_.stage(), frame.width(), frame.height()), &settledKept);
        const Difference d = compare(frame.image(), whole, settledKept);
        skipped_ += int(settledKept.size());
        ++frames_;
        if (!frame.redrawnLast().empty()) ++drawn_;
        if (d.pixels > 0 && failures_++ < 3) {
            ADD_FAILURE() << "frame " << frames_ << ": " << d.pixels
                          << " pixels differ from a whole redraw, the first at (" << d.firstX << ", "
                          << d.firstY << ")";
            if (const char* dir = std::getenv("REDRAW_CHECK_DUMP")) {
                rt::writePng(frame.image(),
                             std::string(dir) + "/regions_" + std::to_string(frames_) + ".png");
                rt::writePng(whole, std::string(dir) + "/whole_" + std::to_string(frames_) + ".png");
            }
        }
        oneShade_ += d.oneShade;
    }

    int frames() const { return frames_; }
    // Frames in which anything was drawn again.
    int framesDrawn() const { return drawn_; }
    long oneShadePixels() const { return oneShade_; }
    // Drawings left out of the comparison, where the caches had dropped a settled raster.
    int skipped() const { return skipped_; }

  private:
    rt::Headless& game_;
    int frames_ = 0, drawn_ = 0, failures_ = 0, skipped_ = 0;
    long oneShade_ = 0;
};

}  // namespace redraw_check
