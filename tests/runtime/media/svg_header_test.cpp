// An SVG's size read from its root without parsing it: only what librsvg would give the same
// size for is read, and the rest is left to the parser.
#include <gtest/gtest.h>

#include <optional>

#include "../../../runtime/media/svg_header.h"
#include "../../../runtime/media/vector_graphic_document.h"

namespace {

// Spliced into every row that needs the SVG namespace; it is a std::string so that the literals
// around it join with +, and its single quotes fit inside them unescaped.
const std::string kNs = "xmlns='http://www.w3.org/2000/svg'";

TEST(SvgHeader, ReadsOnlyWhatTheParserSizesTheSameWay) {
    const struct {
        const char* title;
        std::string source;
        // Set together or left empty together: an empty pair means the header reader must decline.
        // The loop checks only whether width is set before it dereferences both.
        std::optional<double> width, height;
    } cases[] = {
        {"width and height", "<svg " + kNs + " width='40' height='36' viewBox='0 0 20 18'><rect/></svg>", 40,
         36},
        {"in pixels, after a declaration and a comment",
         "<?xml version='1.0'?>\n<!-- a badge -->\n<svg " + kNs + " width=\"12.5px\" height=\"8\">\n</svg>\n",
         12.5, 8},
        {"a viewBox alone", "<svg " + kNs + " viewBox='0,0 64 32'><rect/></svg>", 64, 32},
        {"in millimetres", "<svg " + kNs + " width='10mm' height='10mm'></svg>", {}, {}},
        {"in percent", "<svg " + kNs + " width='100%' height='50%' viewBox='0 0 4 4'></svg>", {}, {}},
        {"only a width", "<svg " + kNs + " width='10' viewBox='0 0 4 4'></svg>", {}, {}},
        {"no namespace", "<svg width='10' height='10'></svg>", {}, {}},
        {"cut short", "<svg " + kNs + " width='10' height='10'><rect width='5'", {}, {}},
        {"not closed by the root", "<svg " + kNs + " width='10' height='10'><rect/>", {}, {}},
        {"an entity in the root", "<svg " + kNs + " width='&w;' height='10'></svg>", {}, {}},
        {"a doctype", "<!DOCTYPE svg>\n<svg " + kNs + " width='10' height='10'></svg>", {}, {}},
        {"another root", "<html " + kNs + " width='10' height='10'></html>", {}, {}},
        {"a zero side", "<svg " + kNs + " width='0' height='10'></svg>", {}, {}},
        {"empty", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto size = rt::readSvgHeader(c.source);
        // An ASSERT, since a mismatch here would make the lines below dereference an empty
        // optional; it ends the whole test at the first wrong row.
        ASSERT_EQ(size.has_value(), c.width.has_value());
        // Declined rows stop here, so the full parser runs only on sources the header reader
        // accepted. For the row with a viewBox alone, '0,0 64 32' mixes comma and spaces, and both
        // readers must arrive at 64 by 32.
        if (!size) continue;
        EXPECT_DOUBLE_EQ(size->width, *c.width);
        EXPECT_DOUBLE_EQ(size->height, *c.height);
        // What is read is what the parser makes of the same text.
        rt::SvgDocument parsed(c.source);
        EXPECT_DOUBLE_EQ(parsed.width(), size->width);
        EXPECT_DOUBLE_EQ(parsed.height(), size->height);
    }
}

}  // namespace
