/*
 * Turns the command line into a LaunchOptions value in one pass from left to right, and builds the
 * help text. When an option that takes a value is given twice, the later stored value replaces the
 * earlier one. An argument that matches no branch, or an option with an empty value, ends the pass
 * with LaunchOptionsError.
 */
#include "LaunchOptions.h"

#include <string_view>

#include "host/HostSettings.h"

LaunchOptions LaunchOptions::parse(int argc, const char* const* argv) {
    LaunchOptions options;
    const std::string_view hostOption = HOST_SETTINGS_OPTION;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == DEBUG_OPTION) {
            options.debug = true;
        } else if (arg == SHOW_REDRAW_OPTION) {
            options.showRedraw = true;
        } else if (arg == HELP_OPTION || arg == "-h") {
            // The pass goes on after the help option, so a bad argument behind it still raises the
            // error.
            options.help = true;
        } else if (arg.starts_with(rt::DEVICE_OPTION)) {
            options.device = rt::parseDevice(arg.substr(rt::DEVICE_OPTION.size()));
            if (!options.device)
                throw LaunchOptionsError("--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"" +
                                         std::string(arg.substr(rt::DEVICE_OPTION.size())) + "\"");
        } else if (arg.starts_with(SHOWN_OBJECTS_OPTION)) {
            // The prefix ends in "=", so a bare "--shown-objects" does not get here and is refused
            // as unknown.
            options.shownObjectsFile = arg.substr(SHOWN_OBJECTS_OPTION.size());
            if (options.shownObjectsFile.empty())
                throw LaunchOptionsError(std::string(SHOWN_OBJECTS_OPTION) + " needs a file");
        } else if (arg == hostOption) {
            // The file is read by the host's settings; only its presence is checked here.
            if (i + 1 >= argc) throw LaunchOptionsError(std::string(hostOption) + " needs a file");
            // Steps over the file name, which would otherwise be taken for an argument of its own.
            ++i;
        } else if (arg.starts_with(std::string(hostOption) + "=")) {
            // For "--host-settings" (15 characters), an argument of 16 ends at the equals sign and
            // names no file.
            if (arg.size() == hostOption.size() + 1)
                throw LaunchOptionsError(std::string(hostOption) + " needs a file");
        } else {
            throw LaunchOptionsError("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    return options;
}

std::string LaunchOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--debug] [--device=DEVICE] [--host-settings=FILE] [--show-redraw]\n"
           "       [--shown-objects=FILE]\n"
           "  --debug               debug mode: a storage folder of its own, wiped at start\n"
           "  " +
           std::string(rt::DEVICE_USAGE) +
           "\n"
           "  --host-settings=FILE  the stand-in host's settings (default: host-settings.json\n"
           "                        beside the program)\n"
           "  --show-redraw         outlines the rectangles each frame draws again\n"

           "  --shown-objects=FILE  on SIGUSR1, writes the named objects on the screen and their\n"
           "                        boxes in window pixels to FILE (for scripted players)\n";
}
