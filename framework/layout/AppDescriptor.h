#pragma once
// The three facts the game takes from its application descriptor (an XML text): the id, the
// aspect ratio and the version number. Each is the text of the first such tag up to the next
// closing tag; the reads stop at the first one not found, keeping those read before it.
#include <optional>
#include <string>
#include <string_view>

struct AppDescriptor {
    std::optional<std::string> id;
    std::optional<std::string> aspectRatio;
    std::optional<std::string> versionNumber;

    static AppDescriptor read(std::string_view xml);
};
