#pragma once
// A game without a window, for tests and scripted runs: a stage and a frame loop on a manual
// clock that moves exactly as told, recorded sound, PNG screenshots, and scripted pointer input
// in stage units.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/frame_composer.h"
#include "rt/loop.h"
#include "rt/sound.h"
#include "rt/stage.h"

namespace rt {

class Headless {
  public:
    struct Options {
        // The stage's design area, which the program gives; the default 0 × 0 is refused.
        double designWidth = 0, designHeight = 0;
        double frameRate = 30;
        // The pretend device screen that screenshots are taken at.
        int screenWidth = 750, screenHeight = 1024;
    };
    // Throws std::invalid_argument unless the design area and the frame rate are positive.
    explicit Headless(Options options);
    // Puts back the sound back-end that was in force before.
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Loop& loop() { return *loop_; }
    ManualClock& clock() { return *clock_; }
    RecordingAudio& audio() { return *audio_; }
    const Options& options() const { return options_; }

    // Time moves on by exactly ms, ticking at every frame boundary on the way.
    void advance(std::int64_t ms) { loop_->advance(ms); }
    void step(int frames = 1);

    // The frame as the window would show it now, drawn the window's way: only what changed
    // since the last screenshot is drawn again.
    Image screenshot() const;
    bool saveScreenshot(const std::string& path) const;
    // Brings the kept frame up to date (what the window does after each tick) and returns it.
    FrameComposer& composeFrame() const;

    // Pointer input in stage units, between frames.
    void press(Point p) { stage_->pointerDown(p); }
    void move(Point p) { stage_->pointerMove(p); }
    void release(Point p) { stage_->pointerUp(p); }
    void cancel() { stage_->pointerCancel(); }
    void tap(Point p);
    // Presses at from, moves in `moves` even steps with a frame after each (so that whatever
    // follows the pointer per frame keeps up), and releases at to.
    void drag(Point from, Point to, int moves = 5);

  private:
    Options options_;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<Loop> loop_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<RecordingAudio> audio_;
    std::shared_ptr<AudioBackend> previousAudio_;
    mutable std::unique_ptr<FrameComposer> frame_;
};

}  // namespace rt
