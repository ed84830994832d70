/*
 * Drives a stage from code: step advances the loop, tap and drag send pointer input, and
 * screenshots are composed in memory. The constructor links the stage to the loop and puts a
 * RecordingAudio in place of the current audio, which the destructor restores.
 */
#include "rt/headless.h"

#include <algorithm>
#include <stdexcept>

#include "rt/render.h"

namespace rt {

namespace {
const Headless::Options& checked(const Headless::Options& options) {
    if (!(options.designWidth > 0 && options.designHeight > 0))
        throw std::invalid_argument("a headless game needs its design area");
    return options;
}
}  // namespace

Headless::Headless(Options options)
    : options_(checked(options)),
      clock_(std::make_shared<ManualClock>()),
      loop_(std::make_unique<Loop>(clock_, options.frameRate)),
      stage_(make<Stage>(options.designWidth, options.designHeight)),
      audio_(std::make_shared<RecordingAudio>()),
      previousAudio_(currentAudio()) {
    loop_->setStage(stage_.get());
    setAudio(audio_);
}

Headless::~Headless() {
    // Audio that someone else has set since then is left in place.
    if (currentAudio() == audio_) setAudio(previousAudio_);
    // The stage goes before the loop, so that nothing it holds outlives the loop it relies on.
    stage_.reset();
}

void Headless::step(int frames) {
    for (int i = 0; i < frames; ++i) loop_->step();
}

FrameComposer& Headless::composeFrame() const {
    // Made at the first picture and then reused, so later ones redraw just what changed.
    if (!frame_) frame_ = std::make_unique<FrameComposer>(options_.screenWidth, options_.screenHeight);
    frame_->compose(*stage_, stageToPixels(*stage_, options_.screenWidth, options_.screenHeight));
    return *frame_;
}

Image Headless::screenshot() const {
    // Without this check the composer would raise the sides to 1 and return a 1 x 1 picture
    // instead of an empty one.
    if (options_.screenWidth <= 0 || options_.screenHeight <= 0) return Image{};
    return composeFrame().image();
}

bool Headless::saveScreenshot(const std::string& path) const {
    return writePng(screenshot(), path);
}

void Headless::tap(Point p) {
    press(p);
    release(p);
}

void Headless::drag(Point from, Point to, int moves) {
    // At least one move is made, so the pointer reaches the end before the release. From x 0 to
    // 100 with 4 moves it visits 25, 50, 75 and 100, with a frame after each.
    moves = std::max(1, moves);
    press(from);
    for (int i = 1; i <= moves; ++i) {
        const double t = double(i) / moves;
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        step();
    }
    release(to);
}

}  // namespace rt
