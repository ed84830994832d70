// The renderer draws every kind of display object with its matrix, alpha, visibility and masks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "media_test_support.h"
#include "rt/render.h"
#include "rt/stage.h"
#include "rt/vector_graphic.h"

using namespace mediatest;
using rt::Image;
using rt::Matrix;
using rt::Point;

namespace {

// Colours are 24-bit 0xRRGGBB without an alpha byte, so expected alpha travels separately in
// PixelCase and pattern() adds its own. BLACK and WHITE have equal channels, which lets the bitmap
// tests read the lowest byte as the grey level.
constexpr std::uint32_t RED = 0xE04040, GREEN = 0x30A050, BLUE = 0x3050D0, BLACK = 0x000000, WHITE = 0xFFFFFF;

std::shared_ptr<rt::Sprite> root() {
    return rt::make<rt::Sprite>();
}

struct PixelCase {
    int x, y;
    std::uint32_t color;  // expected colour, ignored when alpha is 0
    int alpha;            // expected alpha (within 8)
};

// The colour is compared only where something should show. Faded pixels are still expected to have
// the full colour (RED at alpha 64, for instance), so rgbAt must yield colour that is not
// premultiplied by alpha. The margin of 8 absorbs rounding: half of 255 is 127.5, written as 128
// in the tables.
void expectPixels(const Image& image, const std::vector<PixelCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("pixel " + std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_NEAR(alphaAt(image, c.x, c.y), c.alpha, 8);
        if (c.alpha > 0) {
            EXPECT_TRUE(near(rgbAt(image, c.x, c.y), c.color, 6)) << hex(rgbAt(image, c.x, c.y));
        }
    }
}

// Counts pixels with alpha above 40, so faint antialiased fringes are not ink. The box is
// half-open and clipped to the image: rows 91 to 120 mean 91..119.
int inkBetween(const Image& image, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) ink += alphaAt(image, x, y) > 40;
    return ink;
}

// Builds an opaque image row by row. colorAt is a plain function pointer, so only lambdas without
// captures fit, and it must leave the top byte clear because alpha is ORed in there.
std::shared_ptr<Image> pattern(int w, int h, std::uint32_t (*colorAt)(int x, int y)) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->pixels[std::size_t(y) * w + x] = 0xFF000000u | colorAt(x, y);
    return image;
}

}  // namespace

TEST(Render, ShapesFillRectanglesRoundedRectanglesAndEllipses) {
    auto r = root();
    auto s = r->add(rt::make<rt::Shape>());
    s->fillRect({10, 10, 20, 20}, RED);
    s->fillRoundRect({40, 10, 40, 40}, 20, 20, GREEN);
    // The ellipse has its centre at 30,70 with radii 20 and 10. Pixel 11,61 has its centre at
    // 11.5,61.5, and 0.925² + 0.85² is about 1.58, above 1, so it stays empty.
    s->fillEllipse({10, 60, 40, 20}, BLUE);
    Image image = *rt::drawToImage(*r, 100, 100);
    expectPixels(image, {{11, 11, RED, 255},
                         {20, 20, RED, 255},
                         {5, 5, 0, 0},
                         {41, 11, 0, 0},  // cut away by the rounded corner
                         {60, 30, GREEN, 255},
                         {41, 30, GREEN, 255},
                         {30, 70, BLUE, 255},
                         {11, 61, 0, 0},  // outside the ellipse, inside its box
                         {90, 90, 0, 0}});
}

TEST(Render, BitmapsUseNearestWithoutSmoothingAndBilinearWithIt) {
    auto checker = pattern(2, 2, [](int x, int y) { return (x + y) % 2 ? WHITE : BLACK; });
    for (bool smoothing : {false, true}) {
        SCOPED_TRACE(smoothing ? "smoothing" : "no smoothing");
        auto r = root();
        auto b = r->add(rt::make<rt::Bitmap>(checker, smoothing));
        // Each source pixel becomes a 10 by 10 block. Output pixel 9 samples source x 0.95:
        // nearest takes the black pixel 0, while bilinear weights the white neighbour by 0.45,
        // giving about 116 once the row below is blended in. At 5,5 the same blend gives only
        // about 24, under the 0x20 limit.
        b->setScale(10);
        Image image = *rt::drawToImage(*r, 20, 20);
        // Amid the bitmap's pixels both filters give (about) the pixel itself.
        EXPECT_LT(rgbAt(image, 5, 5) & 0xFF, 0x20u);
        EXPECT_GT(rgbAt(image, 15, 5) & 0xFF, 0xE0u);
        // Next to the boundary, only the smoothed bitmap blends its two pixels.
        const std::uint32_t edge = rgbAt(image, 9, 5) & 0xFF;
        if (smoothing) {
            EXPECT_GT(edge, 40u);
            EXPECT_LT(edge, 215u);
        } else {
            // Exactly zero, since nearest sampling copies the black pixel and mixes in nothing.
            EXPECT_EQ(edge, 0u);
        }
    }
}

TEST(Render, StronglyShrunkBitmapsAverageTheirPixels) {
    // One-pixel stripes shrunk to a fifth: sampled directly, each output pixel would hit a single
    // stripe (black or white); averaged, every pixel is grey.
    auto stripes = pattern(80, 80, [](int x, int) { return x % 2 ? WHITE : BLACK; });
    auto r = root();
    auto b = r->add(rt::make<rt::Bitmap>(stripes, true));
    b->setScale(0.2);
    Image image = *rt::drawToImage(*r, 16, 16);
    // Each output pixel spans five stripes, two or three of them white, so a plain average is 102
    // or 153, both within 128 ± 40. The two end columns are left out, as a filter there can reach
    // past the bitmap's edge.
    for (int x = 1; x < 15; ++x) {
        SCOPED_TRACE("x " + std::to_string(x));
        EXPECT_NEAR(int(rgbAt(image, x, 8) & 0xFF), 128, 40);
    }
}

TEST(Render, TextIsDrawnInsideItsBoxWithTheChineseFont) {
    // Checked first so that an unusable font is reported with its own problem text, not just as
    // missing ink below.
    auto check = rt::checkCjkFont();
    EXPECT_TRUE(check.ok) << check.problem;

    auto r = root();
    auto t = r->add(rt::make<rt::TextField>());
    t->setText("你好");
    t->fontSize = 24;
    t->color = BLACK;
    t->box = {10, 10, 80, 30};
    auto longText = r->add(rt::make<rt::TextField>());
    longText->setText("很长很长很长很长很长很长很长很长");
    longText->fontSize = 20;
    longText->color = BLACK;
    longText->box = {10, 60, 60, 30};  // wraps onto lines that do not fit
    // A shape after the text must not pick up the text's path.
    auto after = r->add(rect({90, 0, 10, 10}, RED));
    (void)after;

    // The image is taller than the second box, which ends at y 90, so lines spilling out of it
    // would land on pixels the checks below can see.
    Image image = *rt::drawToImage(*r, 100, 120);
    EXPECT_GT(inkBetween(image, 10, 10, 90, 40), 60);
    EXPECT_EQ(inkBetween(image, 0, 40, 90, 60), 0);  // nothing spills below the first box
    EXPECT_GT(inkBetween(image, 10, 60, 70, 90), 60);
    // Starts at 91, not 90, so a fringe on the row touching the box's edge does not count as a
    // spill.
    EXPECT_EQ(inkBetween(image, 0, 91, 100, 120), 0);  // the wrapped lines are cut at the box
    EXPECT_EQ(inkBetween(image, 71, 60, 89, 120), 0);
    // An exact match is possible because the rectangle is opaque and lies on whole pixels.
    EXPECT_EQ(rgbAt(image, 95, 5), RED);
}

TEST(Render, RotatedAndMirroredGraphicsWithOpacityDrawAndLeaveTheContextWorking) {
    // Group opacity is what librsvg cannot draw rotated; the renderer rotates its bitmap instead.
    auto faded = rt::VectorGraphic::parse(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><g opacity='0.5'>"
        "<rect width='40' height='20' fill='#e04040'/></g></svg>");
    auto r = root();
    auto turned = r->add(rt::make<rt::VectorGraphic>(faded, Point{0, 0}));
    turned->setPosition(50, 10);
    // A quarter turn sends the graphic's point x,y to 50 - y, 10 + x. Unturned, it would cover y
    // 10..30 to the right of x 50 and leave the checked pixel 40,30 empty.
    turned->setRotation(90);  // covers x 30..50, y 10..50
    auto mirrored = r->add(rt::make<rt::VectorGraphic>(faded, Point{0, 0}));
    mirrored->setPosition(100, 60);
    mirrored->setScaleX(-1);  // covers x 60..100, y 60..80
    // Drawn last on purpose: a Cairo context in an error state ignores further drawing, and a
    // leftover matrix would move this rectangle, so either would show at 10,95.
    auto after = r->add(rect({0, 90, 20, 10}, BLUE));
    (void)after;

    Image image = *rt::drawToImage(*r, 110, 110);
    expectPixels(
        image, {{40, 30, RED, 128}, {25, 30, 0, 0}, {80, 70, RED, 128}, {50, 70, 0, 0}, {10, 95, BLUE, 255}});
}

TEST(Render, AlphaMultipliesDownTheTreeAndFadesOverlapsAsOne) {
    auto r = root();
    auto outer = r->add(rt::make<rt::Sprite>());
    outer->setAlpha(0.5);
    auto inner = outer->add(rect({0, 0, 10, 10}, RED));
    // The two alphas multiply: 0.5 × 0.5 × 255 is about 64.
    inner->setAlpha(0.5);

    auto group = r->add(rt::make<rt::Sprite>());
    // The children must be composed at full strength and then faded together. Fading each one
    // separately would let red through the blue and raise the overlap's alpha to 0.75 × 255, about
    // 191, instead of 128.
    group->setAlpha(0.5);
    group->add(rect({20, 0, 20, 10}, RED));
    group->add(rect({30, 0, 20, 10}, BLUE));  // overlaps the red one at x 30..40

    auto hidden = r->add(rect({0, 20, 10, 10}, RED));
    hidden->setVisible(false);
    auto clear = r->add(rect({20, 20, 10, 10}, RED));
    clear->setAlpha(0);

    Image image = *rt::drawToImage(*r, 60, 40);
    expectPixels(image, {{5, 5, RED, 64},
                         {25, 5, RED, 128},
                         {35, 5, BLUE, 128},  // only the top one shows through the overlap
                         {45, 5, BLUE, 128},
                         {5, 25, 0, 0},
                         {25, 25, 0, 0}});
}

TEST(Render, MasksShowOnlyWhatTheirDrawingCoversAndAreNotDrawnThemselves) {
    // Each case masks a green square of 100 by 100. The square mask is red, so finding GREEN under
    // it also proves that the mask itself was not painted.
    struct Case {
        const char* name;
        bool svgMask;     // a ring graphic instead of a square shape
        bool maskHidden;  // a hidden mask still masks
        double alpha;
        std::vector<PixelCase> pixels;
    };
    const std::vector<Case> cases = {
        {"shape", false, false, 1, {{30, 30, GREEN, 255}, {10, 10, 0, 0}, {60, 60, 0, 0}}},
        {"hidden shape", false, true, 1, {{30, 30, GREEN, 255}, {10, 10, 0, 0}}},
        {"faded shape", false, false, 0.5, {{30, 30, GREEN, 128}, {10, 10, 0, 0}}},
        {"ring graphic", true, false, 1, {{23, 40, GREEN, 255}, {40, 40, 0, 0}, {21, 21, 0, 0}}},
        {"faded ring", true, false, 0.5, {{23, 40, GREEN, 128}, {40, 40, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = root();
        auto masked = r->add(rt::make<rt::Sprite>());
        // The alpha sits on the masked sprite, not on the mask, so covered pixels drop to 128
        // while uncovered ones stay empty.
        masked->setAlpha(c.alpha);
        masked->add(rect({0, 0, 100, 100}, GREEN));
        // A plain pointer is enough here, because the mask is a child of masked and the tree under
        // r keeps it alive for the whole iteration.
        rt::DisplayObject* mask = nullptr;
        if (c.svgMask) {
            mask = masked->add(rt::make<rt::VectorGraphic>(kRingSvg, Point{0, 0}));
            // Placed here, the ring's band crosses 23,40, its hole contains 40,40 and its box
            // corner at 21,21 is bare, so masking has to follow the drawing and not its bounding
            // box.
            mask->setPosition(20, 20);
        } else {
            mask = masked->add(rect({20, 20, 30, 30}, RED));
        }
        mask->setVisible(!c.maskHidden);
        masked->setMask(mask);
        expectPixels(*rt::drawToImage(*r, 100, 100), c.pixels);
    }
}

TEST(Render, AClearedMaskIsDrawnAsAnOrdinaryChild) {
    auto r = root();
    auto masked = r->add(rt::make<rt::Sprite>());
    masked->add(rect({0, 0, 100, 100}, GREEN));
    auto* mask = masked->add(rect({20, 20, 30, 30}, RED));
    masked->setMask(mask);
    // Both effects of the mask must go: green returns at 10,10, outside the former mask, and the
    // red square is painted over the green because it was added later.
    masked->setMask(nullptr);
    expectPixels(*rt::drawToImage(*r, 100, 100), {{10, 10, GREEN, 255}, {30, 30, RED, 255}});
}

TEST(Render, DrawToImageDrawsASubtreeInItsOwnCoordinates) {
    auto parent = root();
    parent->setPosition(500, 500);
    auto subtree = parent->add(rt::make<rt::Sprite>());
    subtree->setPosition(100, 100);  // its own placement is not part of its picture
    // If this scale counted, the child would start at 15 and pixel 6,6 would be empty. Ignoring it
    // leaves the child at 5..15.
    subtree->setScale(3);
    auto child = subtree->add(rect({0, 0, 10, 10}, RED));
    child->setPosition(5, 5);

    expectPixels(*rt::drawToImage(*subtree, 30, 30), {{6, 6, RED, 255}, {14, 14, RED, 255}, {16, 16, 0, 0}});
    // The matrix passed in does apply, doubling the child's 5..15 to 10..30.
    expectPixels(*rt::drawToImage(*subtree, 40, 40, Matrix::scaling(2, 2)),
                 {{11, 11, RED, 255}, {29, 29, RED, 255}, {31, 31, 0, 0}, {9, 9, 0, 0}});
}

TEST(Render, ScreenshotsStretchTheDesignAreaOnEachAxis) {
    auto stage = rt::make<rt::Stage>(100, 100);
    stage->add(rect({25, 25, 50, 50}, RED));
    // The width doubles and the height stays, so the square covers x 50..150 and y 25..75. A
    // uniform, centred fit would put it at x 75..125 and miss pixel 60,30. Bare areas are opaque
    // STAGE_COLOR here, where drawToImage leaves them transparent.
    Image shot = rt::screenshot(*stage, 200, 100);
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 100);
    expectPixels(shot, {{60, 30, RED, 255},
                        {145, 70, RED, 255},
                        {45, 30, rt::STAGE_COLOR, 255},
                        {60, 20, rt::STAGE_COLOR, 255},
                        {155, 70, rt::STAGE_COLOR, 255}});
}

// A picture of no size, or wider or taller than Cairo draws, is empty.
TEST(Render, DrawingToAnImageOfNoOrTooGreatASizeGivesAnEmptyImage) {
    auto r = root();
    r->add(rect({0, 0, 4, 3}, BLUE));
    // One bad axis is enough: zero, negative, or above 32767. 32768 is the first width refused,
    // and the last check of the test draws at 32767 to pin the limit from the other side.
    const std::pair<int, int> sizes[] = {{0, 10}, {10, -1}, {32768, 2}, {2, 60000}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const auto image = rt::drawToImage(*r, w, h);
        EXPECT_EQ(image->width, 0);
        EXPECT_TRUE(image->pixels.empty());
    }
    expectPixels(*rt::drawToImage(*r, 32767, 1), {{0, 0, BLUE, 255}, {32766, 0, 0, 0}});
}

TEST(Render, PngFilesRoundTripAndOtherFilesAreRefused) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("render_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto r = root();
    // Half alpha makes the round trip cover translucent pixels, whose colour and alpha must both
    // survive.
    r->add(rect({0, 0, 4, 3}, BLUE))->setAlpha(0.5);
    Image image = *rt::drawToImage(*r, 6, 5);
    ASSERT_TRUE(rt::writePng(image, (dir / "a.png").string()));
    auto back = rt::readPng((dir / "a.png").string());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 6);
    EXPECT_EQ(back->height, 5);
    expectPixels(*back, {{1, 1, BLUE, 128}, {5, 4, 0, 0}});

    // The temporary stream closes at the end of this statement, so the text is on disk before
    // readPng opens the file.
    std::ofstream((dir / "b.png").string()) << "not a picture";
    EXPECT_FALSE(rt::readPng((dir / "b.png").string()).has_value());
    EXPECT_FALSE(rt::readPng((dir / "missing.png").string()).has_value());
    EXPECT_FALSE(rt::writePng(image, (dir / "no_such_dir" / "c.png").string()));
    std::filesystem::remove_all(dir);
}

TEST(Render, AnObjectWithAnUnusableTransformIsSkippedAndNamedOnceWhileItsSiblingsAreDrawn) {
    struct Case {
        const char* what;
        void (*place)(rt::DisplayObject&);
        bool named;  // a transform Cairo cannot take is told; one scaled to nothing is not
    };
    // The scales separate checks that look alike: 1e200 squared overflows to infinity, 1e150
    // squared is a finite 1e300, and 1e200 by 1e-200 has a determinant of about 1. Testing the
    // determinant alone would therefore pass the last two. An x of 1e12 is finite but far beyond
    // Cairo's fixed-point coordinates.
    const Case cases[] = {
        {"scale 1e200", [](rt::DisplayObject& o) { o.setScale(1e200); }, true},
        {"scale 1e150 (finite determinant)", [](rt::DisplayObject& o) { o.setScale(1e150); }, true},
        {"scale 1e200 by 1e-200", [](rt::DisplayObject& o) { o.setScaleX(1e200), o.setScaleY(1e-200); },
         true},
        {"x 1e12", [](rt::DisplayObject& o) { o.setX(1e12); }, true},
        {"infinite x", [](rt::DisplayObject& o) { o.setX(std::numeric_limits<double>::infinity()); }, true},
        {"NaN scale", [](rt::DisplayObject& o) { o.setScaleY(std::nan("")); }, true},
        {"NaN rotation", [](rt::DisplayObject& o) { o.setRotation(std::nan("")); }, true},
        {"scale 0", [](rt::DisplayObject& o) { o.setScale(0); }, false},
    };
    // Every kind is tried with every transform, as each has drawing code of its own. The lambdas
    // spell out their return type so that all of them convert to the same function pointer type.
    const auto makers = std::vector<std::pair<const char*, std::shared_ptr<rt::DisplayObject> (*)()>>{
        {"shape",
         []() -> std::shared_ptr<rt::DisplayObject> {
             return rect({0, 0, 10, 10}, GREEN);
         }},
        {"graphic",
         []() -> std::shared_ptr<rt::DisplayObject> {
             return rt::make<rt::VectorGraphic>(rt::VectorGraphic::parse(boxSvg(10, 10, "#30a050")), Point{});
         }},
        {"bitmap",
         []() -> std::shared_ptr<rt::DisplayObject> {
             return rt::make<rt::Bitmap>(std::make_shared<Image>(4, 4, 0xFF30A050u));
         }},
        {"text",
         []() -> std::shared_ptr<rt::DisplayObject> {
             auto t = rt::make<rt::TextField>();
             t->setText("好");
             return t;
         }},
        {"sprite holding a shape",
         []() -> std::shared_ptr<rt::DisplayObject> {
             // The single expected error must name the sprite, so the shape inside it may not be
             // reported as well.
             auto s = rt::make<rt::Sprite>();
             s->add(rect({0, 0, 10, 10}, GREEN));
             return s;
         }},
    };
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string&, const std::string& m) { errors.push_back(m); });
    for (const auto& c : cases) {
        for (const auto& [kind, makeObject] : makers) {
            SCOPED_TRACE(std::string(c.what) + ", " + kind);
            // Cleared for each combination, so the count below belongs to this one object, which
            // is also newly made and has not been reported before.
            errors.clear();
            auto r = root();
            r->add(rect({0, 0, 20, 20}, RED));
            auto odd = r->add(makeObject());
            odd->setName("odd");
            odd->setPosition(30, 30);
            // Runs after setPosition, so a case that sets x replaces the ordinary placement.
            c.place(*odd);
            // Comes after the odd object in drawing order, so it appears only if skipping that
            // object left the context usable.
            r->add(rect({80, 80, 20, 20}, BLUE));
            // The second frame proves the report is not repeated: two draws must still leave one
            // error.
            for (int frame = 0; frame < 2; ++frame) {
                Image image = *rt::drawToImage(*r, 100, 100);
                expectPixels(image, {{10, 10, RED, 255}, {90, 90, BLUE, 255}});
            }
            // Fatal on a mismatch, because errors[0] is read next and needs an entry.
            ASSERT_EQ(errors.size(), c.named ? 1u : 0u);
            if (c.named) {
                EXPECT_NE(errors[0].find("\"odd\""), std::string::npos) << errors[0];
            }
        }
    }
    // The sink refers to the local errors vector, so it is removed before that vector goes out of
    // scope.
    rt::setErrorSink(nullptr);
}
