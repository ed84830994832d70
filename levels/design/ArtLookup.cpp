/*
 * Tests how a name begins, ignoring case, byte by byte.
 */
#include "design/ArtLookup.h"

#include <cctype>

namespace pramvale {

bool startsWithNoCase(const std::string& name, const std::string& prefix) {
    if (name.size() < prefix.size()) return false;
    // The unsigned char casts keep tolower defined for bytes above 127.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace pramvale
