#pragma once
// The parsed SVG behind every VectorGraphic, and its raster cache. librsvg draws the SVG only
// into fresh surfaces of our own, with nothing but a scale on the context: rotated or mirrored
// drawing of some SVG features fails inside librsvg and then spoils the caller's context. The
// renderer rotates and mirrors the cached bitmaps instead.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rt/geometry.h"

typedef struct _RsvgHandle RsvgHandle;

namespace rt {

struct SvgDocument {
    // Parses the SVG; throws std::runtime_error with librsvg's reason when it cannot, or when
    // the SVG has no usable size.
    explicit SvgDocument(const std::string& source);
    // A document whose root states its size plainly: measured now from the root, parsed when
    // first drawn or picked. A parse that fails then is reported under label (which names the
    // pack and symbol) and the document shows nothing. nullptr when the root does not say its
    // size plainly: such SVG is parsed at once with the constructor above.
    static std::shared_ptr<SvgDocument> deferred(std::string source, std::string label);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The SVG's own size in its pixels; the document's space is 0..width × 0..height.
    double width() const { return width_; }
    double height() const { return height_; }
    bool parsed() const { return handle_ != nullptr; }

    // A cached drawing for this scale per document unit on each axis: of exactly that scale
    // once the scale has been drawn in an earlier frame, else of the bucket just above it (so a
    // draw shrinks it by at most about 9 %). nullptr when the scale is too small to show
    // anything or librsvg failed to draw. standIn, when given, tells whether the raster is a
    // bucket that an exact raster replaces once the scale has settled.
    struct Raster {
        bool exact = false;
        int keyX = 0, keyY = 0;  // scale keys: exact or bucket
        double scaleX = 1, scaleY = 1;
        cairo_surface_t* surface = nullptr;
        std::uint64_t lastUse = 0;
        // Its pixels (and the pixel a filter spreads them by) reach outside inkBounds(), so it
        // is painted clipped to them (see inkBounds).
        bool spills = false;
        std::size_t bytes() const;
    };
    //
    // leftOut, when given, says that the caller paints the raster unturned where the frame
    // shows none of it (art waiting off the screen): a raster of exactly the scale is then not
    // drawn (nor the SVG parsed for it), *leftOut is set and nullptr returned, and the document
    // goes on as if it had been drawn, so that what it draws once it shows is the same. A bucket
    // raster is returned as usual, to be painted as usual.
    const Raster* rasterFor(double scaleX, double scaleY, bool* standIn = nullptr, bool* leftOut = nullptr);
    // Exact rasters left out so far and not drawn since (for tests).
    std::size_t leftOutRasters() const { return leftOutExact_.size(); }
    // Rasters drawn by librsvg so far, buckets and exact ones (for tests).
    std::size_t rastersMade() const { return rastersMade_; }

    // The part of the document's space its drawing covers, with a margin: taken from the first
    // raster drawn (its pixels that hold anything, two of them around), the whole document until
    // then. It never changes afterwards, so that what changed on the screen can be told from it:
    // a later raster with pixels outside it is painted clipped to it. Empty for a document that
    // draws nothing.
    Rect inkBounds() const { return inkKnown_ ? ink_ : Rect{0, 0, width_, height_}; }

    // Alpha (0..255) of the document's own drawing at a point of its space; 0 outside. The
    // picking raster is drawn at the first call that lands inside.
    int coverageAt(Point p) const;
    // Memory the document keeps for picking once a pick has reached it.
    std::size_t coverageBytes() const { return std::size_t(coverageW_) * std::size_t(coverageH_); }
    bool coverageDrawn() const { return coverageDrawn_; }

    std::size_t cacheBytes() const;
    void dropRasters();

    // Dropped rasters and the least recently used ones go first when the caches of all
    // documents together pass their budget.
    static std::size_t totalCacheBytes();
    static void dropAllRasters();
    static void setCacheBudget(std::size_t bytes);
    static std::size_t cacheBudgetBytes();
    // Marks the start of a frame, which tells settled scales from changing ones.
    static void startFrame();

  private:
    SvgDocument(std::string source, double width, double height, std::string label);
    static RsvgHandle* open(const std::string& source, double& width, double& height);
    static bool sizeIsUsable(double width, double height);
    void setUp();
    bool parse() const;
    cairo_surface_t* draw(double scaleX, double scaleY, std::string& error) const;
    void noteInk(Raster& r);
    const Raster* makeRaster(bool exact, int keyX, int keyY, double scaleX, double scaleY, std::uint64_t now);
    static void evictOverBudget();
    void drawCoverage() const;
    struct RecentScale {
        int keyX, keyY;
        std::uint64_t frame;
        double scaleX, scaleY;  // as last asked for
    };
    std::vector<RecentScale> recent_;
    // Scale keys of exact rasters left out (see rasterFor): each counts as drawn until it is.
    std::vector<std::pair<int, int>> leftOutExact_;
    // The SVG text until it is parsed, then the parsed document (or a failure, reported once).
    mutable std::string source_;
    mutable RsvgHandle* handle_ = nullptr;
    mutable bool parseFailed_ = false;
    std::string label_;
    double width_ = 0, height_ = 0;
    Rect ink_;
    bool inkKnown_ = false;
    std::vector<Raster> rasters_;
    std::size_t rastersMade_ = 0;
    // The coverage raster: one alpha byte per pixel at coverageScale_ per unit (empty until a
    // pick first needs it, or when it could not be drawn).
    mutable std::vector<std::uint8_t> coverage_;
    mutable bool coverageDrawn_ = false;
    int coverageW_ = 0, coverageH_ = 0;
    double coverageScale_ = 1;
};

}  // namespace rt
