#include "mapped_surface.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace rt::render_detail {

namespace {

// Below this a surface's pixels go to malloc (a few pages, which its heap reuses well).
constexpr std::size_t kSmallestMapped = std::size_t(64) << 10;

struct Mapping {
    void* address;
    std::size_t length;
};

// Mappings of destroyed surfaces are kept for the next raster of about the same size: art that
// changes its scale slowly makes a new raster every few frames and drops an old one, and fresh
// pages cost a fault each where kept ones only need clearing.
struct Mappings {
    std::size_t liveBytes = 0;
    std::size_t spareBytes = 0;
    std::size_t spareLimit = std::size_t(4) << 20;
    std::vector<Mapping> spare;  // the most recently freed last
};
Mappings& mappings() {
    // Never destroyed: surfaces held by other statics are destroyed during exit.
    static auto* all = new Mappings;
    return *all;
}

const cairo_user_data_key_t kMappingKey{};

void dropOldestSpare() {
    Mappings& m = mappings();
    munmap(m.spare.front().address, m.spare.front().length);
    m.spareBytes -= m.spare.front().length;
    m.spare.erase(m.spare.begin());
}

void keepForReuse(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    Mappings& m = mappings();
    m.liveBytes -= mapping->length;
    m.spare.push_back(*mapping);
    m.spareBytes += mapping->length;
    delete mapping;
    while (m.spareBytes > m.spareLimit) dropOldestSpare();
}

std::size_t roundToPages(std::size_t bytes) {
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// A kept mapping that fits without wasting more than a quarter, cleared; else fresh pages, which
// read as zero (and take memory only where they are drawn on).
void* mapFor(std::size_t bytes, std::size_t& length) {
    Mappings& m = mappings();
    std::size_t best = m.spare.size();
    for (std::size_t i = 0; i < m.spare.size(); ++i) {
        const std::size_t l = m.spare[i].length;
        if (l >= bytes && l <= bytes + bytes / 4 && (best == m.spare.size() || l < m.spare[best].length))
            best = i;
    }
    if (best < m.spare.size()) {
        const Mapping kept = m.spare[best];
        m.spare.erase(m.spare.begin() + std::ptrdiff_t(best));
        m.spareBytes -= kept.length;
        std::memset(kept.address, 0, bytes);
        length = kept.length;
        return kept.address;
    }
    length = roundToPages(bytes);
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return address == MAP_FAILED ? nullptr : address;
}

}  // namespace

cairo_surface_t* createMappedSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || stride <= 0)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (bytes < kSmallestMapped) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::size_t length = 0;
    void* address = mapFor(bytes, length);
    if (address == nullptr) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        munmap(address, length);
        return surface;
    }
    auto* mapping = new Mapping{address, length};
    if (cairo_surface_set_user_data(surface, &kMappingKey, mapping, keepForReuse) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        munmap(address, length);
        delete mapping;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    mappings().liveBytes += length;
    return surface;
}

std::size_t mappedSurfaceBytes() {
    return mappings().liveBytes;
}

std::size_t spareMappedBytes() {
    return mappings().spareBytes;
}

void setSpareMappingLimit(std::size_t bytes) {
    mappings().spareLimit = bytes;
    while (mappings().spareBytes > bytes) dropOldestSpare();
}

void releaseSpareMappings() {
    while (!mappings().spare.empty()) dropOldestSpare();
}

}  // namespace rt::render_detail
