/*
 * Tints a drawn frame wherever a press would pick an object, then outlines the marker boxes on
 * top. Each pixel is mapped back to stage units and put to the stage's own hit test, so the tint
 * follows what that test answers and not what is visible. The outlines go the other way, from an
 * object's own units through the stage to pixels. Both rely on `view` being the matrix the picture
 * was drawn with.
 */
#include "touch_overlay.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "rt/art_pack.h"
#include "rt/stage.h"

namespace artview {

namespace {

// Each pressable object gets its own tint, so neighbouring areas can be told apart.
std::uint32_t tintOf(const rt::DisplayObject* o) {
    static const std::uint32_t tints[] = {0xE0407A, 0x2F8FD8, 0x27A567, 0xD88A1C, 0x8A4FD0, 0x1CA6A6};
    // The low bits of aligned addresses are alike, so they are dropped before the remainder picks
    // a tint. An object keeps its tint while it lives, though it may get another in the next run.
    return tints[(std::hash<const void*>{}(o) >> 4) % (sizeof tints / sizeof tints[0])];
}

// Premultiplied pixel blended under a straight colour at `a` (0..1).
std::uint32_t blend(std::uint32_t pixel, std::uint32_t rgb, double a) {
    auto channel = [&](int shift) {
        const double under = double((pixel >> shift) & 0xFF);
        const double over = double((rgb >> shift) & 0xFF);
        // `over * a` premultiplies the tint, so the sum is premultiplied like the pixel. A tint
        // channel of 224 at 0.5 over an empty pixel gives 112, with alpha 128.
        return std::uint32_t(std::lround(over * a + under * (1 - a))) & 0xFF;
    };
    const double alpha = double(pixel >> 24) / 255.0;
    const std::uint32_t outA = std::uint32_t(std::lround(255.0 * (a + alpha * (1 - a))));
    return (outA << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void plot(rt::Image& image, rt::Point p, std::uint32_t rgb) {
    // A plain cast would turn -0.4 into 0 and draw it on the edge; floor gives -1, which the next
    // test drops.
    const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[std::size_t(y) * image.width + x] = 0xFF000000u | rgb;
}

void line(rt::Image& image, rt::Point a, rt::Point b, std::uint32_t rgb) {
    // Steps are at most a pixel long, so the line has no gaps: from (0,0) to (3,4) takes 5 steps
    // and 6 points. The minimum of 1 avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y))));
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        plot(image, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, rgb);
    }
}

// Outlines every marker box under `o` as it lies on the picture (turned with its parents).
void outlineMarkers(rt::Image& image, const rt::DisplayObject& o, const rt::Matrix& view) {
    if (auto* marker = o.as<rt::ArtMarker>(); marker != nullptr && marker->box().valid()) {
        const rt::Rect b = marker->box();
        // Applied right to left: the marker's own units to stage units, then to pixels. All four
        // corners are mapped because a turned box is no longer upright.
        const rt::Matrix m = view * o.concatenatedMatrix();
        const rt::Point corners[4] = {m.apply(rt::Point{b.x, b.y}), m.apply(rt::Point{b.right(), b.y}),
                                      m.apply(rt::Point{b.right(), b.bottom()}),
                                      m.apply(rt::Point{b.x, b.bottom()})};
        const std::uint32_t rgb = o.name() == "hit_mc" ? 0xD02020 : 0x202020;
        for (int i = 0; i < 4; ++i) line(image, corners[i], corners[(i + 1) % 4], rgb);
    }
    // Goes on below markers and unmarked objects alike, so nested boxes are found too.
    if (auto* c = o.as<rt::Container>())
        for (const auto& child : c->children()) outlineMarkers(image, *child, view);
}

}  // namespace

void markTouchAreas(rt::Image& picture, rt::Stage& stage, const rt::DisplayObject& root,
                    const rt::Matrix& view) {
    const rt::Matrix toStage = view.inverted();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The added 0.5 tests the middle of the pixel, not its corner.
            rt::DisplayObject* hit = stage.objectUnder(toStage.apply(rt::Point{x + 0.5, y + 0.5}));
            // The stage itself as the answer means no object was picked, so the pixel keeps its
            // colour.
            if (hit == &stage) continue;
            auto& pixel = picture.pixels[std::size_t(y) * picture.width + x];
            pixel = blend(pixel, tintOf(hit), 0.5);
        }
    // Comes after the tinting, which would otherwise blend over the lines.
    outlineMarkers(picture, root, view);
}

}  // namespace artview
