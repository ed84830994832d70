#pragma once
// One clock and the frame loop. Each tick: advance every playing clip one frame, put the stage's
// dragged object under the pointer, send the frame event to every listener (on the stage or not),
// run the scripts of the frames just entered, run due timers and posted calls, step tweens, put
// the drag under the pointer again, then draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class Stage;
class TweenManager;
class TimerQueue;

// Milliseconds since program start.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

class SteadyClock : public Clock {
  public:
    SteadyClock();
    std::int64_t nowMs() const override;

  private:
    std::int64_t startNs_;
};

// A clock that moves only when told: the headless back-end and tests step it exactly.
class ManualClock : public Clock {
  public:
    std::int64_t nowMs() const override { return now_; }
    void set(std::int64_t ms) { now_ = ms; }
    void advance(std::int64_t ms) { now_ += ms; }

  private:
    std::int64_t now_ = 0;
};

class Loop {
  public:
    // Becomes the current loop until destroyed. With no clock given, a ManualClock is used.
    explicit Loop(std::shared_ptr<Clock> clock = nullptr, double frameRate = 30);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The loop that timers, tweens and posted calls attach to. Throws when there is none.
    static Loop& current();
    static Loop* currentOrNull();

    std::int64_t now() const { return clock_->nowMs(); }
    Clock& clock() { return *clock_; }
    // Non-null when the loop was made with a ManualClock.
    ManualClock* manualClock() const { return manual_; }

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    std::int64_t frameCount() const { return frames_; }

    // The stage drawn after each tick (optional); its drag follows the pointer at every tick,
    // since the dragged object's parent may move while the pointer holds still.
    void setStage(Stage* stage);
    Stage* stage() const { return stage_; }
    void setRenderer(std::function<void()> render) { render_ = std::move(render); }

    // Runs one frame at the clock's current time.
    void tick();
    // With a ManualClock: moves time forward by ms, ticking at every frame boundary on the way
    // (frame k falls at round(k * 1000 / fps) ms after the loop's start or the latest frame rate
    // change). Headless runs and tests never sleep. Throws without a ManualClock.
    void advance(std::int64_t ms);
    // Advances to the next frame boundary and ticks once (ManualClock only).
    void step();
    // The time of the next frame boundary after now.
    std::int64_t nextFrameTime() const;
    // The first frame boundary at which a tick has something to do: the next one while a clip
    // plays, an object listens for the frame event, a tween runs or a call is posted; else the
    // one at or after the next timer; INT64_MAX when nothing waits. Until then a back-end can
    // sleep (input that arrives wakes it for the next frame).
    std::int64_t nextBusyTime() const;

    // Runs f on a later turn of the loop (the next tick, after its timers), never inside the call
    // that posts it.
    // With a life token, f is dropped if its owner has died by then.
    void post(std::function<void()> f, std::weak_ptr<const void> life = {});

    TimerQueue& timers() { return *timers_; }
    TweenManager& tweens() { return *tweens_; }

  private:
    std::int64_t frameTime(std::int64_t index) const;
    void followDrag();
    std::shared_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
    double frameRate_;
    std::int64_t frames_ = 0;
    std::int64_t nextFrameIndex_ = 1;
    std::int64_t frameBase_ = 0;  // time of frame index 0 of the current frame rate
    Stage* stage_ = nullptr;
    std::weak_ptr<const void> stageLife_;
    std::function<void()> render_;
    struct Posted {
        std::function<void()> f;
        std::weak_ptr<const void> life;
        bool hasLife;
    };
    std::vector<Posted> posted_;
    std::unique_ptr<TimerQueue> timers_;
    std::unique_ptr<TweenManager> tweens_;
};

}  // namespace rt
