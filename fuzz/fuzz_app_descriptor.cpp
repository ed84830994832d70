// The descriptor reader takes any text: the reads stop at the first missing tag, and only a
// plain id ever becomes a folder name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "layout/AppDescriptor.h"
#include "rt/system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    AppDescriptor d = AppDescriptor::read(text);
    if ((d.aspectRatio && !d.id) || (d.versionNumber && !d.aspectRatio)) std::abort();

    const std::string fallback = "fallback";
    std::string folder = rt::storageNameForAppId(text, fallback);
    if (folder != fallback) {
        if (folder.empty() || folder == "." || folder == ".." || folder.size() > 128) std::abort();
        for (char c : folder)
            if (c == '/' || c == '\0' || c == '\\') std::abort();
    }
    return 0;
}
