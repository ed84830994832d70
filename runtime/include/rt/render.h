#pragma once
// Drawing display trees with Cairo: into a context, into a bitmap, or as a screenshot of the
// stage. Vector graphics, downscaled bitmaps and text layouts are cached between frames.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rt/display.h"
#include "rt/stage.h"

typedef struct _cairo cairo_t;

namespace rt {

// Draws root and everything under it. root is drawn in its own space (its own position, scale,
// rotation, alpha and visibility are not applied, the way the stage is the space it shows);
// base maps that space to the context's device pixels. Every descendant is drawn with its
// matrix, alpha (multiplied down the tree) and visibility, masks applied.
void renderTree(cairo_t* cr, const DisplayObject& root, const Matrix& base);

// Draws a subtree in its own coordinates, mapped by m, into a fresh transparent w × h bitmap
// (still pictures of screens).
std::shared_ptr<Image> drawToImage(const DisplayObject& subtree, int w, int h, const Matrix& m = {});

// The stage's design area stretched to pixelWidth × pixelHeight, each axis on its own, over the
// stage colour.
inline constexpr std::uint32_t STAGE_COLOR = 0xFFFFFF;
Image screenshot(const Stage& stage, int pixelWidth, int pixelHeight);
// The stage's design area to a pixelWidth × pixelHeight screen.
Matrix stageToPixels(const Stage& stage, int pixelWidth, int pixelHeight);

bool writePng(const Image& image, const std::string& path);
// nullopt when the file is missing or not a PNG.
std::optional<Image> readPng(const std::string& path);

// Text is laid out with this family unless a field names another, and in this language, so
// that pictures do not change with whatever other fonts are installed.
inline constexpr const char* DEFAULT_FONT_FAMILY = "WenQuanYi Micro Hei";
inline constexpr const char* TEXT_LANGUAGE = "zh-cn";

// The first text layout loads the fonts (several milliseconds); back-ends call this at start.
void warmTextRendering();

// Whether the default family is installed and draws Chinese; problem says what is wrong.
struct FontCheck {
    bool ok = false;
    std::string problem;
};
FontCheck checkCjkFont();

// Cache control, for memory pressure and for measuring cold frames.
void clearRenderCaches();
// Gives back to the system the pages kept from freed rasters for the next ones, without touching
// the caches. For a change of screen: the pictures of the screens coming and going are then made
// without them on top.
void releaseFreedMemory();
std::size_t renderCacheBytes();
// Bytes of live pictures whose pixels sit in pages of their own, outside malloc's heap (what a
// heap count misses).
std::size_t mappedPictureBytes();
// Sizes the vector rasters' cache to the screen the game is drawn on: eight screens' worth of
// pixels, within 16 to 256 MiB (with only what changed drawn again, a frame touches few rasters). A level's
// art stays loaded while it plays, so without a bound tied to the screen the cache only grows through it.
void fitRenderCacheToScreen(int pixelWidth, int pixelHeight);
std::size_t renderCacheBudget();

}  // namespace rt
