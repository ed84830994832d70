// Cached rasters in pages of their own: freed rasters go back to the system, past a few kept
// (cleared) for the next raster of their size.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdint>

#include "../../../runtime/media/mapped_surface.h"
#include "media_test_support.h"
#include "rt/render.h"
#include "rt/vector_graphic.h"

using namespace mediatest;
namespace rd = rt::render_detail;

namespace {

// Whether any page of [address, address + length) is still mapped in this process.
bool mapped(const void* address, std::size_t length) {
    errno = 0;
    return msync(const_cast<void*>(address), length, MS_ASYNC) == 0 || errno != ENOMEM;
}

// Keeps the spare mappings to a limit for one test, and leaves none behind.
struct SpareLimit {
    explicit SpareLimit(std::size_t bytes) {
        rd::releaseSpareMappings();
        rd::setSpareMappingLimit(bytes);
    }
    ~SpareLimit() {
        rd::releaseSpareMappings();
        rd::setSpareMappingLimit(std::size_t(4) << 20);
    }
};

struct Pixels {
    const unsigned char* address;
    std::size_t bytes;
};
Pixels pixelsOf(cairo_surface_t* s) {
    return {cairo_image_surface_get_data(s),
            std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s))};
}

void paintOpaque(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0.5, 0.25);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
}

}  // namespace

TEST(MappedSurface, ALargeRasterGoesBackToTheSystemWhenDestroyed) {
    SpareLimit none(0);
    const std::size_t before = rd::mappedSurfaceBytes();
    cairo_surface_t* s = rd::createMappedSurface(300, 200);
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    const Pixels p = pixelsOf(s);
    EXPECT_GE(rd::mappedSurfaceBytes(), before + p.bytes);
    paintOpaque(s);
    EXPECT_TRUE(mapped(p.address, p.bytes));
    cairo_surface_destroy(s);
    EXPECT_EQ(rd::mappedSurfaceBytes(), before);
    EXPECT_FALSE(mapped(p.address, p.bytes));
}

TEST(MappedSurface, KeptPagesAreReusedClearedAndReleasedOnRequest) {
    SpareLimit some(std::size_t(1) << 20);
    cairo_surface_t* first = rd::createMappedSurface(300, 200);
    const Pixels p = pixelsOf(first);
    paintOpaque(first);
    cairo_surface_destroy(first);
    EXPECT_TRUE(mapped(p.address, p.bytes));
    EXPECT_GE(rd::spareMappedBytes(), p.bytes);

    // A little smaller takes the kept pages; it starts transparent, like any new surface.
    cairo_surface_t* second = rd::createMappedSurface(300, 190);
    EXPECT_EQ(cairo_image_surface_get_data(second), p.address);
    const Pixels q = pixelsOf(second);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < q.bytes; ++i) nonZero += q.address[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    cairo_surface_destroy(second);

    rd::releaseSpareMappings();
    EXPECT_EQ(rd::spareMappedBytes(), 0u);
    EXPECT_FALSE(mapped(p.address, p.bytes));
}

// One large raster's pages hold two smaller ones side by side, and when both go the pages join
// up again for a large one.
TEST(MappedSurface, KeptPagesAreSplitAndJoinedAgain) {
    SpareLimit some(std::size_t(1) << 20);
    cairo_surface_t* large = rd::createMappedSurface(256, 256);
    const Pixels whole = pixelsOf(large);
    cairo_surface_destroy(large);

    cairo_surface_t* a = rd::createMappedSurface(256, 128);
    cairo_surface_t* b = rd::createMappedSurface(256, 128);
    EXPECT_EQ(cairo_image_surface_get_data(a), whole.address);
    EXPECT_EQ(cairo_image_surface_get_data(b), whole.address + whole.bytes / 2);
    cairo_surface_destroy(b);
    cairo_surface_destroy(a);

    cairo_surface_t* again = rd::createMappedSurface(256, 256);
    EXPECT_EQ(cairo_image_surface_get_data(again), whole.address);
    cairo_surface_destroy(again);
}

// Past the limit the oldest pages go back first, from the end of their range.
TEST(MappedSurface, KeptPagesStayWithinTheirLimit) {
    SpareLimit some(std::size_t(128) << 10);
    cairo_surface_t* older = rd::createMappedSurface(256, 256);
    // Kept alive between the two, so that their pages cannot join.
    cairo_surface_t* between = rd::createMappedSurface(128, 128);
    cairo_surface_t* newer = rd::createMappedSurface(128, 128);
    const Pixels o = pixelsOf(older), n = pixelsOf(newer);
    cairo_surface_destroy(older);
    EXPECT_EQ(rd::spareMappedBytes(), std::size_t(128) << 10);
    EXPECT_TRUE(mapped(o.address, std::size_t(128) << 10));
    EXPECT_FALSE(mapped(o.address + (std::size_t(128) << 10), o.bytes - (std::size_t(128) << 10)));
    cairo_surface_destroy(newer);
    EXPECT_LE(rd::spareMappedBytes(), std::size_t(128) << 10);
    EXPECT_TRUE(mapped(n.address, n.bytes));
    EXPECT_FALSE(mapped(o.address, std::size_t(128) << 10));
    cairo_surface_destroy(between);
}

TEST(MappedSurface, SmallSurfacesStayInTheHeap) {
    const std::size_t before = rd::mappedSurfaceBytes();
    cairo_surface_t* s = rd::createMappedSurface(40, 40);
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(rd::mappedSurfaceBytes(), before);
    cairo_surface_destroy(s);
}

TEST(MappedSurface, AVectorGraphicsRastersAreMappedAndFreedWithTheCache) {
    SpareLimit none(0);
    rt::clearRenderCaches();
    const std::size_t before = rd::mappedSurfaceBytes();
    auto r = rt::make<rt::Sprite>();
    r->add(rt::make<rt::VectorGraphic>(boxSvg(400, 300, "#3050d0"), rt::Point{0, 0}));
    auto image = rt::drawToImage(*r, 400, 300);
    EXPECT_TRUE(near(rgbAt(*image, 200, 150), 0x3050D0));
    EXPECT_GE(rd::mappedSurfaceBytes(), before + 400 * 300 * 4);
    rt::clearRenderCaches();
    EXPECT_EQ(rd::mappedSurfaceBytes(), before);
}

TEST(MappedSurface, FreedMemoryIsGivenBackWithoutTouchingTheCaches) {
    SpareLimit some(std::size_t(1) << 20);
    rt::clearRenderCaches();
    auto r = rt::make<rt::Sprite>();
    r->add(rt::make<rt::VectorGraphic>(boxSvg(400, 300, "#3050d0"), rt::Point{0, 0}));
    rt::drawToImage(*r, 400, 300);
    const std::size_t cached = rt::renderCacheBytes();
    cairo_surface_destroy(rd::createMappedSurface(300, 200));
    ASSERT_GT(rd::spareMappedBytes(), 0u);
    rt::releaseFreedMemory();
    EXPECT_EQ(rd::spareMappedBytes(), 0u);
    EXPECT_EQ(rt::renderCacheBytes(), cached);
}
