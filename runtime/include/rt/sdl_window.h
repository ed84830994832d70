#pragma once
// The desktop window. Its size when it opens is the device's screen: the stage's design area is
// stretched to it, each axis on its own, once. A later resize scales that whole picture
// uniformly, with bars, so proportions corrected for the screen stay right. Mouse and touch
// drive the stage's one pointer.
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
    // The device screen in pixels; 0 × 0 means 750 × 1024, shrunk to fit the desktop.
    int width = 0, height = 0;
    bool resizable = true;
    // Scripted runs: after this many milliseconds of running, write the frame as a PNG (and
    // close the window when quitAfterScreenshot).
    std::int64_t screenshotAfterMs = -1;
    std::string screenshotPath;
    bool quitAfterScreenshot = true;
    // Told of every pointer action after it reached the stage ("down", "move", "up",
    // "cancel"), with the stage point.
    std::function<void(const std::string& action, Point stagePoint)> onPointer;
};

class SdlWindow {
  public:
    inline static constexpr int DEFAULT_WIDTH = 750;
    inline static constexpr int DEFAULT_HEIGHT = 1024;

    // Opens the window and reports its size as the screen in the system facts. Throws
    // std::runtime_error with SDL's reason when it cannot, or when SDL finds no display and
    // SDL_VIDEODRIVER did not ask for a windowless driver.
    SdlWindow(Stage& stage, WindowOptions options = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    int screenWidth() const;
    int screenHeight() const;

    // Runs the loop's frames until the window is closed or quit() is called: in real time, or
    // as fast as they can be drawn when the loop is on a manual clock (scripted runs).
    void run(Loop& loop);
    void quit();
    bool running() const;

    // Handles the events waiting now; false once the window was asked to close.
    bool pumpEvents();
    // Draws the stage and shows it.
    void present();
    // The last frame presented, at the screen's size.
    Image frame() const;

    // A point of the window (SDL's window coordinates) in stage units, through the bars.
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
