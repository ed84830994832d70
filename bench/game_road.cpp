// The whole game's road, measured: the built game (the main module, the four level modules, the
// mini game and the packs in <build>/swfs/) with the stand-in host, headless on a manual clock,
// every frame drawn with Cairo at 750 x 1024 (or --size) as the desktop window draws it: only
// what changed is drawn again (--whole: every frame drawn afresh, the way it was done before). A scripted
// finger goes from the start screen to level select, into levels 2, 3 and 4 and straight out again, then
// through level 1's three scenes and the mini game (lost once, then won) to the end panel, home, and back to
// the start screen. It prints:
//   - the time from the program's start to the first drawn frame of the start screen;
//   - the time to enter each level, the 1000 ms wait excluded: the game's own work from the
//     level button's tap to the level's first scene drawn (the clock jumps over every wait);
//   - frame times (tick and drawing) of each scene, and of scene one with the food bar and with
//     the juicer open while something is dragged round, and with the juicer running (its blade
//     spins; --hold-spin draws the same stretch with every turn under the juicer held at 0);
//   - the peak resident memory over the whole road.
//
// --entries-only stops the road once the four levels are entered (for profiling the entries).
// --trace=FILE writes a line for every frame stepped: its time, drawing time, the redrawn
// rectangles and the stretches it counts for (to find what the slowest frames draw).
//
//   bench_game_road [--frames=N] [--png=FOLDER] [--size=WxH] [--whole] [--hold-spin]
//                   [--entries-only] [--trace=FILE] [--host-settings=FILE]
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LR004.h"
#include "design/FoodBarPanel.h"
#include "design/JuicerPanel.h"
#include "design/Level.h"
#include "frontend/EndPanel.h"
#include "frontend/GameCore.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/LevelModule.h"
#include "game/LoaderModule.h"
#include "game/SmartGameModule.h"
#include "game_road/Finger.h"
#include "game_road/FrameMeter.h"
#include "game_road/LevelPlay.h"
#include "game_road/MiniGamePlay.h"
#include "host/HostSettings.h"
#include "host/StandInHost.h"
#include "layout/GameIdentity.h"
#include "rt/headless.h"
#include "rt/render.h"
#include "rt/system.h"

namespace {

using Clock = std::chrono::steady_clock;
using road::FrameLog;
using road::FrameStats;
using road::need;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double currentRssMiB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// How long the process had been running, program loading included, in the kernel's clock
// ticks (10 ms steps); negative when it cannot be read.
double processAgeMs() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields counted from after its closing parenthesis.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string skipped;
    for (int field = 3; field < 22; ++field) fields >> skipped;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return -1;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = double(boot.tv_sec) * 1000 + double(boot.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Memory at a point of the road: the peak so far, the resident set now, the heap in use and the
// renderer's caches (rasters of vector art, scaled bitmaps).
struct Memory {
    std::string where;
    double peakMiB, nowMiB, heapMiB, renderCacheMiB;
};
Memory memoryNow(const std::string& where) {
    return {where, peakRssMiB(), currentRssMiB(), double(mallinfo2().uordblks) / (1 << 20),
            double(rt::renderCacheBytes()) / (1 << 20)};
}

struct Options {
    int frames = 300;
    std::string pngFolder;
    int width = road::FrameMeter::SCREEN_WIDTH, height = road::FrameMeter::SCREEN_HEIGHT;
    bool whole = false;
    bool holdSpin = false;
    bool entriesOnly = false;
    std::string traceFile;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--frames=", 0) == 0) o.frames = std::max(30, std::atoi(a.c_str() + 9));
        if (a.rfind("--png=", 0) == 0) o.pngFolder = a.substr(6);
        if (a.rfind("--size=", 0) == 0 &&
            (std::sscanf(a.c_str() + 7, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0 ||
             o.width > 8192 || o.height > 8192))
            throw std::invalid_argument("--size wants WIDTHxHEIGHT, like 1536x2048");
        if (a == "--whole") o.whole = true;
        if (a == "--hold-spin") o.holdSpin = true;
        if (a == "--entries-only") o.entriesOnly = true;
        if (a.rfind("--trace=", 0) == 0) o.traceFile = a.substr(8);
    }
    return o;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "game-road-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct LevelEntry {
    int level = 0;
    double tapMs = 0, ticksMs = 0, longestTickMs = 0, drawMs = 0;
    int ticks = 0;
    double totalMs() const { return tapMs + ticksMs + drawMs; }
};

struct Results {
    double firstFrameMs = -1, firstFrameDrawMs = 0, gameMadeMs = 0, processAgeAtFirstFrameMs = -1;
    std::vector<LevelEntry> entries;
    std::deque<FrameLog> logs;  // in road order; a deque, so open logs stay where they are
    std::vector<Memory> memory;
    std::string stoppedAt;
};

// The road on the game, after its first frame. Everything it learns goes into results as it
// goes, so a road stopped half-way still reports what it measured.
class Road {
  public:
    Road(rt::Headless& app, road::FrameMeter& meter, GameCore& game, const Options& options, Results& results)
        : app_(app), meter_(meter), game_(game), finger_(app, meter), options_(options), results_(results) {}

    void run() {
        logFrames("start screen, still", [&] { finger_.frames(options_.frames / 2); });
        finger_.click(need(game_.startScene(), "startBtn"));
        finger_.waitFor([&] { return game_.stackLength() == 2; }, "level select");
        finger_.wait(500);
        logFrames("level select, still", [&] { finger_.frames(options_.frames / 2); });
        note("level select");

        // Each level entered once cold and left from scene one; level 1 is played last.
        for (int n : {2, 3, 4}) {
            enterLevel(n);
            finger_.wait(500);
            road::LevelPlay(finger_, level()).leaveFromSceneOne();
            backAtLevelSelect();
        }
        enterLevel(1);
        note("levels entered");
        if (options_.entriesOnly) return;
        playLevelOne();
        note("level 1 left");

        finger_.click(need(game_.levelsScene(), "AssetshomeBtn"), 6000);
        finger_.waitFor([&] { return game_.stackLength() == 1; }, "the start screen again");
        finger_.wait(1000);
        note("back at the start screen");
    }

  private:
    pramvale::Level& level() {
        LevelModule* loader = game_.currentLevel();
        auto* doc = loader ? dynamic_cast<pramvale::Level*>(loader->content()) : nullptr;
        if (!doc) throw road::RoadStopped("no level is shown");
        return *doc;
    }

    void note(const std::string& where) { results_.memory.push_back(memoryNow(where)); }

    FrameLog& newLog(const std::string& name) {
        results_.logs.push_back(FrameLog{name, {}, {}});
        return results_.logs.back();
    }
    template <class F>
    void logFrames(const std::string& name, F&& play) {
        FrameLog& log = newLog(name);
        meter_.open(log);
        try {
            play();
        } catch (...) {
            meter_.close(log);
            throw;
        }
        meter_.close(log);
        savePng(name);
    }
    void savePng(const std::string& name) {
        if (options_.pngFolder.empty()) return;
        std::string file;
        for (char c : name) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        meter_.savePng((std::filesystem::path(options_.pngFolder) / (file + ".png")).string());
    }

    // From the tap on the level button to the first frame that shows the level's scene. The
    // clock jumps from frame to frame and only the game's work is timed: the tap, every tick
    // (the slide, the 1000 ms wait, the load, the first step of the fade-in) with drawing off,
    // and the one frame drawn at the end.
    void enterLevel(int n) {
        rt::DisplayObject& button = need(game_.levelsScene(), "level_" + std::to_string(n));
        finger_.waitFor([&] { return finger_.answers(button); }, "level button " + std::to_string(n), 6000);
        const rt::Point p = *finger_.pointOn(button);
        LevelEntry entry;
        entry.level = n;
        meter_.setDrawing(false);
        const auto tapStart = Clock::now();
        finger_.press(p);
        finger_.release(p);
        entry.tapMs = msBetween(tapStart, Clock::now());
        auto sceneShows = [&] {
            LevelModule* loader = game_.currentLevel();
            auto* doc = loader ? dynamic_cast<pramvale::Level*>(loader->content()) : nullptr;
            return doc && doc->currentScene() && doc->alpha() > 0;
        };
        const std::int64_t giveUp = app_.loop().now() + 5000;
        while (!sceneShows()) {
            if (app_.loop().now() > giveUp) {
                meter_.setDrawing(true);
                throw road::RoadStopped("level " + std::to_string(n) + " did not show within 5000 ms");
            }
            const double ms = meter_.step();
            entry.ticksMs += ms;
            entry.longestTickMs = std::max(entry.longestTickMs, ms);
            ++entry.ticks;
        }
        entry.drawMs = meter_.drawNow();
        meter_.setDrawing(true);
        results_.entries.push_back(entry);
        savePng("level " + std::to_string(n) + " first frame");
    }

    void backAtLevelSelect() {
        finger_.waitFor([&] { return game_.currentLevel() == nullptr && game_.stackLength() == 2; },
                        "level select again", 6000);
        finger_.wait(500);
    }

    void playLevelOne() {
        road::LevelPlay play(finger_, level());
        auto foodBarOpen = [&](pramvale::PartOne& scene) {
            pramvale::FoodBarPanel& bar = *scene.foodBar();
            finger_.wait(600);
            // A food that is not wanted, so letting it go anywhere only sends it back.
            rt::DisplayObject* food = nullptr;
            for (int k = 1; k <= pramvale::FoodBarPanel::FOOD_COUNT && !food; ++k) {
                auto* candidate = bar.row()->childByName("tool" + std::to_string(k));
                if (candidate && k != bar.wantedFood() && finger_.answers(*candidate)) food = candidate;
            }
            if (!food) throw road::RoadStopped("no food of the bar can be taken");
            logFrames("scene one, food bar open, a food dragged round",
                      [&] { finger_.circle(*food, 30, options_.frames); });
            finger_.waitFor([&] { return bar.foodInHand() == nullptr; }, "the food back in the bar");
        };
        auto juicerOpen = [&](pramvale::PartOne& scene) {
            pramvale::JuicerPanel& juicer = *scene.juicerPanel();
            auto& fruit = need(juicer.art(), "tool" + std::to_string(juicer.recipe().front()));
            logFrames("scene one, juicer open, a fruit dragged round",
                      [&] { finger_.circle(fruit, 20, options_.frames); });
            finger_.wait(1000);
        };
        auto juicerRuns = [&](pramvale::PartOne& scene, const std::function<void()>& stretch) {
            if (options_.holdSpin) meter_.holdTurnsUnder(scene.juicerPanel()->art());
            logFrames(
                options_.holdSpin ? "scene one, juicer running, spin held" : "scene one, juicer running",
                stretch);
            meter_.holdTurnsUnder(nullptr);
        };
        logFrames("scene one, played", [&] { play.playSceneOne(foodBarOpen, juicerOpen, juicerRuns); });
        note("scene one");
        logFrames("scene two, played", [&] { play.playSceneTwo(); });
        note("scene two");
        logFrames("scene three, played to the mini game", [&] { play.playSceneThreeToIcon(); });
        note("scene three to the mini game");
        logFrames("mini game, lost once then won", [&] {
            play.pressIcon();
            finger_.waitFor(
                [&] {
                    return game_.currentSmartGame() &&
                           dynamic_cast<LR004*>(game_.currentSmartGame()->content());
                },
                "the mini game", 6000);
            road::MiniGamePlay(finger_, *dynamic_cast<LR004*>(game_.currentSmartGame()->content()))
                .play(true);
            finger_.waitFor([&] { return game_.currentSmartGame() == nullptr; }, "the mini game left");
            finger_.wait(500);
        });
        logFrames("scene three, finished", [&] {
            play.finishSceneThree();
            finger_.waitFor([&] { return game_.endPanel() && game_.endPanel()->isOpen(); }, "the end panel",
                            6000);
            finger_.wait(600);
        });
        note("the mini game and scene three");
        logFrames("end panel, still", [&] { finger_.frames(options_.frames / 2); });
        finger_.click(need(game_.endPanel()->art(), "home_btn"));
        backAtLevelSelect();
    }

    rt::Headless& app_;
    road::FrameMeter& meter_;
    GameCore& game_;
    road::Finger finger_;
    const Options& options_;
    Results& results_;
};

void printResults(const Results& r, const Options& o, const std::vector<std::string>& errors) {
    std::printf("Whole-game road, %dx%d, %s, %s\n\n", o.width, o.height,
                o.whole ? "every frame drawn whole" : "only what changed drawn again",
#ifdef NDEBUG
                "optimised build"
#else
                "UNOPTIMISED build (figures not representative)"
#endif
    );
    std::printf("Start to the first drawn frame of the start screen: %.1f ms (goal < 300)\n", r.firstFrameMs);
    std::printf("  set-up to the main module made %.1f ms, first frame drawn %.1f ms", r.gameMadeMs,
                r.firstFrameDrawMs);
    if (r.processAgeAtFirstFrameMs >= 0)
        std::printf("; process age then, program loading included: %.0f ms (10 ms steps)",
                    r.processAgeAtFirstFrameMs);
    std::printf("\n\n");

    double worstEntry = 0;
    std::printf("Entering a level, the 1000 ms wait excluded (goal <= 50 ms):\n");
    std::printf("  %-8s %8s %8s %8s %13s %12s\n", "level", "total", "tap", "ticks", "longest tick",
                "first draw");
    for (const auto& e : r.entries) {
        std::printf("  %-8d %6.1fms %6.1fms %6.1fms %11.1fms %10.1fms   (%d ticks)\n", e.level, e.totalMs(),
                    e.tapMs, e.ticksMs, e.longestTickMs, e.drawMs, e.ticks);
        worstEntry = std::max(worstEntry, e.totalMs());
    }
    std::printf("\n");

    std::printf(
        "Frame time, tick and drawing (goal: 95th percentile <= 4 ms at 750x1024, <= 8 ms at 1536x2048):\n");
    std::printf("  %-48s %6s %8s %8s %8s %10s\n", "", "frames", "median", "p95", "max", "draw p95");
    const FrameLog* busiest = nullptr;
    double busiestP95 = -1;
    for (const auto& log : r.logs) {
        const FrameStats s = FrameStats::of(log.frameMs);
        const FrameStats d = FrameStats::of(log.drawMs);
        std::printf("  %-48s %6zu %6.2fms %6.2fms %6.2fms %8.2fms\n", log.name.c_str(), s.frames, s.median,
                    s.p95, s.max, d.p95);
        if (s.frames > 0 && s.p95 > busiestP95) {
            busiestP95 = s.p95;
            busiest = &log;
        }
    }
    std::printf("\n");

    std::printf("Peak resident memory (goal <= 100 MiB at 750x1024):\n");
    std::printf("  %-34s %9s %9s %9s %13s\n", "after", "peak", "resident", "heap", "render caches");
    for (const auto& m : r.memory)
        std::printf("  %-34s %5.1f MiB %5.1f MiB %5.1f MiB %9.1f MiB\n", m.where.c_str(), m.peakMiB, m.nowMiB,
                    m.heapMiB, m.renderCacheMiB);
    std::printf("\n");

    std::printf(
        "Summary: first frame %.1f ms; slowest level entry %.1f ms; busiest scene \"%s\" p95 %.2f ms; "
        "peak memory %.1f MiB\n",
        r.firstFrameMs, worstEntry, busiest ? busiest->name.c_str() : "-", busiestP95, peakRssMiB());
    if (!r.stoppedAt.empty()) std::printf("THE ROAD STOPPED: %s\n", r.stoppedAt.c_str());
    if (!errors.empty()) {
        std::printf("%zu errors were reported on the way, the first:\n", errors.size());
        for (std::size_t i = 0; i < errors.size() && i < 10; ++i) std::printf("  %s\n", errors[i].c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto programStart = Clock::now();

    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "bench_game_road: %s\n", e.what());
        return 2;
    }
    if (!options.pngFolder.empty()) std::filesystem::create_directories(options.pngFolder);

    // The game as built, with a storage of its own for this run (a first start, every time).
    TempFolder storage;
    game_identity::use();
    if (!std::getenv(game_identity::APP_DIR_VARIABLE))
        setenv(game_identity::APP_DIR_VARIABLE, GAME_APP_DIR, 1);
    setenv(game_identity::STORAGE_DIR_VARIABLE, (storage.path() / "data").c_str(), 1);
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    });

    Results results;
    int status = 0;
    {
        // What the program does before its first frame, with the window's part done headless: the
        // device facts with the window's screen, the fonts warmed, the stage and loop, the host and
        // the main module, then one tick and its frame.
        rt::SystemFacts facts = rt::detectSystemFacts();
        facts.fullScreenWidth = options.width;
        facts.fullScreenHeight = options.height;
        rt::setSystemFacts(facts);
        rt::warmTextRendering();
        rt::Headless app(
            {GameCore::DESIGN_WIDTH, GameCore::DESIGN_HEIGHT, 30, options.width, options.height});
        road::FrameMeter meter(app.loop(), app.stage(), options.width, options.height, options.whole);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(
            options.traceFile.empty() ? nullptr : std::fopen(options.traceFile.c_str(), "w"), &std::fclose);
        meter.traceTo(trace.get());
        auto host = std::make_unique<StandInHost>(
            HostSettings::load(hostSettingsPath(argc, argv, rt::systemFacts().applicationFolder)),
            StandInHost::folderIn(rt::systemFacts().storageFolder), app.stage().designWidth(),
            app.stage().designHeight());
        auto game = rt::make<GameCore>(app.stage(), false);
        app.stage().addChild(game);
        app.stage().addChild(host->overlay());
        host->start();
        results.gameMadeMs = msBetween(programStart, Clock::now());
        meter.setDrawing(false);
        app.loop().step();
        results.firstFrameDrawMs = meter.drawNow();
        meter.setDrawing(true);
        results.firstFrameMs = msBetween(programStart, Clock::now());
        results.processAgeAtFirstFrameMs = processAgeMs();
        results.memory.push_back(memoryNow("the first frame"));
        if (!options.pngFolder.empty())
            meter.savePng(
                (std::filesystem::path(options.pngFolder) / "start_screen_first_frame.png").string());

        try {
            Road(app, meter, *game, options, results).run();
        } catch (const std::exception& e) {
            results.stoppedAt = e.what();
            status = 1;
        }

        // As the program ends: the game first, while the loop and the host are still there.
        app.stage().removeChildren();
        game.reset();
        LoaderModule::releaseSharedArt();
        host.reset();
    }
    rt::setErrorSink(nullptr);
    printResults(results, options, errors);
    return status;
}
