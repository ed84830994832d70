/*
 * Finds the tags by plain text search, without parsing the XML. Each search starts again from the
 * top, so the tags may stand in any order.
 */
#include "layout/AppDescriptor.h"

namespace {

// The text after the first `open` up to the next `close`, or none.
std::optional<std::string> between(std::string_view xml, std::string_view open, std::string_view close) {
    std::size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    // Skips the opening tag itself: in "<id>abc</id>" start moves from 0 to 4, end is 7, and the
    // result is "abc".
    start += open.size();
    std::size_t end = xml.find(close, start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(xml.substr(start, end - start));
}

}  // namespace

AppDescriptor AppDescriptor::read(std::string_view xml) {
    AppDescriptor d;
    if (!(d.id = between(xml, "<id>", "</id>"))) return d;
    if (!(d.aspectRatio = between(xml, "aspectRatio>", "</aspectRatio>"))) return d;
    d.versionNumber = between(xml, "<versionNumber>", "</versionNumber>");
    return d;
}
