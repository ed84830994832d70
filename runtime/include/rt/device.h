#pragma once
// The device a desktop run plays as: its screen in pixels and its density. The window opens at
// that screen and reports both as the system's facts, so the game lays itself out, sizes its
// buttons and decides phone or pad as it would on that device.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

struct DeviceScreen {
    int width = 0, height = 0;
    double dpi = 0;
    bool operator==(const DeviceScreen&) const = default;
};

// A 4-inch phone at twice the design size, and a 9.7-inch tablet.
inline constexpr DeviceScreen PHONE_DEVICE{750, 1024, 320};
inline constexpr DeviceScreen TABLET_DEVICE{1536, 2048, 264};

// "phone", "tablet" or "WIDTHxHEIGHT@DPI" (such as "1080x1920@480"); nothing for anything else,
// and for sizes or densities outside what a screen can be.
std::optional<DeviceScreen> parseDevice(std::string_view text);

// The command-line option that names a device, and a line of usage for it.
inline constexpr std::string_view DEVICE_OPTION = "--device=";
inline constexpr const char* DEVICE_USAGE =
    "--device=phone|tablet|WIDTHxHEIGHT@DPI  play as that device: its screen and density\n"
    "                        (phone: 750x1024@320, tablet: 1536x2048@264)";

}  // namespace rt
