#pragma once
// Helpers for the rendering and back-end tests: pixels, small scenes, WAV bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/render.h"
#include "rt/vector_graphic.h"

namespace mediatest {

// A pixel's colour without premultiplication, and its alpha.
inline std::uint32_t rgbAt(const rt::Image& image, int x, int y) {
    std::uint32_t p = image.at(x, y);
    std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    auto channel = [&](int shift) { return std::min(255u, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
}
inline int alphaAt(const rt::Image& image, int x, int y) {
    return int(image.at(x, y) >> 24);
}

inline bool near(std::uint32_t got, std::uint32_t want, int tolerance = 4) {
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        if (std::abs(g - w) > tolerance) return false;
    }
    return true;
}

// What `over` at this alpha on top of `under` looks like.
inline std::uint32_t blend(std::uint32_t over, double alpha, std::uint32_t under = 0xFFFFFF) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        double o = (over >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= std::uint32_t(o * alpha + u * (1 - alpha) + 0.5) << shift;
    }
    return out;
}

inline std::string hex(std::uint32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
    return buf;
}

inline std::shared_ptr<rt::Shape> rect(rt::Rect r, std::uint32_t color, double alpha = 1) {
    auto s = rt::make<rt::Shape>();
    s->fillRect(r, color, alpha);
    return s;
}

// An SVG of a w × h box filled with one colour, optionally with `extra` inside the root element.
inline std::string boxSvg(double w, double h, const std::string& fill, const std::string& extra = "") {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'><rect width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "' fill='" + fill + "'/>" + extra + "</svg>";
}

// A ring: a 40 × 40 circle outline 6 units thick, hollow in the middle.
inline const char* kRingSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
    "<circle cx='20' cy='20' r='17' fill='none' stroke='#d04070' stroke-width='6'/></svg>";

// A RIFF WAVE file with the given format fields and data bytes.
inline std::string wav(int format, int channels, int rate, int bits, const std::string& data,
                       int blockAlign = -1) {
    std::string out;
    auto u32 = [&](unsigned v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](unsigned v) {
        out.push_back(char(v & 0xff));
        out.push_back(char((v >> 8) & 0xff));
    };
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    out += "RIFF";
    u32(unsigned(36 + data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(unsigned(format));
    u16(unsigned(channels));
    u32(unsigned(rate));
    u32(unsigned(rate * blockAlign));
    u16(unsigned(blockAlign));
    u16(unsigned(bits));
    out += "data";
    u32(unsigned(data.size()));
    out += data;
    return out;
}

// n frames of 16-bit silence for this many channels.
inline std::string pcm16(int frames, int channels) {
    return std::string(std::size_t(frames) * channels * 2, '\0');
}

}  // namespace mediatest
