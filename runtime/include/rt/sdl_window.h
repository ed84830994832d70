#pragma once
// The desktop window. Its size when it opens is the device's screen (and below it an optional
// strip for the host): the stage's design area is stretched to it, each axis on its own, once. A later resize
// scales that whole picture uniformly, with bars, so proportions corrected for the screen stay right. Mouse
// and touch drive the stage's one pointer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/loop.h"
#include "rt/stage.h"

namespace rt {

struct WindowOptions {
    // The program's name for the window.
    std::string title;
    // The device screen in pixels; 0 × 0 means 750 × 1024, shrunk to fit the desktop. A screen
    // given here stays the device's even when the window must be shown smaller.
    int width = 0, height = 0;
    // The device's density in dots per inch; 0 means what SDL reports for the window's display
    // (0 again where it reports none).
    double dpi = 0;
    // A strip of the window below the game's picture, for what the host shows beside the game
    // (its banner): this tree, stripHeight stage units tall, drawn at the picture's horizontal
    // scale. The device's screen is the picture above it; presses that start in the strip never
    // reach the stage.
    std::shared_ptr<const DisplayObject> strip;
    double stripHeight = 0;
    bool resizable = true;
    // Scripted runs: after this many milliseconds of running, write the frame as a PNG (and
    // close the window when quitAfterScreenshot).
    std::int64_t screenshotAfterMs = -1;
    std::string screenshotPath;
    bool quitAfterScreenshot = true;
    // Told of every pointer action after it reached the stage ("down", "move", "up",
    // "cancel"), with the stage point.
    std::function<void(const std::string& action, Point stagePoint)> onPointer;
    // Outlines the rectangles drawn again in each frame, so that what costs can be seen.
    bool showRedraw = false;
};

class SdlWindow {
  public:
    inline static constexpr int DEFAULT_WIDTH = 750;
    inline static constexpr int DEFAULT_HEIGHT = 1024;

    // Opens the window and reports its picture's size and the density as the screen in the system
    // facts. Throws
    // std::runtime_error with SDL's reason when it cannot, or when SDL finds no display and
    // SDL_VIDEODRIVER did not ask for a windowless driver.
    SdlWindow(Stage& stage, WindowOptions options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int screenWidth() const;
    int screenHeight() const;

    // Runs the loop's frames until the window is closed or quit() is called: in real time, or
    // as fast as they can be drawn when the loop is on a manual clock (scripted runs). In real
    // time it sleeps while the loop has nothing to do (see Loop::nextBusyTime).
    void run(Loop& loop);
    void quit();
    bool running() const;

    // Handles the events waiting now; false once the window was asked to close.
    bool pumpEvents();
    // Brings the frame up to date with the stage and the strip, drawing again only what changed,
    // and pushes the changed rectangles to the window; does nothing when nothing changed.
    void present();
    // Calls of present that showed anything.
    std::int64_t framesPresented() const;
    // The last frame presented, at the screen's size (the game's picture, without the strip).
    Image frame() const;
    // The whole window's last frame: the picture and the strip below it.
    Image windowFrame() const;
    // The strip's height in the frame's pixels (0 without a strip).
    int stripPixels() const;

    // A point of the window (SDL's window coordinates) in stage units, through the bars; below
    // the design height in the strip.
    Point windowToStage(Point windowPoint) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// Where a screenW × screenH picture sits in an outW × outH output: as large as fits, centred.
struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PictureRect&) const = default;
};
PictureRect fitPicture(int screenW, int screenH, int outW, int outH);

// Fits a w × h window into the desktop's usable area (keeping its proportions); unchanged when
// it fits or the desktop is unknown.
void fitToDesktop(int& w, int& h, int usableW, int usableH);

}  // namespace rt
