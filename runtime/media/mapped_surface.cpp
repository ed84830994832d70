#include "mapped_surface.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>

namespace rt::render_detail {

namespace {

// Below this a surface's pixels go to malloc (a few pages, which its heap reuses well).
constexpr std::size_t kSmallestMapped = std::size_t(64) << 10;

struct Mapping {
    std::uintptr_t address;
    std::size_t length;
};

// Pages of destroyed surfaces are kept for the next rasters: art that changes its scale slowly
// makes a new raster every few frames and drops an old one, and a scene's first rasters come as
// the last scene's go. Fresh pages cost a fault each where kept ones only need clearing. Kept
// ranges that touch are joined (fresh mappings mostly lie side by side), so the pages of several
// small rasters can hold a large one.
struct Spare {
    std::size_t length;
    std::uint64_t freed;  // when it was last added to, for dropping the oldest first
};
struct Mappings {
    std::size_t liveBytes = 0;
    std::size_t spareBytes = 0;
    std::size_t spareLimit = std::size_t(4) << 20;
    std::uint64_t clock = 0;
    std::map<std::uintptr_t, Spare> spare;  // by address
};
Mappings& mappings() {
    // Never destroyed: surfaces held by other statics are destroyed during exit.
    static auto* all = new Mappings;
    return *all;
}

const cairo_user_data_key_t kMappingKey{};

std::size_t pageSize() {
    static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
}
std::size_t roundToPages(std::size_t bytes) {
    return (bytes + pageSize() - 1) / pageSize() * pageSize();
}

void unmap(std::uintptr_t address, std::size_t length) {
    munmap(reinterpret_cast<void*>(address), length);
}

// Gives back the oldest kept pages, from the end of their range, until the rest fits the limit.
void trimSpare(std::size_t limit) {
    Mappings& m = mappings();
    while (m.spareBytes > limit) {
        auto oldest = m.spare.begin();
        for (auto it = m.spare.begin(); it != m.spare.end(); ++it)
            if (it->second.freed < oldest->second.freed) oldest = it;
        const std::size_t over = roundToPages(m.spareBytes - limit);
        if (over < oldest->second.length) {
            oldest->second.length -= over;
            unmap(oldest->first + oldest->second.length, over);
            m.spareBytes -= over;
        } else {
            unmap(oldest->first, oldest->second.length);
            m.spareBytes -= oldest->second.length;
            m.spare.erase(oldest);
        }
    }
}

void keepForReuse(void* data) {
    auto* mapping = static_cast<Mapping*>(data);
    Mappings& m = mappings();
    m.liveBytes -= mapping->length;
    m.spareBytes += mapping->length;
    std::uintptr_t address = mapping->address;
    std::size_t length = mapping->length;
    delete mapping;
    auto next = m.spare.lower_bound(address);
    if (next != m.spare.begin()) {
        auto previous = std::prev(next);
        if (previous->first + previous->second.length == address) {
            address = previous->first;
            length += previous->second.length;
            m.spare.erase(previous);
        }
    }
    if (next != m.spare.end() && address + length == next->first) {
        length += next->second.length;
        m.spare.erase(next);
    }
    m.spare[address] = Spare{length, ++m.clock};
    trimSpare(m.spareLimit);
}

// The smallest kept range that holds the pixels, its front cleared and taken; else fresh pages,
// which read as zero (and take memory only where they are drawn on).
std::uintptr_t mapFor(std::size_t bytes, std::size_t& length) {
    Mappings& m = mappings();
    length = roundToPages(bytes);
    auto best = m.spare.end();
    for (auto it = m.spare.begin(); it != m.spare.end(); ++it)
        if (it->second.length >= length && (best == m.spare.end() || it->second.length < best->second.length))
            best = it;
    if (best != m.spare.end()) {
        const std::uintptr_t address = best->first;
        const Spare rest{best->second.length - length, best->second.freed};
        m.spare.erase(best);
        if (rest.length > 0) m.spare[address + length] = rest;
        m.spareBytes -= length;
        std::memset(reinterpret_cast<void*>(address), 0, bytes);
        return address;
    }
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return address == MAP_FAILED ? 0 : reinterpret_cast<std::uintptr_t>(address);
}

}  // namespace

cairo_surface_t* createMappedSurface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width <= 0 || height <= 0 || stride <= 0)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const std::size_t bytes = std::size_t(stride) * std::size_t(height);
    if (bytes < kSmallestMapped) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    std::size_t length = 0;
    const std::uintptr_t address = mapFor(bytes, length);
    if (address == 0) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(address), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        unmap(address, length);
        return surface;
    }
    auto* mapping = new Mapping{address, length};
    if (cairo_surface_set_user_data(surface, &kMappingKey, mapping, keepForReuse) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        unmap(address, length);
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
    trimSpare(bytes);
}

void releaseSpareMappings() {
    trimSpare(0);
}

}  // namespace rt::render_detail
