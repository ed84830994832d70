// The SDL window on SDL's dummy video driver (the tests run with SDL_VIDEODRIVER=dummy): its
// picture, pointer mapping from mouse and touch, cancels, and scripted screenshots.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "media_test_support.h"
#include "rt/render.h"
#include "rt/sdl_window.h"
#include "rt/system.h"

using namespace mediatest;
using rt::Point;

namespace {

// Tests a real SDL window by feeding it through SDL's own event queue and comparing its pixels
// with a stage rendered directly. Each test adjusts the shared options before it constructs a
// window, because the constructor reads them. The helpers only queue events; nothing reaches the
// stage or the onPointer log until pumpEvents or run takes them off the queue. The 150 by 200
// stage in a 300 by 400 picture gives two pixels to a unit, on which the expected positions rest.
// A window lives inside its test body, so it is gone before TearDown resets the process-wide
// system facts.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Covers the top left quarter of the stage, so picture pixel 100,150 (unit 50,75) shows
        // this blue.
        stage->add(rect({0, 0, 75, 100}, 0x3050D0));
        auto* button = stage->add(rt::make<rt::Sprite>());
        button->setName("button");
        // The sprite itself stays at 0,0 and its child is offset, so a later setX on the sprite
        // shifts the square relative to unit 100.
        button->add(rect({100, 100, 40, 40}, 0xE04040));
        options.width = 300;
        options.height = 400;
        options.onPointer = [this](const std::string& action, Point p) {
            // Positions are rounded half away from zero, so 37.5 is logged as 38.
            heard.push_back(action + " " + std::to_string(int(std::lround(p.x))) + "," +
                            std::to_string(int(std::lround(p.y))));
        };
    }
    void TearDown() override { rt::resetSystemFacts(); }

    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL copies the event, so passing a local is fine. A result of 0 means that an event
        // filter dropped it and a negative one that the push failed; either fails the test here.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are separate members of SDL's event union, so the fields must
        // go into the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives touch positions as fractions of the window from 0 to 1, not as pixels, and the
        // window's height includes any strip.
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(150, 200);
    rt::WindowOptions options;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(WindowTest, ShowsTheStageStretchedToTheScreenItOpenedWith) {
    rt::SdlWindow window(*stage, options);
    EXPECT_EQ(window.screenWidth(), 300);
    EXPECT_EQ(window.screenHeight(), 400);
    EXPECT_EQ(rt::systemFacts().fullScreenWidth, 300);
    EXPECT_EQ(rt::systemFacts().fullScreenHeight, 400);
    window.present();
    rt::Image frame = window.frame();
    // The reference picture is rendered without the window at the same size, so exact equality
    // shows that presenting adds no scaling or colour error of its own.
    rt::Image shot = rt::screenshot(*stage, 300, 400);
    ASSERT_EQ(frame.width, 300);
    EXPECT_EQ(frame.pixels, shot.pixels);
    EXPECT_TRUE(near(rgbAt(frame, 100, 150), 0x3050D0));
}

TEST_F(WindowTest, MouseAndTouchDriveTheOnePointerInStageUnits) {
    rt::SdlWindow window(*stage, options);
    int presses = 0;
    // Counting on the button as well as in the log shows that the press is hit-tested: pixel 240
    // is unit 120, inside the button's 100 to 140.
    stage->childByName("button")->on(rt::events::PRESS, [&](rt::Event&) { ++presses; });
    window.pumpEvents();  // whatever the window sent when it opened

    mouse(SDL_MOUSEBUTTONDOWN, 240, 240);
    mouse(SDL_MOUSEMOTION, 250, 260);
    mouse(SDL_MOUSEBUTTONUP, 250, 260);
    ASSERT_TRUE(window.pumpEvents());
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 120,120", "move 125,130", "up 125,130"}));

    heard.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a touch
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger is not the pointer
    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    // 0.25 of 300 pixels is 75, or 37.5 units, logged as 38; 0.75 of 400 is 300 pixels, or 150
    // units.
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f);
    // The second finger lifts first on purpose: its release must not end the press that finger 7
    // still holds.
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
    window.pumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"down 75,100", "move 38,150", "up 38,150"}));
    EXPECT_EQ(rt::SdlWindow::DEFAULT_WIDTH, 750);
}

TEST_F(WindowTest, TheHostsStripLiesBelowThePictureAndKeepsItsPressesFromTheStage) {
    auto strip = rt::make<rt::Sprite>();
    strip->add(rect({0, 0, 150, 20}, 0x40B060));
    options.strip = strip;
    options.stripHeight = 20;  // 40 pixels at the picture's two pixels a unit
    rt::SdlWindow window(*stage, options);
    EXPECT_EQ(window.stripPixels(), 40);
    // The device is the picture: the strip is not part of its screen.
    EXPECT_EQ(rt::systemFacts().fullScreenHeight, 400);
    window.present();
    EXPECT_EQ(window.frame().pixels, rt::screenshot(*stage, 300, 400).pixels);
    const rt::Image whole = window.windowFrame();
    // 400 rows of picture plus 40 of strip. It is asserted before row 420 is read, which a
    // picture-only image would not have.
    ASSERT_EQ(whole.height, 440);
    EXPECT_TRUE(near(rgbAt(whole, 150, 420), 0x40B060));
    EXPECT_TRUE(near(rgbAt(whole, 100, 150), 0x3050D0));

    window.pumpEvents();
    mouse(SDL_MOUSEBUTTONDOWN, 150, 420);  // on the strip: not the game's
    mouse(SDL_MOUSEBUTTONUP, 150, 420);
    // The fraction is of the whole 440-pixel window, so this lands on row 430, below the picture's
    // last row at 399.
    finger(SDL_FINGERDOWN, 3, 0.5f, 430.0f / 440);
    finger(SDL_FINGERUP, 3, 0.5f, 430.0f / 440);
    window.pumpEvents();
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(heard.empty()) << heard.front();
    EXPECT_FALSE(stage->pointerIsDown());

    // A press that starts on the picture is the game's to its end, wherever it goes.
    mouse(SDL_MOUSEBUTTONDOWN, 240, 240);
    // Row 430 becomes unit 215, past the stage's height of 200: positions of a held press are not
    // clamped to the picture.
    mouse(SDL_MOUSEMOTION, 240, 430);
    mouse(SDL_MOUSEBUTTONUP, 240, 430);
    window.pumpEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"down 120,120", "move 120,215", "up 120,215"}));
}

// The window's own surface as it is now, in the frame's ARGB words.
rt::Image windowSurface() {
    SDL_Window* w = nullptr;
    // The handle is looked up by SDL's window id, counting up from 1. The first live window wins,
    // so the caller must have only one open.
    for (Uint32 id = 1; id < 1000 && w == nullptr; ++id) w = SDL_GetWindowFromID(id);
    SDL_Surface* s = w != nullptr ? SDL_GetWindowSurface(w) : nullptr;
    // An empty image makes the callers' pixel comparisons fail rather than crash.
    if (s == nullptr) return {};
    rt::Image image(s->w, s->h);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                      image.pixels.data(), s->w * 4);
    // Alpha on a window surface carries no picture, so it is forced to opaque and comparisons
    // depend on colour alone.
    for (auto& p : image.pixels) p |= 0xFF000000u;
    return image;
}

TEST_F(WindowTest, PushesOnlyWhatChangedAndNothingWhileTheStageIsStill) {
    auto strip = rt::make<rt::Sprite>();
    auto banner = strip->add(rect({0, 0, 150, 20}, 0x40B060));
    options.strip = strip;
    options.stripHeight = 20;
    rt::SdlWindow window(*stage, options);
    window.pumpEvents();
    window.present();
    // The count is taken after the first present, so the checks below measure differences and do
    // not depend on how many frames opening took.
    const std::int64_t shown = window.framesPresented();
    EXPECT_EQ(windowSurface().pixels, window.windowFrame().pixels);
    for (int i = 0; i < 5; ++i) window.present();
    EXPECT_EQ(window.framesPresented(), shown);

    // A move on the picture and a change in the strip reach the window, and only they were drawn.
    auto* button = stage->childByName("button");
    // Moves the red square from units 100-140 to 40-80, so both the place it left and the place it
    // enters must be redrawn.
    button->setX(-60);
    banner->setAlpha(0.5);
    window.present();
    // Two separate changes, one in the picture and one in the strip, go out in a single presented
    // frame.
    EXPECT_EQ(window.framesPresented(), shown + 1);
    EXPECT_EQ(window.frame().pixels, rt::screenshot(*stage, 300, 400).pixels);
    const rt::Image surface = windowSurface();
    EXPECT_EQ(surface.pixels, window.windowFrame().pixels);
    // Half of 0x40B060 over white: for red, (64 + 255) / 2 is about 159, or 0x9F.
    EXPECT_TRUE(near(rgbAt(surface, 150, 420), 0x9FD8AF));
    window.present();
    EXPECT_EQ(window.framesPresented(), shown + 1);
}

// Shown smaller than it opened (a tablet on a small desktop), the window still pushes only what
// changed, and what it shows is the whole frame sampled nearest, with bars: no seams, nothing
// stale where a changed part was.
TEST_F(WindowTest, ShownSmallerItStillPushesOnlyWhatChangedWithoutSeams) {
    auto strip = rt::make<rt::Sprite>();
    auto banner = strip->add(rect({0, 0, 150, 20}, 0x40B060));
    options.strip = strip;
    options.stripHeight = 20;
    rt::SdlWindow window(*stage, options);
    SDL_Window* sdl = nullptr;
    for (Uint32 id = 1; id < 1000 && sdl == nullptr; ++id) sdl = SDL_GetWindowFromID(id);
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 200, 300);
    // SDL announces the new size as a window event, so the queue is emptied before the next
    // present.
    window.pumpEvents();
    // Width is the tighter limit: 200 / 300 scales the 440 rows to about 293 of the 300, which
    // leaves thin bars above and below.
    const rt::PictureRect place = rt::fitPicture(300, 440, 200, 300);
    auto shown = [&] {
        const rt::Image frame = window.windowFrame();
        // Starts as opaque black so that whatever the loops do not cover is already the expected
        // bar.
        rt::Image want(200, 300, 0xFF000000u);
        // Integer division picks the nearest source pixel downwards: at 300 to 200, window columns
        // 0, 1, 2 and 3 take frame columns 0, 1, 3 and 4.
        for (int y = place.y; y < place.y + place.h; ++y)
            for (int x = place.x; x < place.x + place.w; ++x)
                want.pixels[std::size_t(y) * 200 + x] =
                    frame.at((x - place.x) * 300 / place.w, (y - place.y) * 440 / place.h) | 0xFF000000u;
        return want;
    };
    window.present();
    EXPECT_EQ(windowSurface().pixels, shown().pixels);
    const std::int64_t presented = window.framesPresented();

    // Chosen so that an edge falls between window pixels: the square's right side goes to unit
    // 103, frame pixel 206, which is 137.3 in the shrunken window. Rounding a changed part
    // differently from the whole frame would show up as a seam.
    stage->childByName("button")->setX(-37);
    banner->setAlpha(0.5);
    window.present();
    EXPECT_EQ(window.framesPresented(), presented + 1);
    const rt::Image surface = windowSurface();
    const rt::Image want = shown();
    ASSERT_EQ(surface.pixels.size(), want.pixels.size());
    int differing = 0;
    // Counting mismatches makes a failure report one number instead of dumping 60,000 pixels.
    for (std::size_t i = 0; i < want.pixels.size(); ++i) differing += surface.pixels[i] != want.pixels[i];
    EXPECT_EQ(differing, 0);
    window.present();
    EXPECT_EQ(window.framesPresented(), presented + 1);
}

TEST_F(WindowTest, TheDensityIsTheDevicesOrWhatSdlReportsForTheDisplay) {
    options.dpi = 264;
    {
        // The inner scope closes this window before the second one opens with other options.
        rt::SdlWindow window(*stage, options);
        EXPECT_EQ(rt::systemFacts().dpi, 264);
    }
    options.dpi = 0;
    rt::SdlWindow window(*stage, options);
    float reported = 0;
    // SDL's first output is the diagonal density, and a successful call that reports zero still
    // counts as unknown.
    const bool known = SDL_GetDisplayDPI(0, &reported, nullptr, nullptr) == 0 && reported > 0;
    // SDL's dummy display reports none: the density stays unknown rather than made up.
    EXPECT_EQ(rt::systemFacts().dpi, known ? double(reported) : 0.0);
}

TEST_F(WindowTest, LosingFocusOrLeavingWithTheButtonDownCancelsThePress) {
    rt::SdlWindow window(*stage, options);
    window.pumpEvents();
    for (Uint8 what : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_LEAVE)}) {
        // One window serves both rounds, so the second also shows that a cancel leaves it ready
        // for a new press.
        heard.clear();
        mouse(SDL_MOUSEBUTTONDOWN, 240, 240);
        windowEvent(what);
        mouse(SDL_MOUSEBUTTONUP, 240, 240);  // the release that follows belongs to no press
        windowEvent(what);                   // nothing more to cancel
        window.pumpEvents();
        EXPECT_EQ(heard, (std::vector<std::string>{"down 120,120", "cancel 120,120"}));
        EXPECT_FALSE(stage->pointerIsDown());
    }
}

TEST_F(WindowTest, ClosingEndsTheRun) {
    rt::SdlWindow window(*stage, options);
    SDL_Event e{};
    e.type = SDL_QUIT;
    // Queued before run starts, so the run has to find the quit itself; if it were ignored, run
    // would not return.
    push(e);
    rt::Loop loop;  // a manual clock: the run does not wait for real time
    window.run(loop);
    EXPECT_FALSE(window.running());
}

TEST_F(WindowTest, AScriptedRunWritesItsScreenshotAndEnds) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("window_shot_" + std::to_string(::getpid()) + ".png");
    options.screenshotAfterMs = 500;
    options.screenshotPath = path.string();
    rt::SdlWindow window(*stage, options);
    rt::Loop loop(nullptr, 30);
    window.run(loop);
    EXPECT_GE(loop.now(), 500);
    // Allows one step past the due time: 1000 / 30 is 33.3 ms, rounded up to 34.
    EXPECT_LE(loop.now(), 534);
    auto shot = rt::readPng(path.string());
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 300);
    EXPECT_TRUE(near(rgbAt(*shot, 240, 240), 0xE04040));
    std::filesystem::remove(path);
}

TEST(WindowFit, AResizedWindowScalesThePictureUniformlyWithBars) {
    struct Case {
        int outW, outH;
        rt::PictureRect expected;
    };
    const std::vector<Case> cases = {
        {750, 1024, {0, 0, 750, 1024}},
        {1500, 1024, {375, 0, 750, 1024}},  // bars left and right
        {375, 1024, {0, 256, 375, 512}},    // bars above and below
        {1500, 2048, {0, 0, 1500, 2048}},
    };
    // For 1500 by 1024 the height allows a scale of only 1, so the picture stays 750 wide and
    // (1500 - 750) / 2 = 375 is left on each side.
    for (const auto& c : cases) EXPECT_EQ(rt::fitPicture(750, 1024, c.outW, c.outH), c.expected);

    int w = 750, h = 1024;
    rt::fitToDesktop(w, h, 1920, 1032);
    EXPECT_EQ(w, 750);
    EXPECT_EQ(h, 1024);
    // Both sizes are changed in place, and the call above left them alone because they fitted.
    // Here height decides: 750 * 720 / 1024 = 527.3, cut to 527.
    rt::fitToDesktop(w, h, 1366, 720);
    EXPECT_EQ(w, 527);
    EXPECT_EQ(h, 720);
}

TEST(WindowOpen, WithoutADisplayItSaysSoInsteadOfHidingTheWindow) {
    // Copied into a string because the pointer from getenv may not survive the unsetenv below.
    std::string oldDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto stage = rt::make<rt::Stage>(10, 10);
    try {
        rt::SdlWindow window(*stage, {});
        // Reached only if the constructor returned; the expected path is the throw, whose message
        // has to mention the display.
        ADD_FAILURE() << "a window opened without a display";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("display"), std::string::npos) << e.what();
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!oldDisplay.empty()) ::setenv("DISPLAY", oldDisplay.c_str(), 1);
}
