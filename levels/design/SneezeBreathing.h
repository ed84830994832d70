#pragma once
// The mother's breathing in scenes two and three: a slow, endless vertical squeeze of a clip.
// Each phase rests 1.5 s, then moves the vertical scale in 2 s from its present value s to
// 0.98 s (a squeeze) or to s / 0.98 (a release); phases alternate for as long as nobody stops
// them, 7 s a breath. One breathing per load of the level (state of its module space); which
// phase comes next survives stops and scenes.
#include <memory>

#include "design/LevelWork.h"
#include "rt/display.h"
#include "rt/tween.h"

class ModuleSpace;

namespace pramvale {

class SneezeBreathing {
  public:
    static constexpr double REST_SECONDS = 1.5;
    static constexpr double MOVE_SECONDS = 2;
    static constexpr double SQUEEZE = 0.98;

    // Starts breathing the clip with the phase that comes next. Stop first before starting
    // again or on another clip.
    static void onScaleY(rt::DisplayObject& clip);
    // Stops at once whatever phase runs; the clip keeps the scale it has reached.
    static void RemoveScaleY();

    // The per-load state behind the two operations.
    explicit SneezeBreathing(ModuleSpace& space);
    static SneezeBreathing& of(ModuleSpace& space);

    void start(rt::DisplayObject& clip);
    void stop();
    // Whether the next phase to start is a release (false: a squeeze).
    bool signSeat() const { return signSeat_; }
    bool running() const { return tween1 && tween1->running(); }

  private:
    void startPhase(rt::DisplayObject& clip);
    void phaseEnded(const std::weak_ptr<rt::DisplayObject>& clip);

    std::shared_ptr<rt::Tween> tween1;
    bool signSeat_ = false;
    // The last phase's start and end scale, so that an unbroken breath swings between exactly
    // the same two values for ever instead of drifting by rounding.
    std::weak_ptr<const rt::DisplayObject> lastClip_;
    double lastFrom_ = 0;
    double lastTo_ = 0;
    LevelWork work_;
};

}  // namespace pramvale
