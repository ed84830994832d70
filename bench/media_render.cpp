// Frame time of a busy care scene drawn at 750 x 1024: a full-screen background, a figure of
// 40 graphics, 20 tools in two trays (one scrolled behind a mask), 40 spots and some text.
// Still frames and frames with five objects moving (a drag), with the raster caches warm (as
// in play) and cold (every graphic drawn anew, as on the first frame of a scene).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "rt/render.h"
#include "rt/stage.h"
#include "rt/vector_graphic.h"

namespace {

constexpr int SCREEN_W = 750, SCREEN_H = 1024;
// Half the screen in both directions, so the scene is drawn at a scale of exactly 2 (750 / 375 and
// 1024 / 512).
constexpr double DESIGN_W = 375, DESIGN_H = 512;

std::string svg(double w, double h, const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(h) + "'>" + body +
           "</svg>";
}

// A rounded blob with an outline, a gradient and a highlight: the style of the game's art.
std::string blob(double w, double h, const std::string& a, const std::string& b) {
    std::string id = "g";
    // Appends each colour from its second character on, dropping the '#', which would break the
    // url(#...) reference: "#ffd3b8" and "#f7b89a" give "gffd3b8f7b89a". This relies on a and b
    // being std::string; with a char pointer the same call would append just one character.
    id.append(a, 1).append(b, 1);
    return svg(w, h,
               "<defs><linearGradient id='" + id +
                   "' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='" + a +
                   "'/><stop offset='1' stop-color='" + b +
                   "'/></linearGradient></defs>"
                   "<rect x='2' y='2' width='" +
                   std::to_string(w - 4) + "' height='" + std::to_string(h - 4) + "' rx='" +
                   std::to_string(std::min(w, h) / 3) + "' fill='url(#" + id +
                   ")' stroke='#4a3f5c' stroke-width='3'/>"
                   "<ellipse cx='" +
                   std::to_string(w * 0.35) + "' cy='" + std::to_string(h * 0.3) + "' rx='" +
                   std::to_string(w * 0.15) + "' ry='" + std::to_string(h * 0.1) +
                   "' fill='#ffffff' fill-opacity='0.6'/>");
}

std::string background() {
    std::string body =
        "<defs><linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#bfe6f7'/>"
        "<stop offset='1' stop-color='#f3e9ff'/></linearGradient></defs>"
        "<rect width='375' height='512' fill='url(#sky)'/>"
        "<path d='M0 380 Q90 330 190 370 T375 350 V512 H0 Z' fill='#9ed9b4'/>"
        "<path d='M0 430 Q120 390 230 425 T375 410 V512 H0 Z' fill='#bfe8cc'/>";
    // Six pale circles 60 apart, their heights repeating every three: circle 4 is at x 280, y 90.
    for (int i = 0; i < 6; ++i)
        body += "<circle cx='" + std::to_string(40 + i * 60) + "' cy='" + std::to_string(60 + (i % 3) * 30) +
                "' r='22' fill='#ffffff' fill-opacity='0.8'/>";
    return svg(375, 512, body);
}

std::string spot() {
    return svg(24, 20,
               "<ellipse cx='12' cy='10' rx='11' ry='8' fill='#a0785a' fill-opacity='0.55'/>"
               "<circle cx='8' cy='8' r='3' fill='#7a5a40' fill-opacity='0.5'/>");
}

struct Scene {
    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(DESIGN_W, DESIGN_H);
    // Plain pointers into the tree, which the stage keeps alive; moverHome holds the matching
    // positions under the same indexes.
    std::vector<rt::DisplayObject*> movers;
    std::vector<rt::Point> moverHome;

    Scene() {
        stage->addChild(rt::make<rt::VectorGraphic>(background(), rt::Point{0, 0}));

        // The figure: 40 parts of a few shapes, turned and placed around its middle.
        auto figure = stage->add(rt::make<rt::Sprite>());
        figure->setPosition(190, 250);
        const char* colours[][2] = {{"#ffd3b8", "#f7b89a"},
                                    {"#ffb3c6", "#f28aa8"},
                                    {"#b8e0ff", "#8cc4f0"},
                                    {"#c9f2d5", "#94d9aa"},
                                    {"#fff0b3", "#f5d66e"}};
        // Eight parsed drawings are shared by the 40 parts, each used five times, so parsing stays
        // small while the number of drawn objects is high.
        std::vector<std::shared_ptr<rt::SvgDocument>> parts;
        for (int i = 0; i < 8; ++i)
            parts.push_back(rt::VectorGraphic::parse(
                blob(30 + 10 * (i % 4), 40 + 12 * (i % 3), colours[i % 5][0], colours[i % 5][1])));
        for (int i = 0; i < 40; ++i) {
            auto* part = figure->add(
                rt::make<rt::VectorGraphic>(parts[std::size_t(i) % parts.size()], rt::Point{20, 25}));
            // Places the parts on a widening spiral: part 10 has the angle 7 radians and radii 42
            // and 55. Its turn is 170 % 90 - 45 = 35 degrees; all turns lie between -45 and 44.
            const double a = i * 0.7;
            part->setPosition(std::cos(a) * (20 + i * 2.2), std::sin(a) * (30 + i * 2.5) - 20);
            part->setRotation(i * 17 % 90 - 45);
        }

        // 40 spots on the figure, some half done.
        auto spotDoc = rt::VectorGraphic::parse(spot());
        for (int i = 0; i < 40; ++i) {
            auto* s = figure->add(rt::make<rt::VectorGraphic>(spotDoc, rt::Point{12, 10}));
            // Eight columns and five rows: spot 13 is in column 5, row 1, at x 20, y -50.
            s->setPosition((i % 8) * 18 - 70, (i / 8) * 30 - 80);
            s->setAlpha(i % 3 == 0 ? 0.5 : 1);
        }

        // Two trays of ten tools; the lower one scrolls behind a mask.
        auto trayDoc = rt::VectorGraphic::parse(blob(360, 70, "#fff7ea", "#f3e3cf"));
        std::vector<std::shared_ptr<rt::SvgDocument>> toolDocs;
        for (int i = 0; i < 5; ++i)
            toolDocs.push_back(rt::VectorGraphic::parse(blob(44, 44, colours[i][0], colours[i][1])));
        for (int t = 0; t < 2; ++t) {
            auto tray = stage->add(rt::make<rt::Sprite>());
            // The lower tray spans y 432 to 502, just inside the 512 design height.
            tray->setPosition(7, t == 0 ? 8 : 432);
            tray->addChild(rt::make<rt::VectorGraphic>(trayDoc, rt::Point{0, 0}));
            auto strip = tray->add(rt::make<rt::Sprite>());
            for (int i = 0; i < 10; ++i) {
                auto tool = strip->add(rt::make<rt::Sprite>());
                tool->setPosition(30 + i * 36, 35);
                tool->addChild(rt::make<rt::VectorGraphic>(toolDocs[std::size_t(i) % 5], rt::Point{22, 22}));
                tool->setScale(0.75);
                // Only even places in the lower tray are taken (0, 2, 4, 6, 8), which gives
                // exactly five movers.
                if (t == 1 && movers.size() < 5 && i % 2 == 0) movers.push_back(tool);
            }
            if (t == 1) {
                auto window = strip->add(rt::make<rt::Shape>());
                // The mask has the size of the tray's picture, 360 by 70, and is a child of the
                // strip it masks.
                window->fillRect({0, 0, 360, 70}, 0);
                strip->setMask(window);
            }
        }
        for (auto* m : movers) moverHome.push_back({m->x(), m->y()});

        auto title = stage->add(rt::make<rt::TextField>());
        title->setText("宝宝洗澡啦！");
        title->fontSize = 24;
        title->box = {0, 90, 375, 34};
        title->align = rt::TextField::Align::Center;
        auto score = stage->add(rt::make<rt::TextField>());
        score->setText("完成 12 / 40");
        score->fontSize = 16;
        score->box = {250, 400, 120, 24};
    }

    // Five tools dragged about at once: lifted out of the tray onto the stage, larger, swaying.
    void moveTo(int frame) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            // True only on a tool's first move. The local shared pointer keeps the tool alive
            // while it changes parent, and its home is replaced because the old one was in the
            // strip's coordinates. The new homes are 80, 130, 180, 230 and 280 across at y 400.
            if (movers[i]->parent() != stage.get()) {
                auto lifted = movers[i]->self();
                stage->addChild(lifted);
                moverHome[i] = {80.0 + 50 * double(i), 400};
            }
            movers[i]->setScale(1.2);
            // The place depends on the frame number alone, so every run repeats the same path.
            // Tools are one radian apart; each sways 60 to either side of its home and between y
            // 200 and 360.
            const double t = frame * 0.05 + double(i);
            movers[i]->setPosition(moverHome[i].x + 60 * std::sin(t),
                                   moverHome[i].y - 120 - 80 * std::cos(t));
            movers[i]->setRotation(20 * std::sin(t * 1.3));
        }
    }
};

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence a single division. It is the peak of the whole
    // process, so a later benchmark also reports what an earlier one reached.
    return double(usage.ru_maxrss) / 1024.0;
}

void frames(benchmark::State& state, bool moving, bool cold) {
    // Done before anything is timed, so that text set-up does not land in the first measured
    // frame.
    rt::warmTextRendering();
    Scene scene;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SCREEN_W, SCREEN_H);
    const rt::Matrix base = rt::Matrix::scaling(SCREEN_W / DESIGN_W, SCREEN_H / DESIGN_H);
    auto draw = [&] {
        cairo_t* cr = cairo_create(surface);
        // Painting white first wipes the previous frame, which would otherwise show through
        // wherever the scene is translucent.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        rt::renderTree(cr, *scene.stage, base);
        cairo_destroy(cr);
        // Completes any pending drawing, so its cost falls inside the timed call.
        cairo_surface_flush(surface);
    };
    // Two untimed frames fill the caches, so the warm runs start warm.
    draw();
    draw();  // settled scales
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        if (cold) {
            // Emptying the caches is kept out of the benchmark's own clock; the separate timing
            // below starts later and does not include it either.
            state.PauseTiming();
            rt::clearRenderCaches();
            state.ResumeTiming();
        }
        // Moving the tools counts in the benchmark's own time but not in the median and p95, whose
        // clock starts on the next line.
        if (moving) scene.moveTo(++frame);
        const auto start = std::chrono::steady_clock::now();
        draw();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // To look at the scene: MEDIA_BENCH_PNG=path writes the last frame.
    if (const char* png = std::getenv("MEDIA_BENCH_PNG")) cairo_surface_write_to_png(surface, png);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // With 200 sorted times the median is the one at index 100 and the p95 the one at index
        // 190.
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    state.counters["cache_MB"] = double(rt::renderCacheBytes()) / (1 << 20);
    state.counters["peak_RSS_MB"] = peakRssMb();
    cairo_surface_destroy(surface);
}

// The two flags passed to frames() are moving, then cold.
void BM_StillFrameWarm(benchmark::State& s) {
    frames(s, false, false);
}
void BM_FiveMovingWarm(benchmark::State& s) {
    frames(s, true, false);
}
void BM_StillFrameCold(benchmark::State& s) {
    frames(s, false, true);
}
void BM_FiveMovingCold(benchmark::State& s) {
    frames(s, true, true);
}

}  // namespace

// Each case repeats for at least two seconds, so that the median and p95 rest on many frames.
BENCHMARK(BM_StillFrameWarm)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FiveMovingWarm)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StillFrameCold)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FiveMovingCold)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
