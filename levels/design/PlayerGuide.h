#pragma once
// The guide hand: a hand that glides again and again from where the child should take
// something to where it should go, until the child touches the screen. One guide per load of
// the level (state of its module space). A caller adds the guide to its own container, which
// lies at the stage's origin unscaled, then shows the hand between two stage points; the hand
// itself lies on the stage, on top of everything, and lets every press through.
//
// States: no hand -> looping (hand shown, the next press or release awaited) -> stop pending
// (stopTween 1200 ms later) -> no hand. Showing again while looping or pending starts a fresh
// loop with the same hand and cancels a pending stop.
#include <cstdint>
#include <memory>

#include "design/LevelWork.h"
#include "rt/display.h"
#include "rt/geometry.h"
#include "rt/stage.h"
#include "rt/timer.h"
#include "rt/tween.h"

class ModuleSpace;

namespace pramvale {

class PlayerGuide : public rt::Sprite {
  public:
    static constexpr double MOVE_DELAY_SECONDS = 0.1;
    static constexpr double MOVE_SECONDS = 3;
    static constexpr double RETURN_SECONDS = 0.7;
    static constexpr double HAND_POINTS = 60;  // the hand's side is this times d / 2 design units
    static constexpr std::int64_t STOP_DELAY_MS = 1200;

    // The guide of the level whose code is running, made on first use.
    static std::shared_ptr<PlayerGuide> instance();
    static std::shared_ptr<PlayerGuide> of(ModuleSpace& space);

    explicit PlayerGuide(ModuleSpace& space);
    ~PlayerGuide() override;

    // a: where the hand starts, b: where it goes, both in stage coordinates. Without a stage
    // to put the hand on (the guide in no container on the stage, and no game stage) it does
    // nothing.
    void showGuideHand(rt::Point a, rt::Point b);
    // Ends the guide: the loop stops, the hand leaves the stage and is forgotten, and the guide
    // leaves its container.
    void stopTween();

    // The hand while one is shown, else null.
    rt::DisplayObject* hand() const { return handMc.get(); }
    bool stopPending() const { return stopTimer.active(); }
    rt::Point startPoint() const { return pointA; }
    rt::Point endPoint() const { return pointB; }

    // Takes everything down at once, for the level's unloading.
    void takeDown();

  private:
    void stopLoop();
    void startMove();
    void reachedEnd();
    void onStageTouch();
    rt::Stage* targetStage() const;

    std::shared_ptr<rt::DisplayObject> handMc;
    std::shared_ptr<rt::Tween> tween;
    std::shared_ptr<rt::Tween> returnTween;
    rt::Point pointA;
    rt::Point pointB;
    rt::TimerHandle stopTimer;
    rt::Stage* listenedStage_ = nullptr;
    LevelWork work_;
};

}  // namespace pramvale
