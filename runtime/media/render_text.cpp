// Text fields with Pango. One Pango context for the whole program, with hinting off so that a
// layout measured once is valid at every scale and can be kept between frames.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "render_internal.h"
#include "rt/render.h"

namespace rt {

namespace {

// Most layouts kept at once; layoutFor makes room before it inserts, so the cache never goes past
// this.
constexpr std::size_t kMaxLayouts = 500;

// Built on the first call and kept for the life of the program, since every cached layout is made
// from it.
PangoContext* textContext() {
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_context_set_language(c, pango_language_from_string(TEXT_LANGUAGE));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Pango takes a copy of the options, which is why they can be destroyed right after.
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        return c;
    }();
    return context;
}

// The caller owns the result and frees it. An absolute size is in the drawing's own units rather
// than points, so no screen resolution enters into it; sizes below 1 count as 1, so 0.5 gives 1 *
// PANGO_SCALE.
PangoFontDescription* fontFor(const std::string& family, double size, bool bold) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.empty() ? DEFAULT_FONT_FAMILY : family.c_str());
    pango_font_description_set_absolute_size(font, std::max(1.0, size) * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return font;
}

// Owns one reference to its layout, released in the destructor. Copying is forbidden because two
// copies would release the same reference twice.
struct CachedLayout {
    PangoLayout* layout = nullptr;
    PangoRectangle ink{}, logical{};
    std::uint64_t lastUse = 0;
    CachedLayout() = default;
    CachedLayout(const CachedLayout&) = delete;
    CachedLayout& operator=(const CachedLayout&) = delete;
    ~CachedLayout() {
        if (layout != nullptr) g_object_unref(layout);
    }
};

struct LayoutCache {
    std::unordered_map<std::string, std::unique_ptr<CachedLayout>> entries;
    // Counts lookups, not frames, so no two entries share a lastUse and the oldest is always a
    // single one.
    std::uint64_t clock = 0;
};
LayoutCache& layouts() {
    static LayoutCache cache;
    return cache;
}

// Holds what shapes the layout. Colour, alpha, and the box's position and height are left out
// because drawText applies them at drawing time, so two fields differing only in colour share one
// layout. Anything new that layoutFor sets on a layout must be added here, or fields would get
// each other's layouts. The text goes last, so a separator inside it cannot shift the other parts.
std::string keyOf(const TextField& f) {
    std::string key = f.fontFamily;
    key += '\x1f';
    key += std::to_string(f.fontSize) + '\x1f' + std::to_string(f.box.width) + '\x1f';
    key += char('0' + int(f.align)) + std::string(f.bold ? "b" : "n") + '\x1f';
    key += f.text();
    return key;
}

PangoAlignment alignmentOf(TextField::Align a) {
    switch (a) {
        case TextField::Align::Center:
            return PANGO_ALIGN_CENTER;
        case TextField::Align::Right:
            return PANGO_ALIGN_RIGHT;
        case TextField::Align::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

// The reference holds until the entry is evicted or the cache cleared, so use it before the next
// lookup.
const CachedLayout& layoutFor(const TextField& f) {
    auto& cache = layouts();
    const std::uint64_t now = ++cache.clock;
    std::string key = keyOf(f);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
        it->second->lastUse = now;
        return *it->second;
    }
    // Reached only on a miss, so the scan over all entries is paid only when a new text meets a
    // full cache.
    if (cache.entries.size() >= kMaxLayouts) {
        auto oldest = std::min_element(
            cache.entries.begin(), cache.entries.end(),
            [](const auto& a, const auto& b) { return a.second->lastUse < b.second->lastUse; });
        cache.entries.erase(oldest);
    }
    auto entry = std::make_unique<CachedLayout>();
    entry->layout = pango_layout_new(textContext());
    PangoFontDescription* font = fontFor(f.fontFamily, f.fontSize, f.bold);
    pango_layout_set_font_description(entry->layout, font);
    pango_font_description_free(font);
    // Pango wraps and aligns within this width, in its own units: a box 200 wide becomes 200 *
    // 1024 = 204800.
    if (f.box.width > 0) pango_layout_set_width(entry->layout, int(std::lround(f.box.width * PANGO_SCALE)));
    // Breaks between words, and inside a word only when it is too long for a line by itself.
    pango_layout_set_wrap(entry->layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(entry->layout, alignmentOf(f.align));
    // Invalid UTF-8 would make Pango complain on every draw; show it with replacement marks.
    const std::string& text = f.text();
    if (g_utf8_validate(text.data(), gssize(text.size()), nullptr)) {
        pango_layout_set_text(entry->layout, text.data(), int(text.size()));
    } else {
        gchar* fixed = g_utf8_make_valid(text.data(), gssize(text.size()));
        pango_layout_set_text(entry->layout, fixed, -1);
        g_free(fixed);
    }
    // Measured once here, so that drawText can decide on clipping without asking Pango again.
    pango_layout_get_pixel_extents(entry->layout, &entry->ink, &entry->logical);
    entry->lastUse = now;
    auto& stored = cache.entries[key];
    stored = std::move(entry);
    return *stored;
}

// The extents count from the layout's top left corner, so only the box's size matters, not its
// position. In a box of 200 by 40, a layout 180 wide and 44 high overflows, as 0 + 44 > 40.
bool overflows(const PangoRectangle& r, const Rect& box) {
    return r.x < 0 || r.y < 0 || r.x + r.width > box.width || r.y + r.height > box.height;
}

}  // namespace

namespace render_detail {

// The context is left with m as its matrix, clipped or not, since it is set before the save.
void drawText(cairo_t* cr, const TextField& field, const Matrix& m, double alpha) {
    if (field.text().empty() || field.box.isEmpty()) return;
    const CachedLayout& entry = layoutFor(field);
    setMatrix(cr, m);
    // Text stays inside its box, like a text field on screen; most fit and need no clip.
    const bool clip = overflows(entry.ink, field.box) || overflows(entry.logical, field.box);
    if (clip) {
        cairo_save(cr);
        // The rectangle goes through m, so the clip turns and scales with the field.
        cairo_rectangle(cr, field.box.x, field.box.y, field.box.width, field.box.height);
        cairo_clip(cr);
    }
    const std::uint32_t c = field.color;
    // The colour is read as 0xRRGGBB and higher bits are ignored: 0xFF8000 gives 1.0, 128 / 255 =
    // 0.502 and 0.
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          alpha);
    // The layout's top left corner goes to the current point. This must follow the clip, because
    // cairo_clip clears the path and the point with it.
    cairo_move_to(cr, field.box.x, field.box.y);
    pango_cairo_show_layout(cr, entry.layout);
    // Pango leaves its current point behind; the next shape must start a path of its own.
    cairo_new_path(cr);
    if (clip) cairo_restore(cr);
}

void clearTextCache() {
    layouts().entries.clear();
}

}  // namespace render_detail

// One small drawing off screen creates the shared context and makes Pango find fonts for Latin,
// Chinese and digits, so the first real text does not wait for that.
void warmTextRendering() {
    TextField sample;
    sample.setText("Aa 中文 0123");
    sample.box = {0, 0, 200, 40};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 16);
    cairo_t* cr = cairo_create(surface);
    render_detail::drawText(cr, sample, Matrix{}, 1);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Pango may answer with a substitute when a family is missing, so a loaded font proves little: its
// family name is compared with the one asked for, and then its characters are tested.
FontCheck checkCjkFont() {
    FontCheck check;
    PangoFontDescription* desc = fontFor(DEFAULT_FONT_FAMILY, 16, false);
    PangoFont* font = pango_font_map_load_font(pango_cairo_font_map_get_default(), textContext(), desc);
    pango_font_description_free(desc);
    if (font == nullptr) {
        check.problem = "no font could be loaded at all";
        return check;
    }
    PangoFontDescription* got = pango_font_describe(font);
    // Copied into a string because the name belongs to the description freed below.
    std::string family =
        pango_font_description_get_family(got) != nullptr ? pango_font_description_get_family(got) : "";
    pango_font_description_free(got);
    // Through unsigned char, since tolower is undefined for negative values, which the bytes of a
    // non-ASCII name can be.
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        return s;
    };
    if (lower(family) != lower(DEFAULT_FONT_FAMILY)) {
        check.problem = std::string("the font \"") + DEFAULT_FONT_FAMILY + "\" is not installed (got \"" +
                        family + "\"; install fonts-wqy-microhei)";
    } else if (!pango_font_has_char(font, 0x4E2D) || !pango_font_has_char(font, 0x6587)) {
        check.problem = std::string("the font \"") + DEFAULT_FONT_FAMILY + "\" has no Chinese characters";
    } else {
        check.ok = true;
    }
    g_object_unref(font);
    return check;
}

}  // namespace rt
