#pragma once
// Frames as the desktop window makes them: after every tick the frame is brought up to date
// with the stage by redrawing only what changed (the window's FrameComposer), and the redrawn
// rectangles are copied out to a second picture, as the window pushes them to its surface. The
// whole-frame way the window used before (the stage drawn afresh over the whole surface and
// all of it copied) can be chosen instead, to compare. Each loop step is timed whole (the tick
// and its drawing) and its drawing on its own, and the times go to every frame log that is open.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rt/frame_composer.h"
#include "rt/loop.h"
#include "rt/stage.h"

namespace road {

struct FrameLog {
    std::string name;
    std::vector<double> frameMs;  // tick and drawing
    std::vector<double> drawMs;   // drawing only
};

// A column of times in a few figures.
struct FrameStats {
    std::size_t frames = 0;
    double median = 0, p95 = 0, max = 0;
    static FrameStats of(std::vector<double> ms);
};

class FrameMeter {
  public:
    static constexpr int SCREEN_WIDTH = 750;
    static constexpr int SCREEN_HEIGHT = 1024;

    // Becomes the loop's renderer until destroyed.
    FrameMeter(rt::Loop& loop, rt::Stage& stage, int screenWidth = SCREEN_WIDTH,
               int screenHeight = SCREEN_HEIGHT, bool wholeFrames = false);
    ~FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    int screenWidth() const { return frame_.width(); }
    int screenHeight() const { return frame_.height(); }
    bool wholeFrames() const { return whole_; }

    // Off: ticks draw nothing (to time the game's own work apart from its frames).
    void setDrawing(bool on) { drawing_ = on; }
    // Draws the stage now; the milliseconds it took.
    double drawNow();
    // One loop step (a tick and, when drawing, its frame); the milliseconds it took.
    double step();
    // Frames that drew anything (in whole-frame mode, every one).
    std::int64_t framesDrawn() const { return drawn_; }

    // While set, every turned drawing under subtree is drawn unturned (its turn is put back
    // after each frame, so the game never sees it): the same stretch with the spin stopped.
    void holdTurnsUnder(const rt::DisplayObject* subtree) { held_ = subtree; }

    // Frames stepped from open() to close() are added to the log, which must outlive its use.
    void open(FrameLog& log);
    void close(FrameLog& log);

    // Every step from now on as a line of file (its stretches, times and the redrawn rectangles),
    // to find what a stretch's slowest frames draw; nullptr stops it. The file is not closed.
    void traceTo(std::FILE* file) { trace_ = file; }

    // The last frame drawn, as a PNG (to look at what was measured).
    bool savePng(const std::string& path) const;

  private:
    void draw();

    rt::Loop& loop_;
    rt::Stage& stage_;
    rt::FrameComposer frame_;
    std::vector<std::uint32_t> window_;  // what the window's surface would hold
    bool whole_;
    bool drawing_ = true;
    const rt::DisplayObject* held_ = nullptr;
    double lastDrawMs_ = 0;
    std::int64_t drawn_ = 0;
    std::vector<FrameLog*> open_;
    std::FILE* trace_ = nullptr;
    std::vector<rt::RedrawRect> lastRedrawn_;
};

}  // namespace road
