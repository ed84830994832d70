#include "FrameMeter.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>

#include "rt/render.h"

namespace road {

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
}  // namespace

FrameStats FrameStats::of(std::vector<double> ms) {
    FrameStats s;
    s.frames = ms.size();
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    // The nearest-rank 95th percentile.
    const std::size_t rank = (ms.size() * 95 + 99) / 100;
    s.p95 = ms[std::max<std::size_t>(rank, 1) - 1];
    s.max = ms.back();
    return s;
}

FrameMeter::FrameMeter(rt::Loop& loop, rt::Stage& stage)
    : loop_(loop),
      stage_(stage),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SCREEN_WIDTH, SCREEN_HEIGHT)) {
    // The window sizes the raster cache to its screen; so does this stand-in for it.
    rt::fitRenderCacheToScreen(SCREEN_WIDTH, SCREEN_HEIGHT);
    loop_.setRenderer([this] {
        if (drawing_) draw();
    });
}

FrameMeter::~FrameMeter() {
    loop_.setRenderer(nullptr);
    cairo_surface_destroy(surface_);
}

void FrameMeter::draw() {
    const auto start = Clock::now();
    // As the window presents a frame, short of handing the pixels to the screen.
    cairo_t* cr = cairo_create(surface_);
    const std::uint32_t c = rt::STAGE_COLOR;
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_paint(cr);
    rt::renderTree(
        cr, stage_,
        rt::Matrix::scaling(SCREEN_WIDTH / stage_.designWidth(), SCREEN_HEIGHT / stage_.designHeight()));
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    lastDrawMs_ = msSince(start);
}

double FrameMeter::drawNow() {
    draw();
    return lastDrawMs_;
}

double FrameMeter::step() {
    lastDrawMs_ = 0;
    const auto start = Clock::now();
    loop_.step();
    const double ms = msSince(start);
    for (FrameLog* log : open_) {
        log->frameMs.push_back(ms);
        log->drawMs.push_back(lastDrawMs_);
    }
    return ms;
}

void FrameMeter::open(FrameLog& log) {
    if (std::find(open_.begin(), open_.end(), &log) == open_.end()) open_.push_back(&log);
}

void FrameMeter::close(FrameLog& log) {
    open_.erase(std::remove(open_.begin(), open_.end(), &log), open_.end());
}

bool FrameMeter::savePng(const std::string& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace road
