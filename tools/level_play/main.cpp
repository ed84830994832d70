// level_play: one level module run on its own, the way a developer tries a level without the
// front end. The level's document is the root of the stage, so it starts in debug mode and its
// mini-game request is answered with success at once. Its data goes to a storage folder of the
// launcher's own, so the debug wipe at start never touches a player's data. In a window the
// stand-in host shows the advertisements and messages the level asks for.
//
//   level_play [--level=N] [--app-dir=DIR] [--storage=DIR] [--size=WxH | --device=DEVICE]
//              [--screenshot=PATH [--after=MS]] [--headless] [--host-settings=FILE]
//              [--show-redraw]
//
// --level        which level, 1 to 4 (1 when left out)
// --app-dir      the folder that holds "swfs/" (the build's own when left out)
// --storage      where the run keeps its data (beside the game's, named "-level-play")
// --size         the screen in pixels (the display's density)
// --device       phone, tablet or WIDTHxHEIGHT@DPI: that device's screen and density
// --screenshot   writes the frame at --after milliseconds (3000 when left out) as a PNG and ends
// --headless     no window and no host: a manual clock moves straight to the screenshot
//                (needs --screenshot)
// --host-settings the stand-in host's settings (host-settings.json beside the program)
// --show-redraw  outlines the rectangles each frame draws again
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "design/LevelStandalone.h"
#include "game/LoaderModule.h"
#include "host/HostSettings.h"
#include "host/StandInHost.h"
#include "layout/GameIdentity.h"
#include "rt/device.h"
#include "rt/headless.h"
#include "rt/loop.h"
#include "rt/render.h"
#include "rt/sdl_audio.h"
#include "rt/sdl_window.h"
#include "rt/sound.h"
#include "rt/stage.h"
#include "rt/system.h"

namespace {

constexpr double DESIGN_WIDTH = 375, DESIGN_HEIGHT = 512;
constexpr std::int64_t DEFAULT_SCREENSHOT_AFTER_MS = 3000;

struct Args {
    int level = 1;
    std::string appDir;
    std::string storage;
    int width = 0, height = 0;
    double dpi = 0;
    std::string screenshot;
    std::int64_t afterMs = DEFAULT_SCREENSHOT_AFTER_MS;
    bool headless = false;
    bool showRedraw = false;
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "level_play: %s\nusage: level_play [--level=N] [--app-dir=DIR] [--storage=DIR]\n"
                 "                  [--size=WxH | --device=phone|tablet|WIDTHxHEIGHT@DPI]\n"
                 "                  [--screenshot=PATH [--after=MS]] [--headless] [--show-redraw]\n",
                 problem.c_str());
    std::exit(2);
}

long long number(const std::string& text, const char* what) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') usage(std::string(what) + " wants a number");
    return v;
}

Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto startsWith = [&](const char* prefix) { return arg.rfind(prefix, 0) == 0; };
        auto value = [&](const char* prefix) { return arg.substr(std::string(prefix).size()); };
        if (startsWith("--level=")) {
            a.level = static_cast<int>(number(value("--level="), "--level"));
            if (a.level < 1 || a.level > 4) usage("--level is 1 to 4");
        } else if (startsWith("--app-dir=")) {
            a.appDir = value("--app-dir=");
        } else if (startsWith("--storage=")) {
            a.storage = value("--storage=");
            if (a.storage.empty()) usage("--storage wants a folder");
        } else if (startsWith("--size=")) {
            if (std::sscanf(value("--size=").c_str(), "%dx%d", &a.width, &a.height) != 2 || a.width <= 0 ||
                a.height <= 0)
                usage("--size wants WIDTHxHEIGHT, like 750x1024");
        } else if (startsWith("--device=")) {
            const auto device = rt::parseDevice(value("--device="));
            if (!device) usage("--device wants phone, tablet or WIDTHxHEIGHT@DPI");
            a.width = device->width;
            a.height = device->height;
            a.dpi = device->dpi;
        } else if (startsWith("--screenshot=")) {
            a.screenshot = value("--screenshot=");
            if (a.screenshot.empty()) usage("--screenshot wants a file name");
        } else if (startsWith("--after=")) {
            a.afterMs = number(value("--after="), "--after");
            if (a.afterMs < 0) usage("--after wants milliseconds");
        } else if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--show-redraw") {
            a.showRedraw = true;
        } else if (!startsWith("--host-settings=")) {
            usage("unknown argument " + arg);
        }
    }
    if (a.headless && a.screenshot.empty()) usage("--headless needs --screenshot");
    return a;
}

// The system as detected, but with the application folder and the storage of this run: the
// debug run wipes its data folder at start, and that must never be a player's. The folder's
// descriptor says the game is portrait (a plain one of our own when it has none).
void setUpSystem(const Args& args, int screenW, int screenH) {
    game_identity::use();
    rt::SystemFacts facts = rt::detectSystemFacts();
    if (!args.appDir.empty())
        facts.applicationFolder = args.appDir;
    else if (!std::getenv(game_identity::APP_DIR_VARIABLE))
        facts.applicationFolder = LEVEL_PLAY_DEFAULT_APP_DIR;
    std::ifstream descriptor(std::filesystem::path(facts.applicationFolder) / game_identity::DESCRIPTOR_FILE,
                             std::ios::binary);
    std::stringstream text;
    text << descriptor.rdbuf();
    facts.appDescriptor = descriptor ? text.str()
                                     : "<application><id>com.pramvale.care</id><initialWindow>"
                                       "<aspectRatio>portrait</aspectRatio></initialWindow></application>";
    const std::filesystem::path storage = args.storage.empty()
                                              ? std::filesystem::path(facts.storageFolder + "-level-play")
                                              : std::filesystem::path(args.storage);
    facts.storageFolder = storage.string();
    facts.debugStorageFolder = (storage / "debug").string();
    if (screenW > 0) {
        facts.fullScreenWidth = screenW;
        facts.fullScreenHeight = screenH;
        facts.dpi = args.dpi;
    }
    rt::setSystemFacts(facts);
}

int runHeadless(const Args& args) {
    rt::Headless::Options options;
    options.designWidth = DESIGN_WIDTH;
    options.designHeight = DESIGN_HEIGHT;
    if (args.width > 0) {
        options.screenWidth = args.width;
        options.screenHeight = args.height;
    }
    setUpSystem(args, options.screenWidth, options.screenHeight);
    rt::Headless game(options);
    {
        pramvale::LevelStandalone level(game.stage(), pramvale::LevelStandalone::moduleFileOf(args.level));
        game.advance(args.afterMs);
        if (!game.saveScreenshot(args.screenshot)) {
            std::fprintf(stderr, "level_play: cannot write %s\n", args.screenshot.c_str());
            return 1;
        }
    }
    rt::SoundLibrary::instance().clear();
    return 0;
}

int runInWindow(const Args& args, int argc, char** argv) {
    setUpSystem(args, 0, 0);
    auto stage = rt::make<rt::Stage>(DESIGN_WIDTH, DESIGN_HEIGHT);
    rt::WindowOptions options;
    options.title = std::string(game_identity::WINDOW_TITLE) + " - level " + std::to_string(args.level);
    options.width = args.width;
    options.height = args.height;
    options.dpi = args.dpi;
    options.showRedraw = args.showRedraw;
    if (!args.screenshot.empty()) {
        options.screenshotAfterMs = args.afterMs;
        options.screenshotPath = args.screenshot;
    }
    rt::Loop loop(std::make_shared<rt::SteadyClock>());
    loop.setStage(stage.get());
    const std::filesystem::path programFolder = std::filesystem::path(argv[0]).parent_path();
    StandInHost host(HostSettings::load(hostSettingsPath(argc, argv, programFolder)),
                     StandInHost::folderIn(rt::systemFacts().storageFolder), DESIGN_WIDTH, DESIGN_HEIGHT);
    // The host's banner has a strip of its own below the level's picture.
    options.strip = host.overlay()->bannerStrip();
    options.stripHeight = HostOverlay::BANNER_STRIP_HEIGHT;
    std::unique_ptr<rt::SdlWindow> window;
    try {
        window = std::make_unique<rt::SdlWindow>(*stage, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_play: %s\n", e.what());
        return 1;
    }
    std::string problem;
    if (!rt::useSdlAudio(&problem)) std::fprintf(stderr, "level_play: sound is off (%s)\n", problem.c_str());
    rt::warmTextRendering();
    {
        pramvale::LevelStandalone level(*stage, pramvale::LevelStandalone::moduleFileOf(args.level));
        stage->addChild(host.overlay());
        host.start();
        window->run(loop);
    }
    stage->removeChildren();
    LoaderModule::releaseSharedArt();
    // Sound and window close before the stage and the statics go.
    rt::SoundLibrary::instance().clear();
    rt::setAudio(nullptr);
    window.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Args args = parse(argc, argv);
    try {
        return args.headless ? runHeadless(args) : runInWindow(args, argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_play: %s\n", e.what());
        return 1;
    }
}
