#pragma once
// The program's command line: --debug starts debug mode (its own storage folder, wiped at
// start); --host-settings=FILE (or "--host-settings FILE") names the stand-in host's settings;
// --device=phone|tablet|WIDTHxHEIGHT@DPI plays as that device; --show-redraw outlines what
// each frame draws again; --shown-objects=FILE writes the named objects on the screen and their
// boxes to FILE whenever the program gets SIGUSR1 (for scripted players); --help prints the usage.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "rt/device.h"

struct LaunchOptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LaunchOptions {
    static constexpr const char* DEBUG_OPTION = "--debug";
    static constexpr const char* HELP_OPTION = "--help";
    static constexpr const char* SHOW_REDRAW_OPTION = "--show-redraw";
    static constexpr std::string_view SHOWN_OBJECTS_OPTION = "--shown-objects=";

    bool debug = false;
    bool help = false;
    bool showRedraw = false;
    // None: the window's own size and the density of the display it opens on.
    std::optional<rt::DeviceScreen> device;
    // Empty: no list is ever written.
    std::string shownObjectsFile;

    // Raises LaunchOptionsError naming an unknown option or a stray argument.
    static LaunchOptions parse(int argc, const char* const* argv);
    static std::string usage(const std::string& program);
};
