// minigame_play: plays the left-right mini game on its own, as the root of the stage, in a
// window with sound and the stand-in host. It runs with debug mode off, as the mini game does
// on its own, and closes when the mini game asks to leave, printing the result.
//
//   minigame_play [--app-dir <folder holding swfs/>] [--size <width>x<height>]
//                 [--device=phone|tablet|<width>x<height>@<dpi>]
//                 [--screenshot <ms> <file.png>] [--host-settings <file>]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "LR004.h"
#include "LR004Standalone.h"
#include "game/GameEvent.h"
#include "game/LoaderModule.h"
#include "host/HostSettings.h"
#include "host/StandInHost.h"
#include "layout/GameIdentity.h"
#include "rt/device.h"
#include "rt/loop.h"
#include "rt/render.h"
#include "rt/sdl_audio.h"
#include "rt/sdl_window.h"
#include "rt/stage.h"
#include "rt/system.h"

namespace {

constexpr double FRAME_RATE = 30;  // the art's animations are made for 30 frames a second

struct Options {
    std::filesystem::path appDir = GAME_APP_DIR;
    int width = 0, height = 0;
    double dpi = 0;
    std::int64_t screenshotAfterMs = -1;
    std::string screenshotPath;
};

int usage(const char* program) {
    std::cerr << "usage: " << program
              << " [--app-dir <folder holding swfs/>] [--size <width>x<height>]\n"
                 "       [--device=phone|tablet|<width>x<height>@<dpi>] [--screenshot <ms> <file.png>]"
                 " [--host-settings <file>]\n";
    return 2;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--app-dir") {
            o.appDir = next();
        } else if (arg == "--size") {
            const std::string size = next();
            if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
                throw std::invalid_argument("--size takes <width>x<height>, not " + size);
        } else if (arg.starts_with(rt::DEVICE_OPTION)) {
            const std::string name = arg.substr(rt::DEVICE_OPTION.size());
            const auto device = rt::parseDevice(name);
            if (!device)
                throw std::invalid_argument("--device takes phone, tablet or <width>x<height>@<dpi>, not " +
                                            name);
            o.width = device->width;
            o.height = device->height;
            o.dpi = device->dpi;
        } else if (arg == "--screenshot") {
            o.screenshotAfterMs = std::stoll(next());
            o.screenshotPath = next();
        } else if (arg == "--host-settings") {
            next();  // read by hostSettingsPath
        } else if (arg.rfind("--host-settings=", 0) != 0) {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    return o;
}

// The application folder the mini game is installed in: its module files, and its descriptor,
// which says the game is portrait (the build's, or a plain one of our own when there is none).
void useApplicationFolder(const std::filesystem::path& folder) {
    ModuleFiles::applicationFolder = folder;
    game_identity::use();
    rt::SystemFacts facts = rt::systemFacts();
    facts.applicationFolder = folder.string();
    std::ifstream descriptor(folder / game_identity::DESCRIPTOR_FILE, std::ios::binary);
    std::stringstream text;
    text << descriptor.rdbuf();
    facts.appDescriptor = descriptor ? text.str()
                                     : "<application><id>com.pramvale.lr004</id><initialWindow>"
                                       "<aspectRatio>portrait</aspectRatio></initialWindow></application>";
    rt::setSystemFacts(facts);
}

int play(const Options& options, int argc, char** argv) {
    useApplicationFolder(options.appDir);
    auto stage = rt::make<rt::Stage>(375, 512);
    rt::Loop loop(std::make_shared<rt::SteadyClock>(), FRAME_RATE);
    loop.setStage(stage.get());
    const std::filesystem::path programFolder = std::filesystem::path(argv[0]).parent_path();
    StandInHost host(HostSettings::load(hostSettingsPath(argc, argv, programFolder)),
                     StandInHost::folderIn(rt::systemFacts().storageFolder), stage->designWidth(),
                     stage->designHeight());
    rt::WindowOptions windowOptions;
    windowOptions.title = "LR004 left-right";
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.dpi = options.dpi;
    windowOptions.screenshotAfterMs = options.screenshotAfterMs;
    windowOptions.screenshotPath = options.screenshotPath;
    // The host's banner has a strip of its own below the mini game's picture.
    windowOptions.strip = host.overlay()->bannerStrip();
    windowOptions.stripHeight = HostOverlay::BANNER_STRIP_HEIGHT;
    // The window reports the screen it opened as the device's, before the mini game reads it.
    rt::SdlWindow window(*stage, windowOptions);
    std::string problem;
    if (!rt::useSdlAudio(&problem)) std::cerr << "minigame_play: playing without sound: " << problem << "\n";
    rt::warmTextRendering();

    int result = 0;
    {
        LR004Standalone game(*stage, LR004Standalone::defaultModuleFile(), [&](LR004& g) {
            g.on(GameEvent::SMART_GAME_SUCCESS, [](rt::Event&) { std::cout << "LR004: success\n"; });
            g.on(GameEvent::SMART_GAME_FAIL, [&](rt::Event&) {
                std::cout << "LR004: fail\n";
                result = 3;
            });
            // Nobody pops a mini game that runs on its own: leaving closes the window.
            g.on(GameEvent::SMART_GAME_EXIT, [&](rt::Event&) { window.quit(); });
        });
        stage->addChild(host.overlay());
        host.start();
        window.run(loop);
    }
    stage->removeChildren();
    LoaderModule::releaseSharedArt();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "minigame_play: " << e.what() << "\n";
        return usage(argv[0]);
    }
    try {
        return play(options, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "minigame_play: " << e.what() << "\n";
        return 1;
    }
}
