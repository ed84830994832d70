// Cached turned copies of source surfaces. Bilinear sampling under a rotation takes pixman's
// general path, several times slower than a straight copy; most turned art stands still, so
// its resampled copy is kept with the source surface (as Cairo user data, so that it goes when
// the source goes) and copied from then on. Art that spins (a new turn on each of two ticks in
// a row) is sampled nearest while it spins, three times faster and not to be told apart in
// motion; the tick after it stops, its settled copy is drawn over it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "render_internal.h"
#include "rt/loop.h"

namespace rt::render_detail {

namespace {

constexpr std::size_t kTurnsPerSource = 8;
constexpr double kSameTurn = 1e-9;
constexpr double kTiny = 1e-6;

std::uint64_t& frames() {
    static std::uint64_t n = 0;
    return n;
}
std::size_t& turnedBytes() {
    static std::size_t bytes = 0;
    return bytes;
}

std::size_t bytesOf(cairo_surface_t* s) {
    return std::size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
}

struct Turn {
    double a, b, c, d;
    int offsetX = 0, offsetY = 0;  // the copy's top-left corner relative to the source origin
    cairo_surface_t* surface = nullptr;
    std::uint64_t seen = 0;
};

struct Turns {
    std::vector<Turn> list;
    std::int64_t newTurnTick = -2;  // the last tick that brought a new turn
    std::int64_t decidedTick = -2;  // the tick whose spinning was last decided
    bool spinning = false;
    ~Turns() {
        for (auto& t : list) drop(t);
    }
    static void drop(Turn& t) {
        if (t.surface == nullptr) return;
        turnedBytes() -= bytesOf(t.surface);
        cairo_surface_destroy(t.surface);
        t.surface = nullptr;
    }
};

const cairo_user_data_key_t kTurnsKey{};

Turns& turnsOf(cairo_surface_t* source) {
    auto* turns = static_cast<Turns*>(cairo_surface_get_user_data(source, &kTurnsKey));
    if (turns == nullptr) {
        turns = new Turns;
        cairo_surface_set_user_data(source, &kTurnsKey, turns,
                                    [](void* p) { delete static_cast<Turns*>(p); });
    }
    return *turns;
}

// The source pixels that can reach the screen: its ink and the pixel that filtering spreads it
// by (with one to spare); none when it has no ink.
Rect reachOf(cairo_surface_t* source) {
    const PixelRect ink = inkOf(source);
    if (ink.empty()) return Rect::none();
    return {ink.x - 2.0, ink.y - 2.0, ink.w + 4.0, ink.h + 4.0};
}

bool makeTurned(cairo_surface_t* source, Turn& t) {
    const Matrix m{t.a, t.b, t.c, t.d, 0, 0};
    // Only what has ink: a small turned picture on a large canvas keeps a small copy.
    const Rect reach = reachOf(source);
    const Rect box = m.apply(reach.valid() ? reach : Rect{0, 0, 1, 1});
    t.offsetX = int(std::floor(box.x));
    t.offsetY = int(std::floor(box.y));
    const int tw = int(std::ceil(box.right())) - t.offsetX, th = int(std::ceil(box.bottom())) - t.offsetY;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, tw), std::max(1, th));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_t* cr = cairo_create(s);
    setMatrix(cr, Matrix::translation(-t.offsetX, -t.offsetY) * m);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    t.surface = s;
    turnedBytes() += bytesOf(s);
    return true;
}

std::int64_t currentTick() {
    const Loop* loop = Loop::currentOrNull();
    return loop != nullptr ? loop->frameCount() : -10;
}

// The settled copy for this turn, or nullptr while the turn is new (or changing every frame);
// spinning tells whether the source has been spinning up to this tick. Decided once a tick, so
// every drawing of one tick agrees.
const Turn* settledTurn(cairo_surface_t* source, const Matrix& pm, bool& spinning) {
    Turns& turns = turnsOf(source);
    const std::int64_t tick = currentTick();
    if (turns.decidedTick != tick) {
        turns.decidedTick = tick;
        turns.spinning = tick >= 0 && turns.newTurnTick == tick - 1;
    }
    spinning = turns.spinning;
    for (auto& t : turns.list) {
        if (std::abs(t.a - pm.a) > kSameTurn || std::abs(t.b - pm.b) > kSameTurn ||
            std::abs(t.c - pm.c) > kSameTurn || std::abs(t.d - pm.d) > kSameTurn)
            continue;
        const bool settled = t.seen < frames();
        t.seen = frames();
        if (t.surface == nullptr && !settled) noteProvisional();  // the copy comes next frame
        if (t.surface == nullptr && settled && !makeTurned(source, t)) return nullptr;
        return t.surface != nullptr ? &t : nullptr;
    }
    if (turns.list.size() >= kTurnsPerSource) {
        auto oldest = std::min_element(turns.list.begin(), turns.list.end(),
                                       [](const Turn& x, const Turn& y) { return x.seen < y.seen; });
        Turns::drop(*oldest);
        turns.list.erase(oldest);
    }
    turns.list.push_back({pm.a, pm.b, pm.c, pm.d, 0, 0, nullptr, frames()});
    if (turns.newTurnTick != tick && tick >= 0) turns.newTurnTick = tick;
    noteProvisional();
    return nullptr;
}

void paint(cairo_t* cr, cairo_surface_t* s, const Matrix& m, cairo_filter_t filter, double alpha) {
    setMatrix(cr, m);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

bool isPixelAligned(const Matrix& m) {
    return std::abs(std::abs(m.a) - 1) < kTiny && std::abs(std::abs(m.d) - 1) < kTiny &&
           std::abs(m.b) < kTiny && std::abs(m.c) < kTiny && std::abs(m.tx - std::round(m.tx)) < kTiny &&
           std::abs(m.ty - std::round(m.ty)) < kTiny;
}

Matrix snapToPixels(const Matrix& m) {
    Matrix s = m;
    if (std::abs(std::abs(m.a) - 1) < 1e-3 && std::abs(std::abs(m.d) - 1) < 1e-3 && std::abs(m.b) < 1e-3 &&
        std::abs(m.c) < 1e-3) {
        s.a = m.a < 0 ? -1 : 1;
        s.d = m.d < 0 ? -1 : 1;
        s.b = s.c = 0;
        s.tx = std::round(m.tx);
        s.ty = std::round(m.ty);
    }
    return s;
}

std::uint64_t currentFrame() {
    return frames();
}

void startFrame() {
    ++frames();
}

void paintSurface(cairo_t* cr, cairo_surface_t* source, const Matrix& matrix, bool smooth, double alpha) {
    // Unturned, unscaled drawings land on whole pixels: exact, and the fastest copy there is.
    const Matrix pm = smooth ? snapToPixels(matrix) : matrix;
    if (isPixelAligned(pm) || !smooth) {
        paint(cr, source, pm, CAIRO_FILTER_NEAREST, alpha);
        return;
    }
    bool spinning = false;
    if (const Turn* t = settledTurn(source, pm, spinning)) {
        paint(cr, t->surface,
              Matrix::translation(std::round(pm.tx) + t->offsetX, std::round(pm.ty) + t->offsetY),
              CAIRO_FILTER_NEAREST, alpha);
        return;
    }
    // Turned sampling costs as much for a transparent pixel as for any other: only the source's
    // ink is composited.
    const Rect reach = reachOf(source);
    if (!reach.valid()) return;
    const Rect box = pm.apply(reach);
    const double l = std::floor(box.x) - 1, t = std::floor(box.y) - 1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, l, t, std::ceil(box.right()) + 1 - l, std::ceil(box.bottom()) + 1 - t);
    cairo_clip(cr);
    paint(cr, source, pm, spinning ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR, alpha);
    cairo_restore(cr);
}

std::size_t turnedCacheBytes() {
    return turnedBytes();
}

}  // namespace rt::render_detail
