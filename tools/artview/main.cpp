// Looking at art while it is made.
//
//   artview PACK                                  lists the pack's symbols and sounds
//   artview PACK SYMBOL [--scale=S]               shows the symbol in a window, playing
//   artview PACK SYMBOL --png=DIR [--frames=N] [--scale=S] [--touch]
//                                                 writes DIR/SYMBOL_001.png ... (transparent);
//                                                 --touch shows each frame held (gotoAndStop),
//                                                 tints what a press picks (one tint per object)
//                                                 and outlines marker boxes, hit_mc in red
//   artview --sheet=OUT.png [--columns=N] [--shrink=K] PICTURE.png...
//                                                 lays the pictures out in a grid of N columns
//                                                 (default 4), each shrunk K times (default 1)
//
// PACK is a packed module file, or an unpacked folder whose sounds are WAV files (art sources
// with sound recipes need packing with artpack first). The view is sized to everything
// the symbol draws over all its frames, with a margin, drawn at S (default 2) pixels per unit.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/render.h"
#include "rt/sdl_audio.h"
#include "rt/sdl_window.h"
#include "rt/stage.h"
#include "touch_overlay.h"

namespace {

// In the symbol's own units, so it grows with the scale: at scale 2 it is 20 pixels on each side.
constexpr double MARGIN = 10;

// Empty strings choose the mode in main: a `sheet` means the grid, no `symbol` means the listing,
// and no `pngDir` means the window.
struct Args {
    std::string pack, symbol, pngDir;
    double scale = 2;
    int frames = 0;  // 0: the symbol's own frame count
    bool touch = false;
    std::string sheet;
    std::vector<std::string> pictures;
    int columns = 4, shrink = 1;
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "artview: %s\nusage: artview PACK [SYMBOL [--scale=S] [--png=DIR [--frames=N] [--touch]]]\n"
                 "       artview --sheet=OUT.png [--columns=N] [--shrink=K] PICTURE.png...\n",
                 problem.c_str());
    std::exit(2);
}

// Reads the arguments in one pass from left to right. What a plain argument means depends on what
// came before it: after --sheet it is a picture, otherwise the pack and then the symbol. Bad input
// ends the program through usage with exit code 2, so a returned Args has passed the range checks.
Args parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--scale=", 0) == 0) {
            // The 8 is the length of "--scale=", and the other options skip their prefixes the
            // same way; a renamed option needs its number changed too.
            a.scale = std::atof(arg.c_str() + 8);
            // Written as a negation so that NaN is refused too, since both comparisons are false
            // for it. Text that is not a number becomes 0 and fails as well.
            if (!(a.scale > 0 && a.scale <= 16)) usage("--scale wants a number above 0, at most 16");
        } else if (arg.rfind("--png=", 0) == 0) {
            a.pngDir = arg.substr(6);
        } else if (arg.rfind("--frames=", 0) == 0) {
            a.frames = std::atoi(arg.c_str() + 9);
            // Refusing 0 keeps it free to mean "not given", which writeFrames replaces with the
            // symbol's own count.
            if (a.frames <= 0 || a.frames > 10000) usage("--frames wants a count from 1 to 10000");
        } else if (arg == "--touch") {
            a.touch = true;
        } else if (arg.rfind("--sheet=", 0) == 0) {
            a.sheet = arg.substr(8);
        } else if (arg.rfind("--columns=", 0) == 0) {
            a.columns = std::atoi(arg.c_str() + 10);
            if (a.columns <= 0 || a.columns > 100) usage("--columns wants a count from 1 to 100");
        } else if (arg.rfind("--shrink=", 0) == 0) {
            a.shrink = std::atoi(arg.c_str() + 9);
            if (a.shrink <= 0 || a.shrink > 16) usage("--shrink wants a factor from 1 to 16");
        } else if (arg.rfind("--", 0) == 0) {
            // Has to come after the known options, which also begin with "--". It keeps a mistyped
            // option from being taken as a pack or symbol name.
            usage("unknown option " + arg);
        } else if (!a.sheet.empty()) {
            a.pictures.push_back(arg);
        } else if (a.pack.empty()) {
            a.pack = arg;
        } else if (a.symbol.empty()) {
            a.symbol = arg;
        } else {
            usage("one symbol at a time");
        }
    }
    if (!a.sheet.empty()) {
        if (a.pictures.empty()) usage("--sheet wants the pictures to lay out");
        // In "a.png --sheet=out.png b.png" the first picture has already been taken as the pack,
        // so it would be missing from the sheet.
        if (!a.pack.empty()) usage("--sheet comes before the pictures");
    } else if (a.pack.empty()) {
        usage("which pack?");
    }
    return a;
}

std::shared_ptr<rt::ArtPack> openPack(const std::string& path) {
    return std::filesystem::is_directory(path) ? rt::ArtPack::fromDirectory(path) : rt::ArtPack::open(path);
}

// A symbol without info counts as one frame, so callers can still measure and draw it.
int frameCountOf(const rt::ArtPack& pack, const std::string& symbol) {
    const rt::ArtSymbolInfo* info = pack.info(symbol);
    return info != nullptr ? info->frameCount : 1;
}

// Everything the symbol draws over its frames as it plays by itself.
rt::Rect playedBounds(const rt::ArtPack& pack, const std::string& symbol, int frames) {
    // Measures on an instance and a loop of its own, so the instance that is drawn later has not
    // been played forward by the measuring.
    rt::Loop measuring;
    auto instance = pack.create(symbol);
    rt::Rect box = rt::Rect::none();
    for (int i = 0; i < frames; ++i) {
        // The box is taken before the step, so the starting frame counts: 3 frames are measured at
        // the start, after one step and after two.
        box = box.united(instance->bounds(nullptr));
        measuring.step();
    }
    // A symbol that draws nothing gets a 100 x 100 box around its origin, or 120 x 120 with the
    // margin, so the picture or window still has a usable size.
    if (!box.valid() || box.isEmpty()) box = {-50, -50, 100, 100};
    return {box.x - MARGIN, box.y - MARGIN, box.width + 2 * MARGIN, box.height + 2 * MARGIN};
}

void list(const rt::ArtPack& pack) {
    std::printf("%s\n", pack.name().c_str());
    for (const auto& name : pack.symbolNames()) {
        const rt::ArtSymbolInfo* info = pack.info(name);
        const bool clip = info != nullptr && info->kind == rt::ArtSymbolInfo::Kind::Clip;
        std::printf("  %-32s %s", name.c_str(), clip ? "clip" : "sprite");
        // `info` cannot be null here, because `clip` is true only after that test.
        if (clip) std::printf(", %d frames", info->frameCount);
        std::printf("\n");
    }
    for (const auto& name : pack.soundNames()) {
        auto sound = pack.sound(name);
        // A sound that comes back null is still listed, with a length of 0 ms.
        std::printf("  %-32s sound, %.0f ms\n", name.c_str(), sound ? sound->durationMs() : 0.0);
    }
}

// Writes one PNG per frame, all with the same box and view, so the symbol keeps its place from
// picture to picture. The first file that cannot be written ends the run with 1; those already
// written stay.
int writeFrames(const rt::ArtPack& pack, const Args& a) {
    const int frames = a.frames > 0 ? a.frames : frameCountOf(pack, a.symbol);
    const rt::Rect box = playedBounds(pack, a.symbol, frames);
    // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off: 120.3
    // units at scale 2 give 241 pixels.
    const int w = int(std::ceil(box.width * a.scale)), h = int(std::ceil(box.height * a.scale));
    std::filesystem::create_directories(a.pngDir);
    rt::Loop loop;
    auto instance = pack.create(a.symbol);
    // The right-hand matrix applies first: the box's corner moves to the origin, then everything
    // is scaled. With box.x = -60 and scale 2, x = -60 lands on pixel 0 and x = 0 on pixel 120.
    const rt::Matrix view = rt::Matrix::scaling(a.scale, a.scale) * rt::Matrix::translation(-box.x, -box.y);
    auto holder = rt::make<rt::Stage>(box.width, box.height);
    holder->addChild(instance);
    for (int i = 1; i <= frames; ++i) {
        char file[64];
        // Three digits keep the files in order by name up to 999; frame 1000 simply gets a longer
        // number.
        std::snprintf(file, sizeof file, "_%03d.png", i);
        const auto path = std::filesystem::path(a.pngDir) / (a.symbol + file);
        auto* clip = dynamic_cast<rt::Clip*>(instance.get());
        // File numbers and clip frames both start at 1, so _005.png shows frame 5 held. A symbol
        // that is not a clip has no frames to hold and is drawn as it is.
        if (a.touch && clip != nullptr) clip->gotoAndStop(i);
        auto picture = rt::drawToImage(*holder, w, h, view);
        if (a.touch) artview::markTouchAreas(*picture, *holder, *instance, view);
        if (!rt::writePng(*picture, path.string())) {
            std::fprintf(stderr, "artview: cannot write %s\n", path.c_str());
            return 1;
        }
        // Stepping after the drawing makes the first picture the symbol's starting state, in line
        // with playedBounds.
        loop.step();
    }
    std::printf("%d frames of %s, %d x %d, in %s\n", frames, a.symbol.c_str(), w, h, a.pngDir.c_str());
    return 0;
}

int show(const rt::ArtPack& pack, const Args& a) {
    const rt::Rect box = playedBounds(pack, a.symbol, std::max(1, frameCountOf(pack, a.symbol)));
    auto stage = rt::make<rt::Stage>(box.width, box.height);
    auto instance = pack.create(a.symbol);
    // Here the instance itself is moved so that the box's corner lies at the stage's origin;
    // writeFrames leaves it in place and shifts the view instead.
    instance->setPosition(-box.x, -box.y);
    stage->addChild(instance);
    rt::WindowOptions options;
    options.title = "artview: " + a.symbol;
    options.width = int(std::ceil(box.width * a.scale));
    options.height = int(std::ceil(box.height * a.scale));
    // Declared outside the try so that the window outlives it. The window holds on to the stage's
    // scene while running, and `stage`, declared earlier, is destroyed after it.
    std::unique_ptr<rt::SdlWindow> window;
    try {
        window = std::make_unique<rt::SdlWindow>(*stage, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artview: %s\n", e.what());
        return 1;
    }
    // The result is ignored, so the symbol is still shown when there is no sound.
    rt::useSdlAudio();
    // This loop gets a real clock and is driven by the window, while the measuring and PNG loops
    // are stepped by hand as fast as they can go.
    rt::Loop loop(std::make_shared<rt::SteadyClock>());
    window->run(loop);
    rt::setAudio(nullptr);
    return 0;
}

// Reads all the pictures before laying any out, since the cell size depends on the largest. One
// unreadable picture ends the run with no sheet written.
int writeSheet(const Args& a) {
    std::vector<rt::Image> pictures;
    for (const auto& path : a.pictures) {
        auto picture = rt::readPng(path);
        if (!picture) {
            std::fprintf(stderr, "artview: cannot read the picture %s\n", path.c_str());
            return 1;
        }
        pictures.push_back(std::move(*picture));
    }
    const rt::Image sheet = artview::contactSheet(pictures, a.columns, a.shrink);
    if (!rt::writePng(sheet, a.sheet)) {
        std::fprintf(stderr, "artview: cannot write %s\n", a.sheet.c_str());
        return 1;
    }
    std::printf("%zu pictures in %s, %d x %d\n", pictures.size(), a.sheet.c_str(), sheet.width, sheet.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Args a = parse(argc, argv);
    // Handled before a pack is opened, because a sheet has none.
    if (!a.sheet.empty()) return writeSheet(a);
    std::shared_ptr<rt::ArtPack> pack;
    try {
        pack = openPack(a.pack);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artview: %s\n", e.what());
        return 1;
    }
    if (a.symbol.empty()) {
        list(*pack);
        return 0;
    }
    // Both ways of drawing use what create returns without a null check, so an unknown name has to
    // be stopped here.
    if (!pack->hasSymbol(a.symbol)) {
        std::fprintf(stderr, "artview: %s has no symbol %s\n", pack->name().c_str(), a.symbol.c_str());
        return 1;
    }
    return a.pngDir.empty() ? show(*pack, a) : writeFrames(*pack, a);
}
