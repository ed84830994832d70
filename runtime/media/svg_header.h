#pragma once
// The size an SVG states on its root element, read without parsing the document, so that a
// pack can check and measure its graphics when it opens and parse each one only when it is
// first drawn or picked.
#include <optional>
#include <string>

namespace rt {

struct SvgHeaderSize {
    double width = 0, height = 0;
};

// The size librsvg gives the document when the root states it plainly: width and height in
// pixels (bare numbers or "px"), or a viewBox alone; the text must also end by closing the root.
// nullopt for anything else (units, percentages, a doctype, a cut-off text), which the caller
// parses whole at once instead.
std::optional<SvgHeaderSize> readSvgHeader(const std::string& source);

}  // namespace rt
