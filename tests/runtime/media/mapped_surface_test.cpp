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

TEST(MappedSurface, AKeptMappingIsReusedClearedAndReleasedOnRequest) {
    SpareLimit some(std::size_t(1) << 20);
    cairo_surface_t* first = rd::createMappedSurface(300, 200);
    const Pixels p = pixelsOf(first);
    paintOpaque(first);
    cairo_surface_destroy(first);
    EXPECT_TRUE(mapped(p.address, p.bytes));
    EXPECT_GE(rd::spareMappedBytes(), p.bytes);

    // A little smaller still fits the kept pages; it starts transparent, like any new surface.
    cairo_surface_t* second = rd::createMappedSurface(300, 190);
    EXPECT_EQ(cairo_image_surface_get_data(second), p.address);
    EXPECT_EQ(rd::spareMappedBytes(), 0u);
    const Pixels q = pixelsOf(second);
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < q.bytes; ++i) nonZero += q.address[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    cairo_surface_destroy(second);

    // Far smaller would waste the pages: it gets fresh ones.
    cairo_surface_t* small = rd::createMappedSurface(150, 150);
    EXPECT_NE(cairo_image_surface_get_data(small), p.address);
    cairo_surface_destroy(small);

    rd::releaseSpareMappings();
    EXPECT_EQ(rd::spareMappedBytes(), 0u);
    EXPECT_FALSE(mapped(p.address, p.bytes));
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
