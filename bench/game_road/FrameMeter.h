#pragma once
// Frames as the desktop window makes them: after every tick the stage's design area is drawn
// stretched over a 750 x 1024 Cairo surface. Each loop step is timed whole (the tick and its
// drawing) and its drawing on its own, and the times go to every frame log that is open.
#include <cstddef>
#include <string>
#include <vector>

#include "rt/loop.h"
#include "rt/stage.h"

typedef struct _cairo_surface cairo_surface_t;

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
    FrameMeter(rt::Loop& loop, rt::Stage& stage);
    ~FrameMeter();
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    // Off: ticks draw nothing (to time the game's own work apart from its frames).
    void setDrawing(bool on) { drawing_ = on; }
    // Draws the stage now; the milliseconds it took.
    double drawNow();
    // One loop step (a tick and, when drawing, its frame); the milliseconds it took.
    double step();

    // Frames stepped from open() to close() are added to the log, which must outlive its use.
    void open(FrameLog& log);
    void close(FrameLog& log);

    // The last frame drawn, as a PNG (to look at what was measured).
    bool savePng(const std::string& path) const;

  private:
    void draw();

    rt::Loop& loop_;
    rt::Stage& stage_;
    cairo_surface_t* surface_;
    bool drawing_ = true;
    double lastDrawMs_ = 0;
    std::vector<FrameLog*> open_;
};

}  // namespace road
