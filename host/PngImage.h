#pragma once
// Reads a PNG picture of the host's own files into the runtime's pixel format.
#include <filesystem>
#include <memory>

#include "rt/display.h"

// None (reported) when the file is missing, is not a PNG, or is larger than maxSide on a side.
std::shared_ptr<const rt::Image> loadPngImage(const std::filesystem::path& file, int maxSide = 512);
