/*
 * Reads an SVG's size from its root tag alone, without an XML parser. readSvgHeader skips the
 * prolog, collects the root's attributes, then takes the size from width and height or from the
 * viewBox. It accepts only what it can read with certainty; everything else, valid SVG included,
 * gives nullopt.
 */
#include "svg_header.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace rt {

namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipSpace(const std::string& s, std::size_t& at) {
    while (at < s.size() && isSpace(s[at])) ++at;
}

// Skips what may stand before the root: the XML declaration, comments, processing instructions.
bool skipProlog(const std::string& s, std::size_t& at) {
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    for (;;) {
        skipSpace(s, at);
        std::string close;
        // Anything but these two ends the prolog, so a doctype is left standing and fails the
        // caller's test for the root tag.
        if (s.compare(at, 2, "<?") == 0)
            close = "?>";
        else if (s.compare(at, 4, "<!--") == 0)
            close = "-->";
        else
            return true;
        const std::size_t end = s.find(close, at);
        if (end == std::string::npos) return false;
        at = end + close.size();
    }
}

// A bare number, or one in pixels; nothing else is read without librsvg.
std::optional<double> pixels(const std::string& value) {
    std::string v = value;
    while (!v.empty() && isSpace(v.back())) v.pop_back();
    // "12px" becomes "12". A lone "px" is too short to be cut and fails as a number, and "12 px"
    // fails because a space remains after the digits.
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
    // strtod would skip leading space, so it is refused here.
    if (v.empty() || isSpace(v.front())) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (end != v.c_str() + v.size()) return std::nullopt;
    return d;
}

std::optional<SvgHeaderSize> viewBoxSize(const std::string& value) {
    double n[4];
    const char* at = value.c_str();
    // All four numbers must be there, but only the last two make the size: "0 0 64 48" gives 64 x
    // 48.
    for (double& x : n) {
        while (isSpace(*at) || *at == ',') ++at;
        char* end = nullptr;
        x = std::strtod(at, &end);
        if (end == at) return std::nullopt;
        at = end;
    }
    while (isSpace(*at)) ++at;
    if (*at != '\0') return std::nullopt;
    return SvgHeaderSize{n[2], n[3]};
}

// A cheap sign that the text was not cut off; a comment after the root also fails it.
bool endsByClosingTheRoot(const std::string& s) {
    std::size_t end = s.size();
    while (end > 0 && isSpace(s[end - 1])) --end;
    static const std::string close = "</svg>";
    return end >= close.size() && s.compare(end - close.size(), close.size(), close) == 0;
}

}  // namespace

std::optional<SvgHeaderSize> readSvgHeader(const std::string& s) {
    std::size_t at = 0;
    if (!skipProlog(s, at) || s.compare(at, 4, "<svg") != 0) return std::nullopt;
    at += 4;
    if (at >= s.size() || !isSpace(s[at])) return std::nullopt;
    std::map<std::string, std::string> attributes;
    for (;;) {
        skipSpace(s, at);
        if (at >= s.size()) return std::nullopt;
        if (s[at] == '>') break;
        const std::size_t nameAt = at;
        while (at < s.size() && (std::isalnum(static_cast<unsigned char>(s[at])) || s[at] == ':' ||
                                 s[at] == '-' || s[at] == '_' || s[at] == '.'))
            ++at;
        const std::string name = s.substr(nameAt, at - nameAt);
        skipSpace(s, at);
        // A self-closing root ends here too, since its slash gives an empty name.
        if (name.empty() || at >= s.size() || s[at] != '=') return std::nullopt;
        ++at;
        skipSpace(s, at);
        if (at >= s.size() || (s[at] != '"' && s[at] != '\'')) return std::nullopt;
        const char quote = s[at++];
        const std::size_t end = s.find(quote, at);
        if (end == std::string::npos) return std::nullopt;
        // Entities would need the parser to read them.
        if (s.find('&', at) < end) return std::nullopt;
        // A repeated attribute is not well-formed XML, so it is refused rather than one value
        // picked.
        if (!attributes.emplace(name, s.substr(at, end - at)).second) return std::nullopt;
        at = end + 1;
    }
    if (attributes["xmlns"] != kSvgNamespace || !endsByClosingTheRoot(s)) return std::nullopt;

    // Asked with count, because operator[] would add the missing name.
    const bool hasWidth = attributes.count("width") != 0, hasHeight = attributes.count("height") != 0;
    std::optional<SvgHeaderSize> size;
    if (hasWidth && hasHeight) {
        auto w = pixels(attributes["width"]), h = pixels(attributes["height"]);
        if (w && h) size = SvgHeaderSize{*w, *h};
    } else if (!hasWidth && !hasHeight && attributes.count("viewBox") != 0) {
        size = viewBoxSize(attributes["viewBox"]);
    }
    // Written as a negated test so that NaN, which strtod accepts, fails as well.
    if (!size || !(size->width > 0 && size->height > 0)) return std::nullopt;
    return size;
}

}  // namespace rt
