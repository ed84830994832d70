/*
 * Times the loop's frames and keeps the pixels they produce. The constructor installs a renderer
 * on the loop, so loop_.step() inside step() runs the tick and, while drawing is on, draw() as
 * well; drawNow() draws without a tick. draw() leaves its time and rectangles in members, which
 * step() then writes to the trace and to each open log.
 */
#include "FrameMeter.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "rt/render.h"

namespace road {

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Records the object itself and its descendants that have a non-zero rotation, each with its
// angle, so that draw() can put the angles back.
void turnedUnder(rt::DisplayObject& o, std::vector<std::pair<rt::DisplayObject*, double>>& out) {
    if (o.rotation() != 0) out.emplace_back(&o, o.rotation());
    if (auto* c = o.as<rt::Container>())
        for (auto& child : c->children()) turnedUnder(*child, out);
}
}  // namespace

// Sorts its own copy, so the log keeps its frames in road order. No frames give default figures,
// and an even count takes the upper of the two middle values as median.
FrameStats FrameStats::of(std::vector<double> ms) {
    FrameStats s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    // The nearest-rank 95th percentile.
    const std::size_t rank = (ms.size() * 95 + 99) / 100;
    // For 20 values the rank is 1999 / 100 = 19, so index 18; for 10 values it is 10, which is the
    // maximum.
    s.p95 = ms[std::max<std::size_t>(rank, 1) - 1];
    s.max = ms.back();
    return s;
}

FrameMeter::FrameMeter(rt::Loop& loop, rt::Stage& stage, int screenWidth, int screenHeight, bool wholeFrames)
    : loop_(loop),
      stage_(stage),
      frame_(screenWidth, screenHeight),
      window_(std::size_t(screenWidth) * screenHeight),
      whole_(wholeFrames) {
    // The window sizes the raster cache to its screen; so does this stand-in for it.
    rt::fitRenderCacheToScreen(screenWidth, screenHeight);
    loop_.setRenderer([this] {
        if (drawing_) draw();
    });
}

FrameMeter::~FrameMeter() {
    // The renderer captures this, so the loop must not keep it once the meter is gone.
    loop_.setRenderer(nullptr);
}

void FrameMeter::draw() {
    std::vector<std::pair<rt::DisplayObject*, double>> turned;
    // Held angles are zeroed before the clock starts and restored after it is read, so this work
    // stays out of the drawing time, and the game's next tick finds its own angles.
    if (held_ != nullptr) {
        turnedUnder(const_cast<rt::DisplayObject&>(*held_), turned);
        for (auto& [o, r] : turned) o->setRotation(0);
    }
    const auto start = Clock::now();
    if (whole_) frame_.invalidate();
    const std::vector<rt::RedrawRect>& redrawn =
        frame_.compose(stage_, rt::stageToPixels(stage_, frame_.width(), frame_.height()));
    // As the window pushes the pixels, short of the screen itself.
    const unsigned char* pixels = frame_.pixels();
    // The stride counts bytes, while window_ is indexed by pixel with rows packed at the frame's
    // width, hence the two different offsets in the copy.
    const int stride = frame_.stride();
    for (const rt::RedrawRect& r : redrawn)
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(&window_[std::size_t(y) * frame_.width() + r.x],
                        pixels + std::size_t(y) * stride + r.x * 4, std::size_t(r.w) * 4);
    if (!redrawn.empty()) ++drawn_;
    if (trace_ != nullptr) lastRedrawn_ = redrawn;
    lastDrawMs_ = msSince(start);
    for (auto& [o, r] : turned) o->setRotation(r);
}

double FrameMeter::drawNow() {
    draw();
    return lastDrawMs_;
}

double FrameMeter::step() {
    // Without this reset, a step with drawing off would log the previous frame's drawing time
    // again.
    lastDrawMs_ = 0;
    const auto start = Clock::now();
    loop_.step();
    const double ms = msSince(start);
    if (trace_ != nullptr) {
        long area = 0;
        for (const rt::RedrawRect& r : lastRedrawn_) area += long(r.w) * r.h;
        std::fprintf(trace_, "%.3f %.3f %zu %ld", ms, lastDrawMs_, lastRedrawn_.size(), area);
        for (const rt::RedrawRect& r : lastRedrawn_) std::fprintf(trace_, " %d,%d,%dx%d", r.x, r.y, r.w, r.h);
        for (FrameLog* log : open_) std::fprintf(trace_, " |%s", log->name.c_str());
        std::fputc('\n', trace_);
        std::fflush(trace_);  // in step with anything else written to the same place
        // Keeps a later step that draws nothing from tracing these rectangles again.
        lastRedrawn_.clear();
    }
    // Logs may be nested: a frame inside an inner stretch also counts for the outer one.
    for (FrameLog* log : open_) {
        log->frameMs.push_back(ms);
        log->drawMs.push_back(lastDrawMs_);
    }
    return ms;
}

void FrameMeter::open(FrameLog& log) {
    // The log is held by address, so it must stay in place until closed; opening it twice still
    // records each frame once.
    if (std::find(open_.begin(), open_.end(), &log) == open_.end()) open_.push_back(&log);
}

void FrameMeter::close(FrameLog& log) {
    open_.erase(std::remove(open_.begin(), open_.end(), &log), open_.end());
}

bool FrameMeter::savePng(const std::string& path) const {
    return rt::writePng(frame_.image(), path);
}

}  // namespace road
