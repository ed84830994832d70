// The game on the desktop: a window showing the 375 x 512 design area stretched to the device
// screen, sound through SDL, the stand-in for the velkit host, and the main module.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "GameCore.h"
#include "LaunchOptions.h"
#include "SoundAssets.h"
#include "game/LoaderModule.h"
#include "host/HostSettings.h"
#include "host/StandInHost.h"
#include "layout/GameIdentity.h"
#include "rt/loop.h"
#include "rt/sdl_audio.h"
#include "rt/sdl_window.h"
#include "rt/shown_objects.h"
#include "rt/stage.h"
#include "rt/system.h"

namespace {

constexpr double FRAME_RATE = 30;  // the art's animations are made for 30 frames a second

int play(const LaunchOptions& options, int argc, const char* const* argv) {
    game_identity::use();
    auto stage = rt::make<rt::Stage>(GameCore::DESIGN_WIDTH, GameCore::DESIGN_HEIGHT);
    rt::Loop loop(std::make_shared<rt::SteadyClock>(), FRAME_RATE);
    loop.setStage(stage.get());
    const rt::SystemFacts& facts = rt::systemFacts();
    // A debug run keeps the host's files apart too, beside its own wiped data.
    const std::filesystem::path storage = options.debug ? facts.debugStorageFolder : facts.storageFolder;
    StandInHost host(HostSettings::load(hostSettingsPath(argc, argv, facts.applicationFolder)),
                     StandInHost::folderIn(storage), stage->designWidth(), stage->designHeight());

    // The window reports the screen it opened as the device's, before the game reads it; the
    // host's banner has a strip of its own below the game's picture.
    rt::WindowOptions windowOptions;
    windowOptions.title = game_identity::WINDOW_TITLE;
    if (options.device) {
        windowOptions.width = options.device->width;
        windowOptions.height = options.device->height;
        windowOptions.dpi = options.device->dpi;
    }
    windowOptions.strip = host.overlay()->bannerStrip();
    windowOptions.stripHeight = HostOverlay::BANNER_STRIP_HEIGHT;
    windowOptions.showRedraw = options.showRedraw;
    rt::SdlWindow window(*stage, windowOptions);
    std::optional<rt::ShownObjectsOnSignal> shownObjects;
    if (!options.shownObjectsFile.empty()) {
        // In window pixels, as a press through the window system lands: a device larger than the
        // desktop keeps its screen but is shown smaller.
        const rt::Point from = window.windowToStage({0, 0}), to = window.windowToStage({1000, 1000});
        shownObjects.emplace(*stage, options.shownObjectsFile, 1000 / (to.x - from.x),
                             1000 / (to.y - from.y));
    }
    std::string problem;
    if (!rt::useSdlAudio(&problem)) std::cerr << "pramvale: playing without sound: " << problem << "\n";

    // The framework's art is read now, so that a broken pack stops the start with its error
    // instead of leaving every later screen without it.
    LibAssets::pack();
    auto game = rt::make<GameCore>(*stage, options.debug);
    stage->addChild(game);
    stage->addChild(host.overlay());
    host.start();

    window.run(loop);

    // The game goes first, while the loop, the host and the sound are still there.
    stage->removeChildren();
    game.reset();
    LoaderModule::releaseSharedArt();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    try {
        options = LaunchOptions::parse(argc, argv);
    } catch (const LaunchOptionsError& e) {
        std::cerr << "pramvale: " << e.what() << "\n" << LaunchOptions::usage(argv[0]);
        return 2;
    }
    if (options.help) {
        std::cout << LaunchOptions::usage(argv[0]);
        return 0;
    }
    try {
        return play(options, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pramvale: " << e.what() << "\n";
        return 1;
    }
}
