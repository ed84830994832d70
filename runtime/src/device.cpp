#include "rt/device.h"

#include <charconv>

namespace rt {

namespace {

// Larger than any screen, small enough that a frame's pixels stay countable.
constexpr int MAX_SIDE = 8192;
constexpr double MAX_DPI = 2000;

// Reads a whole number at the start of text, moving past it.
bool readNumber(std::string_view& text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::optional<DeviceScreen> parseDevice(std::string_view text) {
    if (text == "phone") return PHONE_DEVICE;
    if (text == "tablet") return TABLET_DEVICE;
    DeviceScreen d;
    int dpi = 0;
    if (!readNumber(text, d.width) || !(take(text, 'x') || take(text, 'X')) || !readNumber(text, d.height) ||
        !take(text, '@') || !readNumber(text, dpi) || !text.empty())
        return std::nullopt;
    if (d.width <= 0 || d.height <= 0 || d.width > MAX_SIDE || d.height > MAX_SIDE || dpi <= 0 ||
        dpi > MAX_DPI)
        return std::nullopt;
    d.dpi = dpi;
    return d;
}

}  // namespace rt
