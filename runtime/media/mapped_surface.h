#pragma once
// Pixels of long-lived cached pictures in pages of their own. A freed raster's pages go back to
// the system past a bounded amount kept for the next rasters: in malloc's heap they would stay
// resident among smaller blocks (malloc maps large blocks on their own only until the first of
// them is freed, then keeps them in its heap), and the heap would carry every raster a level ever
// dropped. Fresh pages also take memory only where the raster is drawn on.
#include <cairo.h>

#include <cstddef>

namespace rt::render_detail {

// A cleared ARGB32 image surface, like cairo_image_surface_create's. Small ones come from malloc,
// since a page each would waste more than it saves. A surface in an error state on failure.
cairo_surface_t* createMappedSurface(int width, int height);

// Bytes mapped for surfaces alive now, and kept from destroyed ones for reuse.
std::size_t mappedSurfaceBytes();
std::size_t spareMappedBytes();
// How much may be kept (4 MiB unless set).
void setSpareMappingLimit(std::size_t bytes);
// Gives the kept mappings back to the system.
void releaseSpareMappings();

}  // namespace rt::render_detail
