#include "rt/vector_graphic.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "mapped_surface.h"
#include "render_internal.h"
#include "rt/event.h"
#include "svg_header.h"
#include "vector_graphic_document.h"

namespace rt {

namespace {

// Scales are cached in buckets of 2^(1/8); powers of two fall exactly on a bucket.
constexpr int kBucketsPerOctave = 8;
// A scale this close above a bucket uses that bucket (drawn a hair larger) rather than the next.
constexpr double kBucketSlack = 0.05;
constexpr int kMaxRasterSide = 4096;
constexpr std::size_t kMaxRastersPerDocument = 6;
constexpr std::size_t kRecentScales = 8;
// Scales closer than this (a fraction of a pixel on a large graphic) count as the same.
constexpr int kExactKeysPerOctave = 2048;
// Larger documents keep a coarser coverage raster for picking.
constexpr double kMaxCoveragePixels = 1024.0 * 1024.0;
constexpr double kMaxSvgSide = 16384;
constexpr int kHitAlpha = 0x10;

std::vector<SvgDocument*>& liveDocuments() {
    // Never destroyed: documents held by other statics (a pack kept for the whole run) unregister
    // during exit, after ordinary statics of this file may already be gone.
    static auto* docs = new std::vector<SvgDocument*>;
    return *docs;
}
std::uint64_t& useClock() {
    static std::uint64_t clock = 0;
    return clock;
}
std::uint64_t& frameCounter() {
    static std::uint64_t frames = 0;
    return frames;
}
std::size_t& cacheBudget() {
    static std::size_t budget = std::size_t(256) << 20;
    return budget;
}

int bucketOf(double scale) {
    return int(std::ceil(std::log2(scale) * kBucketsPerOctave - kBucketSlack));
}
double scaleOfBucket(int key) {
    return std::exp2(double(key) / kBucketsPerOctave);
}
int exactKey(double scale) {
    return int(std::lround(std::log2(scale) * kExactKeysPerOctave));
}
// The largest bucket whose raster side stays within the limit.
int limitBucket(int key, double side) {
    while (key > -20 * kBucketsPerOctave && side * scaleOfBucket(key) > kMaxRasterSide) --key;
    return key;
}

std::string takeError(GError* error, const char* fallback) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : fallback;
    if (error != nullptr) g_error_free(error);
    return message;
}

}  // namespace

std::size_t SvgDocument::Raster::bytes() const {
    if (surface == nullptr) return 0;
    return std::size_t(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface);
}

RsvgHandle* SvgDocument::open(const std::string& source, double& width, double& height) {
    if (source.empty()) throw std::runtime_error("the SVG source is empty");
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(source.data()), source.size(), &error);
    if (handle == nullptr) throw std::runtime_error(takeError(error, "librsvg could not read it"));
    if (error != nullptr) g_error_free(error);
    rsvg_handle_set_dpi(handle, 96);

    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // Sized in percent: the viewBox gives the size.
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                             &viewBox);
        if (!hasViewBox) {
            g_object_unref(handle);
            throw std::runtime_error("the SVG has neither an absolute size nor a viewBox");
        }
        w = viewBox.width;
        h = viewBox.height;
    }
    if (!sizeIsUsable(w, h)) {
        g_object_unref(handle);
        throw std::runtime_error("the SVG's size " + std::to_string(w) + " x " + std::to_string(h) +
                                 " is not between 0 and " + std::to_string(int(kMaxSvgSide)));
    }
    width = w;
    height = h;
    return handle;
}

bool SvgDocument::sizeIsUsable(double width, double height) {
    return width > 0 && height > 0 && width <= kMaxSvgSide && height <= kMaxSvgSide;
}

SvgDocument::SvgDocument(const std::string& source) {
    handle_ = open(source, width_, height_);
    setUp();
}

SvgDocument::SvgDocument(std::string source, double width, double height, std::string label)
    : source_(std::move(source)), label_(std::move(label)), width_(width), height_(height) {
    setUp();
}

std::shared_ptr<SvgDocument> SvgDocument::deferred(std::string source, std::string label) {
    const auto size = readSvgHeader(source);
    if (!size || !sizeIsUsable(size->width, size->height)) return nullptr;
    return std::shared_ptr<SvgDocument>(
        new SvgDocument(std::move(source), size->width, size->height, std::move(label)));
}

void SvgDocument::setUp() {
    // The picking raster is drawn when a pick first reaches the document: a level's pack holds
    // far more graphics than its first scene shows or the child touches.
    coverageScale_ = std::min(1.0, std::sqrt(kMaxCoveragePixels / (width_ * height_)));
    coverageW_ = std::max(1, int(std::ceil(width_ * coverageScale_ - 1e-6)));
    coverageH_ = std::max(1, int(std::ceil(height_ * coverageScale_ - 1e-6)));
    liveDocuments().push_back(this);
}

bool SvgDocument::parse() const {
    if (handle_ != nullptr) return true;
    if (parseFailed_) return false;
    double w = 0, h = 0;
    try {
        handle_ = open(source_, w, h);
    } catch (const std::exception& e) {
        parseFailed_ = true;
        reportError("vector graphic", label_ + ": the SVG is broken: " + e.what() + "; it shows nothing");
    }
    // The root read alone and the parser agree on what the root can say; should they ever differ,
    // the graphic is drawn into the box it was given and the art is told to say its size plainly.
    if (handle_ != nullptr && (w != width_ || h != height_))
        reportError("vector graphic", label_ + ": the SVG's root says " + std::to_string(width_) + " x " +
                                          std::to_string(height_) + " but it is " + std::to_string(w) +
                                          " x " + std::to_string(h) +
                                          "; it is drawn at the size its root says");
    // The parsed document replaces its text; the size stays the one its root stated.
    std::string().swap(source_);
    return handle_ != nullptr;
}

SvgDocument::~SvgDocument() {
    dropRasters();
    std::erase(liveDocuments(), this);
    if (handle_ != nullptr) g_object_unref(handle_);
}

cairo_surface_t* SvgDocument::draw(double scaleX, double scaleY, std::string& error) const {
    if (!parse()) {
        error = "the SVG could not be read";
        return nullptr;
    }
    const int pw = std::max(1, int(std::ceil(width_ * scaleX - 1e-6)));
    const int ph = std::max(1, int(std::ceil(height_ * scaleY - 1e-6)));
    cairo_surface_t* surface = render_detail::createMappedSurface(pw, ph);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = std::string("no memory for a ") + std::to_string(pw) + " x " + std::to_string(ph) + " raster";
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scaleX, scaleY);
    RsvgRectangle viewport{0, 0, width_, height_};
    GError* rsvgError = nullptr;
    const bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &rsvgError);
    // librsvg can fail without saying so; the context's status tells.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (!drawn || status != CAIRO_STATUS_SUCCESS) {
        error = drawn ? std::string("drawing it failed: ") + cairo_status_to_string(status)
                      : "librsvg could not draw it: " + takeError(rsvgError, "unknown error");
        if (drawn && rsvgError != nullptr) g_error_free(rsvgError);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    if (rsvgError != nullptr) g_error_free(rsvgError);
    cairo_surface_flush(surface);
    return surface;
}

const SvgDocument::Raster* SvgDocument::rasterFor(double scaleX, double scaleY, bool* standIn,
                                                  bool* leftOut) {
    if (standIn != nullptr) *standIn = false;
    if (leftOut != nullptr) *leftOut = false;
    scaleX = std::abs(scaleX);
    scaleY = std::abs(scaleY);
    if (!(width_ * scaleX >= 0.25 && height_ * scaleY >= 0.25)) return nullptr;
    const std::uint64_t now = ++useClock();
    auto find = [&](bool exact, int kx, int ky) -> Raster* {
        for (auto& r : rasters_)
            if (r.exact == exact && r.keyX == kx && r.keyY == ky) return &r;
        return nullptr;
    };
    auto use = [&](Raster* r) -> const Raster* {
        r->lastUse = now;
        return r->surface != nullptr ? r : nullptr;
    };

    // A scale drawn before (in an earlier frame) is settled: it gets a raster of exactly that
    // scale, copied pixel for pixel. A scale that keeps changing (a tween) is served from
    // buckets instead, so it does not cost a new drawing every frame once the buckets exist.
    const int ex = exactKey(scaleX), ey = exactKey(scaleY);
    if (Raster* r = find(true, ex, ey)) return use(r);
    // An exact raster left out before stands for one in the cache: drawn now if it is to show.
    const auto unseen = std::find(leftOutExact_.begin(), leftOutExact_.end(), std::pair{ex, ey});
    if (unseen != leftOutExact_.end()) {
        if (leftOut != nullptr) {
            *leftOut = true;
            return nullptr;
        }
        leftOutExact_.erase(unseen);
        return makeRaster(true, ex, ey, scaleX, scaleY, now);
    }
    bool settled = rasters_.empty() && leftOutExact_.empty();
    bool seen = false;
    for (auto& h : recent_)
        if (h.keyX == ex && h.keyY == ey) {
            settled = settled || h.frame < frameCounter();
            h.frame = frameCounter();
            seen = true;
        }
    if (!seen) {
        if (recent_.size() >= kRecentScales) recent_.erase(recent_.begin());
        recent_.push_back({ex, ey, frameCounter()});
    }
    const bool exactFits = width_ * scaleX <= kMaxRasterSide && height_ * scaleY <= kMaxRasterSide;
    if (settled && exactFits) {
        if (leftOut == nullptr) return makeRaster(true, ex, ey, scaleX, scaleY, now);
        // As many as the cache would keep: the oldest would have gone first.
        if (leftOutExact_.size() >= kMaxRastersPerDocument) leftOutExact_.erase(leftOutExact_.begin());
        leftOutExact_.emplace_back(ex, ey);
        *leftOut = true;
        return nullptr;
    }
    if (standIn != nullptr) *standIn = exactFits;
    const int bx = limitBucket(bucketOf(scaleX), width_), by = limitBucket(bucketOf(scaleY), height_);
    if (Raster* r = find(false, bx, by)) return use(r);
    return makeRaster(false, bx, by, scaleOfBucket(bx), scaleOfBucket(by), now);
}

const SvgDocument::Raster* SvgDocument::makeRaster(bool exact, int keyX, int keyY, double scaleX,
                                                   double scaleY, std::uint64_t now) {
    if (rasters_.size() >= kMaxRastersPerDocument) {
        auto oldest =
            std::min_element(rasters_.begin(), rasters_.end(),
                             [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        cairo_surface_destroy(oldest->surface);
        rasters_.erase(oldest);
    }
    Raster r;
    r.exact = exact;
    r.keyX = keyX;
    r.keyY = keyY;
    r.scaleX = scaleX;
    r.scaleY = scaleY;
    r.lastUse = now;
    std::string problem;
    // A failed drawing is remembered (as no surface), so it is not retried every frame.
    r.surface = draw(r.scaleX, r.scaleY, problem);
    if (r.surface != nullptr) noteInk(r);
    rasters_.push_back(r);
    evictOverBudget();
    for (auto& kept : rasters_)
        if (kept.exact == exact && kept.keyX == keyX && kept.keyY == keyY)
            return kept.surface != nullptr ? &kept : nullptr;
    return nullptr;
}

void SvgDocument::noteInk(Raster& r) {
    const render_detail::PixelRect px = render_detail::inkOf(r.surface);
    // In document units, grown by `margin` raster pixels on every side.
    auto units = [&](double margin) {
        return Rect{(px.x - margin) / r.scaleX, (px.y - margin) / r.scaleY, (px.w + 2 * margin) / r.scaleX,
                    (px.h + 2 * margin) / r.scaleY};
    };
    if (!inkKnown_) {
        inkKnown_ = true;
        ink_ = px.empty() ? Rect{0, 0, 0, 0} : units(2);
    }
    if (px.empty()) return;
    const Rect reach = units(1);
    r.spills = reach.x < ink_.x || reach.y < ink_.y || reach.right() > ink_.right() ||
               reach.bottom() > ink_.bottom();
}

void SvgDocument::startFrame() {
    ++frameCounter();
}

void SvgDocument::drawCoverage() const {
    coverageDrawn_ = true;
    std::string problem;
    cairo_surface_t* surface = draw(coverageScale_, coverageScale_, problem);
    if (surface == nullptr) {
        // A document that could not be read has said so already.
        if (!parseFailed_)
            reportError("vector graphic", (label_.empty() ? "" : label_ + ": ") +
                                              "cannot draw an SVG to find what a press hits: " + problem);
        return;
    }
    const int cw = cairo_image_surface_get_width(surface), ch = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    coverage_.resize(std::size_t(cw) * ch);
    for (int y = 0; y < ch; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < cw; ++x) coverage_[std::size_t(y) * cw + x] = row[x] >> 24;
    }
    cairo_surface_destroy(surface);
}

int SvgDocument::coverageAt(Point p) const {
    if (!(p.x >= 0 && p.y >= 0)) return 0;
    const int cx = int(p.x * coverageScale_), cy = int(p.y * coverageScale_);
    if (cx >= coverageW_ || cy >= coverageH_) return 0;
    if (!coverageDrawn_) drawCoverage();
    if (coverage_.empty()) return 0;
    return coverage_[std::size_t(cy) * coverageW_ + cx];
}

std::size_t SvgDocument::cacheBytes() const {
    std::size_t total = 0;
    for (auto& r : rasters_) total += r.bytes();
    return total;
}

void SvgDocument::dropRasters() {
    for (auto& r : rasters_) cairo_surface_destroy(r.surface);
    rasters_.clear();
    leftOutExact_.clear();
}

std::size_t SvgDocument::totalCacheBytes() {
    std::size_t total = 0;
    for (auto* d : liveDocuments()) total += d->cacheBytes();
    return total;
}

void SvgDocument::dropAllRasters() {
    for (auto* d : liveDocuments()) d->dropRasters();
}

void SvgDocument::setCacheBudget(std::size_t bytes) {
    cacheBudget() = bytes;
    evictOverBudget();
}

std::size_t SvgDocument::cacheBudgetBytes() {
    return cacheBudget();
}

void SvgDocument::evictOverBudget() {
    std::size_t total = totalCacheBytes();
    while (total > cacheBudget()) {
        SvgDocument* owner = nullptr;
        std::size_t index = 0;
        std::uint64_t oldest = UINT64_MAX;
        for (auto* d : liveDocuments())
            for (std::size_t i = 0; i < d->rasters_.size(); ++i)
                if (d->rasters_[i].lastUse < oldest) {
                    oldest = d->rasters_[i].lastUse;
                    owner = d;
                    index = i;
                }
        // The raster just made is the newest; it stays even when it alone passes the budget.
        if (owner == nullptr || oldest == useClock()) return;
        total -= owner->rasters_[index].bytes();
        cairo_surface_destroy(owner->rasters_[index].surface);
        owner->rasters_.erase(owner->rasters_.begin() + std::ptrdiff_t(index));
    }
}

// ---------------------------------------------------------------------------------------------

VectorGraphic::VectorGraphic(const std::string& svgSource, Point origin)
    : doc_(parse(svgSource)), origin_(origin) {}

VectorGraphic::VectorGraphic(std::shared_ptr<SvgDocument> doc, Point origin)
    : doc_(std::move(doc)), origin_(origin) {
    if (!doc_) throw std::invalid_argument("VectorGraphic: no document given");
}

VectorGraphic::~VectorGraphic() = default;

std::shared_ptr<SvgDocument> VectorGraphic::parse(const std::string& svgSource) {
    return std::make_shared<SvgDocument>(svgSource);
}

Rect VectorGraphic::contentBounds() const {
    return {-origin_.x, -origin_.y, doc_->width(), doc_->height()};
}

bool VectorGraphic::hitsContent(Point local) const {
    return doc_->coverageAt({local.x + origin_.x, local.y + origin_.y}) > kHitAlpha;
}

}  // namespace rt
