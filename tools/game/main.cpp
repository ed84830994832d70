// The desktop program. Until the game's front end exists it opens the window on the framework's
// loading screen from the shared art pack (or on a simple stand-in scene when the pack has not
// been built), plays the click sound on every tap, and runs the frame loop.
//
//   game [--pack=PATH] [--title=TEXT] [--size=WxH] [--screenshot-after=MS PATH] [--log-pointer]
//
// --log-pointer prints "ready" once the window is up and a line per pointer action, for
// scripted runs under a virtual display.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "rt/art_pack.h"
#include "rt/loop.h"
#include "rt/render.h"
#include "rt/sdl_audio.h"
#include "rt/sdl_window.h"
#include "rt/sound.h"
#include "rt/stage.h"

namespace {

constexpr double DESIGN_WIDTH = 375, DESIGN_HEIGHT = 512;
constexpr const char* FRAMEWORK_PACK = "framework.pack";

struct Args {
    std::string pack;
    rt::WindowOptions window;
    bool logPointer = false;
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "game: %s\nusage: game [--pack=PATH] [--title=TEXT] [--size=WxH] [--screenshot-after=MS PATH] "
        "[--log-pointer]\n",
        problem.c_str());
    std::exit(2);
}

Args parse(int argc, char** argv) {
    Args a;
    a.window.title = "Pramvale";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const std::string& prefix) { return arg.substr(prefix.size()); };
        if (arg.rfind("--pack=", 0) == 0) {
            a.pack = value("--pack=");
        } else if (arg.rfind("--title=", 0) == 0) {
            a.window.title = value("--title=");
        } else if (arg.rfind("--size=", 0) == 0) {
            if (std::sscanf(value("--size=").c_str(), "%dx%d", &a.window.width, &a.window.height) != 2 ||
                a.window.width <= 0 || a.window.height <= 0)
                usage("--size wants WIDTHxHEIGHT, like 750x1024");
        } else if (arg.rfind("--screenshot-after=", 0) == 0) {
            char* end = nullptr;
            const std::string ms = value("--screenshot-after=");
            a.window.screenshotAfterMs = std::strtoll(ms.c_str(), &end, 10);
            if (ms.empty() || *end != '\0' || a.window.screenshotAfterMs < 0 || i + 1 >= argc)
                usage("--screenshot-after wants milliseconds and then the PNG path");
            a.window.screenshotPath = argv[++i];
        } else if (arg == "--log-pointer") {
            a.logPointer = true;
        } else {
            usage("unknown argument " + arg);
        }
    }
    return a;
}

std::string findPack(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* dir = std::getenv("PRAMVALE_APP_DIR")) {
        auto p = std::filesystem::path(dir) / "swfs" / FRAMEWORK_PACK;
        if (std::filesystem::exists(p)) return p.string();
    }
    auto built = std::filesystem::path(GAME_DEFAULT_SWFS_DIR) / FRAMEWORK_PACK;
    return std::filesystem::exists(built) ? built.string() : "";
}

// The loading screen as the loader shows it: the background stretched over the design area,
// the bead clip in the middle, 60 points wide on a phone 375 points wide, and kept round on the
// stretched stage.
bool showLoadingScreen(rt::Stage& stage, const rt::ArtPack& pack, int screenW, int screenH) {
    if (!pack.hasSymbol("ModuleLoadingBG_C") || !pack.hasSymbol("ModuleLoading_C")) return false;
    auto background = pack.create("ModuleLoadingBG_C");
    background->setWidth(DESIGN_WIDTH);
    background->setHeight(DESIGN_HEIGHT);
    stage.addChild(background);
    auto beads = pack.create("ModuleLoading_C");
    const double sx = screenW / DESIGN_WIDTH, sy = screenH / DESIGN_HEIGHT;
    beads->setWidth(60 * DESIGN_WIDTH / 375);
    beads->setScaleY(beads->scaleX() * sx / sy);
    beads->setPosition(DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2);
    stage.addChild(beads);
    return true;
}

void showStandInScene(rt::Stage& stage) {
    auto scene = rt::make<rt::Shape>();
    scene->fillRect({0, 0, DESIGN_WIDTH, DESIGN_HEIGHT}, 0xBFE6F7);
    scene->fillEllipse({-80, 380, 330, 220}, 0x9ED9B4);
    scene->fillEllipse({150, 400, 320, 200}, 0x8ACFA3);
    scene->fillEllipse({280, 40, 60, 60}, 0xFFE08A);
    scene->fillRoundRect({88, 200, 200, 80}, 40, 40, 0xFFFFFF, 0.85);
    stage.addChild(scene);
    auto title = rt::make<rt::TextField>();
    title->setText("Pramvale 你好！");
    title->fontSize = 26;
    title->color = 0x4A3F5C;
    title->align = rt::TextField::Align::Center;
    title->box = {88, 222, 200, 40};
    stage.addChild(title);
}

}  // namespace

int main(int argc, char** argv) {
    Args args = parse(argc, argv);
    auto stage = rt::make<rt::Stage>(DESIGN_WIDTH, DESIGN_HEIGHT);
    if (args.logPointer)
        args.window.onPointer = [](const std::string& action, rt::Point p) {
            std::printf("pointer %s %.1f %.1f\n", action.c_str(), p.x, p.y);
            std::fflush(stdout);
        };

    std::unique_ptr<rt::SdlWindow> window;
    try {
        window = std::make_unique<rt::SdlWindow>(*stage, args.window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 1;
    }
    std::string problem;
    if (!rt::useSdlAudio(&problem)) std::fprintf(stderr, "game: sound is off (%s)\n", problem.c_str());
    if (auto font = rt::checkCjkFont(); !font.ok) std::fprintf(stderr, "game: %s\n", font.problem.c_str());

    rt::Loop loop(std::make_shared<rt::SteadyClock>());
    loop.setStage(stage.get());

    std::shared_ptr<rt::ArtPack> pack;
    if (const std::string path = findPack(args.pack); !path.empty()) {
        try {
            pack = rt::ArtPack::open(path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game: %s\n", e.what());
        }
    }
    if (!pack || !showLoadingScreen(*stage, *pack, window->screenWidth(), window->screenHeight()))
        showStandInScene(*stage);
    if (pack) pack->addSoundsTo(rt::SoundLibrary::instance());
    stage->on(rt::events::CLICK, [](rt::Event&) { rt::SoundLibrary::instance().playEffect("Sound_Click1"); });

    if (args.logPointer) {
        std::printf("ready %dx%d\n", window->screenWidth(), window->screenHeight());
        std::fflush(stdout);
    }
    window->run(loop);

    // Sound and window close before the stage and the statics go.
    rt::SoundLibrary::instance().clear();
    rt::setAudio(nullptr);
    window.reset();
    return 0;
}
