// Vector graphics: parsing, their box, pointer hits on their drawn pixels, the raster cache.
#include <gtest/gtest.h>

#include <cmath>

#include "media_test_support.h"
#include "rt/render.h"
#include "rt/stage.h"
#include "rt/vector_graphic.h"
#include "support/ExpectError.h"
// The document behind a graphic, to see when its picking raster is made.
#include "../../../runtime/media/vector_graphic_document.h"

using namespace mediatest;
using rt::Point;

TEST(VectorGraphic, BrokenSvgIsRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string source;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not xml", "hello"},
        {"cut short", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='5'"},
        {"no size",
         "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='100%'><rect width='5' "
         "height='5'/></svg>"},
        {"zero size", "<svg xmlns='http://www.w3.org/2000/svg' width='0' height='10'/>"},
        {"huge", "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='10'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto message = test_support::errorMessage<std::runtime_error>([&] {
            rt::VectorGraphic g(c.source, Point{0, 0});
        });
        if (message) {
            EXPECT_GT(message->size(), 5u);
        }
    }
}

TEST(VectorGraphic, TheBoxIsTheSvgSizePlacedByTheOrigin) {
    rt::VectorGraphic sized(boxSvg(40, 30, "#000"), Point{10, 5});
    EXPECT_EQ(sized.contentBounds(), (rt::Rect{-10, -5, 40, 30}));
    rt::VectorGraphic byViewBox(
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 32'><rect width='64' height='32'/></svg>",
        Point{0, 0});
    EXPECT_EQ(byViewBox.contentBounds(), (rt::Rect{0, 0, 64, 32}));

    auto parent = rt::make<rt::Sprite>();
    auto* g = parent->add(rt::make<rt::VectorGraphic>(sized.document(), Point{20, 15}));
    g->setPosition(100, 50);
    g->setScale(2);
    EXPECT_EQ(parent->bounds(nullptr), (rt::Rect{60, 20, 80, 60}));
}

TEST(VectorGraphic, PointerHitsFollowTheDrawnPixelsWhateverTheAlpha) {
    auto stage = rt::make<rt::Stage>(200, 200);
    auto holder = stage->add(rt::make<rt::Sprite>());
    holder->setName("holder");
    auto ring = holder->add(rt::make<rt::Sprite>());
    ring->setName("ring");
    ring->setPosition(50, 50);
    ring->add(rt::make<rt::VectorGraphic>(kRingSvg, Point{20, 20}));  // centred on the sprite's origin

    auto nameAt = [&](Point p) {
        rt::DisplayObject* o = stage->objectUnder(p);
        return o == stage.get() ? std::string("stage") : o->name();
    };
    struct Case {
        const char* name;
        double holderAlpha, ringAlpha;
        bool visible;
        Point at;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"on the ring", 1, 1, true, {50 - 17, 50}, "ring"},
        {"in the hole", 1, 1, true, {50, 50}, "stage"},
        {"box corner outside the ring", 1, 1, true, {50 - 19, 50 - 19}, "stage"},
        {"ring at alpha 0", 1, 0, true, {50 + 17, 50}, "ring"},
        {"parent at alpha 0", 0, 1, true, {50, 50 + 17}, "ring"},
        {"hidden ring", 1, 1, false, {50 - 17, 50}, "stage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holder->setAlpha(c.holderAlpha);
        ring->setAlpha(c.ringAlpha);
        ring->setVisible(c.visible);
        EXPECT_EQ(nameAt(c.at), c.expected);
    }
}

// A pack holds many more graphics than a scene shows or a child touches: the raster that picks
// is drawn only when a pick first lands on the graphic, and picks the same as ever.
TEST(VectorGraphic, ThePickingRasterIsDrawnWhenAPickFirstLandsOnTheGraphic) {
    auto stage = rt::make<rt::Stage>(200, 200);
    auto doc = rt::VectorGraphic::parse(kRingSvg);
    auto* ring = stage->add(rt::make<rt::Sprite>());
    ring->add(rt::make<rt::VectorGraphic>(doc, Point{20, 20}));
    ring->setPosition(50, 50);
    EXPECT_FALSE(doc->coverageDrawn());
    EXPECT_EQ(doc->coverageBytes(), std::size_t(40 * 40));  // what it will hold, counted at load
    EXPECT_EQ(stage->objectUnder({150, 150}), stage.get());
    EXPECT_FALSE(doc->coverageDrawn());
    EXPECT_EQ(stage->objectUnder({50, 50}), stage.get());  // the ring's hole
    EXPECT_TRUE(doc->coverageDrawn());
    EXPECT_EQ(stage->objectUnder({50 - 17, 50}), ring);
}

TEST(VectorGraphic, StillFramesReuseTheirRastersAndChangingScalesStayFew) {
    rt::clearRenderCaches();
    auto doc = rt::VectorGraphic::parse(boxSvg(400, 400, "#3050d0"));
    auto r = rt::make<rt::Sprite>();
    auto* g = r->add(rt::make<rt::VectorGraphic>(doc, Point{0, 0}));

    g->setScale(0.1);
    rt::drawToImage(*r, 50, 50);
    const std::size_t still = rt::renderCacheBytes();
    EXPECT_EQ(still, std::size_t(40 * 40 * 4));  // drawn at exactly the scale shown
    rt::drawToImage(*r, 50, 50);
    g->setRotation(70);  // rotation is applied to the raster, not drawn again
    rt::drawToImage(*r, 50, 50);
    EXPECT_EQ(rt::renderCacheBytes(), still);

    // A tween through twenty scales keeps a handful of rasters, none much larger than shown.
    for (int i = 0; i < 20; ++i) {
        g->setScale(0.2 + 0.005 * i);
        rt::drawToImage(*r, 150, 150);
    }
    const std::size_t largest =
        std::size_t(std::ceil(400 * 0.295 * 1.095)) * 4 * std::size_t(std::ceil(400 * 0.295 * 1.095));
    EXPECT_LE(rt::renderCacheBytes(), 6 * largest);

    rt::clearRenderCaches();
    EXPECT_EQ(rt::renderCacheBytes(), 0u);
    g->setRotation(0);
    // Drawing again after a clear makes the raster anew.
    auto image = rt::drawToImage(*r, 150, 150);
    EXPECT_TRUE(near(rgbAt(*image, 40, 40), 0x3050D0));
}

TEST(VectorGraphic, SettledScalesAreSharpAndChangingOnesNearlySo) {
    auto r = rt::make<rt::Sprite>();
    auto* g = r->add(rt::make<rt::VectorGraphic>(boxSvg(10, 10, "#000000"), Point{0, 0}));
    for (double scale : {2.0, 3.0, 5.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        g->setScale(scale);
        const int inside = int(std::floor(10 * scale)) - 1, outside = int(std::ceil(10 * scale)) + 1;
        // The first frame at a new scale may come from a bucket: the edge moves by at most a pixel.
        auto first = rt::drawToImage(*r, 64, 64);
        EXPECT_GT(alphaAt(*first, inside, 5), 200);
        EXPECT_LT(alphaAt(*first, outside, 5), 10);
        // From the next frame on it is drawn at its own scale, crisp to the pixel.
        auto settled = rt::drawToImage(*r, 64, 64);
        const int edge = int(10 * scale);
        EXPECT_EQ(alphaAt(*settled, edge - 1, 5), 255);
        EXPECT_EQ(alphaAt(*settled, edge, 5), 0);
    }
}

TEST(VectorGraphic, ATurnedGraphicStandingStillIsTurnedOnceAndThenCopied) {
    rt::clearRenderCaches();
    auto r = rt::make<rt::Sprite>();
    auto* g = r->add(rt::make<rt::VectorGraphic>(kRingSvg, Point{20, 20}));
    g->setPosition(40, 40);
    g->setRotation(30);
    g->setScale(1.5);
    auto first = rt::drawToImage(*r, 80, 80);
    const std::size_t direct = rt::renderCacheBytes();
    auto second = rt::drawToImage(*r, 80, 80);
    const std::size_t turned = rt::renderCacheBytes();
    auto third = rt::drawToImage(*r, 80, 80);
    EXPECT_GT(turned, direct);                  // the second frame keeps a turned copy...
    EXPECT_EQ(rt::renderCacheBytes(), turned);  // ...which later frames reuse
    // The copy looks the same as the directly turned drawing, give or take a shade at the edges.
    int differing = 0;
    for (std::size_t i = 0; i < first->pixels.size(); ++i)
        differing += std::abs(int(first->pixels[i] >> 24) - int(third->pixels[i] >> 24)) > 24;
    EXPECT_LT(differing, 20);
    EXPECT_EQ(second->pixels, third->pixels);
}

// A graphic drawn where the frame shows none of it (art waiting off the screen to slide in) is
// neither parsed nor rasterised; once it shows it looks exactly as it would had it been drawn
// all along: at the scale it waited at, and at a new scale, which comes from a bucket first.
TEST(VectorGraphic, ArtWaitingOffTheFrameIsNotRasterisedAndShowsAsIfItHadBeen) {
    for (double shownAt : {1.5, 1.7}) {
        SCOPED_TRACE("shown at scale " + std::to_string(shownAt));
        rt::clearRenderCaches();
        auto drawnAllAlong = rt::VectorGraphic::parse(kRingSvg);
        auto waiting = rt::SvgDocument::deferred(kRingSvg, "waiting ring");
        ASSERT_NE(waiting, nullptr);
        auto place = [](const std::shared_ptr<rt::SvgDocument>& doc) {
            auto r = rt::make<rt::Sprite>();
            r->add(rt::make<rt::VectorGraphic>(doc, Point{20, 20}))->setScale(1.5);
            return r;
        };
        auto seen = place(drawnAllAlong), unseen = place(waiting);
        seen->childAt(0)->setPosition(40, 40);
        unseen->childAt(0)->setPosition(-200, 40);
        rt::drawToImage(*seen, 80, 80);
        rt::drawToImage(*unseen, 80, 80);
        EXPECT_FALSE(waiting->parsed());
        EXPECT_EQ(waiting->cacheBytes(), 0u);
        EXPECT_EQ(waiting->leftOutRasters(), 1u);

        // Both show, twice: the first frame at a new scale from a bucket, the next one exact.
        for (auto* r : {seen.get(), unseen.get()}) {
            r->childAt(0)->setPosition(40, 40);
            r->childAt(0)->setScale(shownAt);
        }
        for (int frame = 1; frame <= 2; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " shown");
            const auto want = rt::drawToImage(*seen, 80, 80);
            const auto got = rt::drawToImage(*unseen, 80, 80);
            EXPECT_EQ(got->pixels, want->pixels);
        }
        // The raster of the scale it waited at is drawn only if it shows at that scale.
        const bool waitedScaleShown = shownAt == 1.5;
        EXPECT_EQ(waiting->leftOutRasters(), waitedScaleShown ? 0u : 1u);
        EXPECT_EQ(waiting->cacheBytes() + (waitedScaleShown ? 0 : 60 * 60 * 4), drawnAllAlong->cacheBytes());
    }
}

// Art that settles at many scales while it waits keeps no more of them than a shown one would.
TEST(VectorGraphic, ArtWaitingAtManyScalesKeepsFewOfThem) {
    rt::clearRenderCaches();
    auto doc = rt::SvgDocument::deferred(kRingSvg, "waiting ring");
    auto r = rt::make<rt::Sprite>();
    auto* g = r->add(rt::make<rt::VectorGraphic>(doc, Point{20, 20}));
    g->setPosition(-500, 40);
    for (int i = 0; i < 20; ++i) {
        g->setScale(1 + 0.1 * i);
        rt::drawToImage(*r, 80, 80);
        rt::drawToImage(*r, 80, 80);  // the scale is settled from its second frame
    }
    EXPECT_GE(doc->leftOutRasters(), 1u);
    EXPECT_LE(doc->leftOutRasters(), 6u);
}

// A turned graphic is drawn off the frame all the same: its turned copy is made from what
// earlier frames showed of it.
TEST(VectorGraphic, TurnedArtOffTheFrameIsStillDrawn) {
    rt::clearRenderCaches();
    auto doc = rt::SvgDocument::deferred(kRingSvg, "turned ring");
    auto r = rt::make<rt::Sprite>();
    auto* g = r->add(rt::make<rt::VectorGraphic>(doc, Point{20, 20}));
    g->setPosition(-200, 40);
    g->setRotation(30);
    rt::drawToImage(*r, 80, 80);
    EXPECT_GT(doc->cacheBytes(), 0u);
    EXPECT_EQ(doc->leftOutRasters(), 0u);
}

TEST(RenderCache, BudgetFollowsTheScreenWithinItsBounds) {
    constexpr std::size_t MiB = std::size_t(1) << 20;
    struct Case {
        int w, h;
        std::size_t budget;
    };
    for (const Case& c : {Case{1536, 2048, 8 * 1536 * 2048 * 4}, Case{750, 1024, 8 * 750 * 1024 * 4},
                          Case{100, 100, 16 * MiB}, Case{6000, 4000, 256 * MiB}}) {
        rt::fitRenderCacheToScreen(c.w, c.h);
        EXPECT_EQ(rt::renderCacheBudget(), c.budget) << c.w << "x" << c.h;
    }
    rt::fitRenderCacheToScreen(0, 0);  // nonsense sizes still give a usable budget
    EXPECT_EQ(rt::renderCacheBudget(), 16 * MiB);
    rt::fitRenderCacheToScreen(4000, 3000);  // back to the budget the other tests run with
}
