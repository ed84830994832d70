#include "rt/loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "rt/clip.h"
#include "rt/display.h"
#include "rt/frame_registry.h"
#include "rt/stage.h"
#include "rt/timer.h"
#include "rt/tween.h"

namespace rt {

namespace {
// Loops nest (a test may make one inside another); the newest one is current.
std::vector<Loop*>& loopStack() {
    static std::vector<Loop*> stack;
    return stack;
}

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SteadyClock::SteadyClock() : startNs_(steadyNs()) {}

std::int64_t SteadyClock::nowMs() const {
    return (steadyNs() - startNs_) / 1'000'000;
}

Loop::Loop(std::shared_ptr<Clock> clock, double frameRate)
    : clock_(clock ? std::move(clock) : std::make_shared<ManualClock>()),
      frameRate_(frameRate),
      timers_(std::make_unique<TimerQueue>(*clock_)),
      tweens_(std::make_unique<TweenManager>(*clock_)) {
    if (!(frameRate > 0)) throw std::invalid_argument("frame rate must be positive");
    manual_ = dynamic_cast<ManualClock*>(clock_.get());
    frameBase_ = clock_->nowMs();
    loopStack().push_back(this);
}

Loop::~Loop() {
    auto& stack = loopStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

Loop& Loop::current() {
    Loop* loop = currentOrNull();
    if (!loop) throw std::logic_error("no frame loop is running");
    return *loop;
}

Loop* Loop::currentOrNull() {
    auto& stack = loopStack();
    return stack.empty() ? nullptr : stack.back();
}

void Loop::setFrameRate(double fps) {
    if (!(fps > 0)) throw std::invalid_argument("frame rate must be positive");
    frameRate_ = fps;
    frameBase_ = now();
    nextFrameIndex_ = 1;
}

std::int64_t Loop::frameTime(std::int64_t index) const {
    return frameBase_ + std::llround(double(index) * 1000.0 / frameRate_);
}

std::int64_t Loop::nextFrameTime() const {
    const std::int64_t t = now();
    std::int64_t index = nextFrameIndex_;
    while (frameTime(index) <= t) ++index;
    return frameTime(index);
}

std::int64_t Loop::nextBusyTime() const {
    const std::int64_t next = nextFrameTime();
    if (!posted_.empty() || tweens_->running() > 0) return next;
    // The same entries the tick reaches, shared or not.
    for (auto& reach : detail::clipsToReach()) {
        std::shared_ptr<Clip> hold;
        const Clip* clip = reach.get(hold);
        if (clip != nullptr && ((clip->isPlaying() && clip->totalFrames() > 1) || clip->scriptPending()))
            return next;
    }
    for (auto& reach : detail::frameListenersToReach()) {
        std::shared_ptr<DisplayObject> hold;
        const DisplayObject* object = reach.get(hold);
        if (object != nullptr && object->hasListener(events::ENTER_FRAME)) return next;
    }
    const std::int64_t due = timers_->nextDue();
    if (due == INT64_MAX) return INT64_MAX;
    if (due <= next) return next;
    // The first frame boundary at or after the timer.
    std::int64_t i = std::max<std::int64_t>(
        nextFrameIndex_, std::int64_t(std::floor(double(due - frameBase_) * frameRate_ / 1000.0)));
    while (frameTime(i) < due) ++i;
    return std::max(next, frameTime(i));
}

void Loop::setStage(Stage* stage) {
    stage_ = stage;
    stageLife_ = stage != nullptr ? stage->lifeToken() : std::weak_ptr<const void>{};
}

void Loop::followDrag() {
    if (stage_ != nullptr && !stageLife_.expired()) stage_->followDrag();
}

void Loop::tick() {
    const std::int64_t t = now();
    // A real-time back-end may come late; the grid of frame boundaries stays where it is.
    while (frameTime(nextFrameIndex_) <= t) ++nextFrameIndex_;
    ++frames_;

    // Snapshots are held weakly: whatever a handler destroys on the way is skipped.
    // 1. Every playing clip moves one frame (on the stage or not).
    std::vector<detail::Reach<Clip>> entered;
    for (auto& reach : detail::clipsToReach()) {
        std::shared_ptr<Clip> hold;
        Clip* clip = reach.get(hold);
        if (clip == nullptr) continue;
        clip->runPendingScript();  // frame 1's script, owed since the clip was made
        if (reach.get(hold) != nullptr && clip->advance()) entered.push_back(reach);
    }
    // The clips may have moved the dragged object's parent.
    followDrag();
    // 2. The frame event, to every listener.
    Event frameEvent(events::ENTER_FRAME);
    for (auto& reach : detail::frameListenersToReach()) {
        std::shared_ptr<DisplayObject> hold;
        DisplayObject* object = reach.get(hold);
        if (object != nullptr && object->hasListener(events::ENTER_FRAME)) object->dispatch(frameEvent);
    }
    // 3. The scripts of the frames just entered, so that a frame's event comes before its script.
    for (auto& reach : entered) {
        std::shared_ptr<Clip> hold;
        if (Clip* clip = reach.get(hold)) clip->runPendingScript();
    }
    // 4. Due timers, then the calls posted before this point.
    timers_->runDue(t);
    auto posted = std::move(posted_);
    posted_.clear();
    for (auto& p : posted) {
        if (p.hasLife && p.life.expired()) continue;
        guarded("posted call", p.f);
    }
    // 5. Tweens (which may move the dragged object's parent), 6. drawing.
    tweens_->step(t);
    followDrag();
    if (render_) guarded("render", render_);
}

void Loop::advance(std::int64_t ms) {
    if (!manual_) throw std::logic_error("only a loop on a manual clock can be advanced");
    if (ms < 0) throw std::invalid_argument("time only moves forward");
    const std::int64_t target = now() + ms;
    for (std::int64_t next = nextFrameTime(); next <= target; next = nextFrameTime()) {
        manual_->set(next);
        tick();
    }
    manual_->set(target);
}

void Loop::step() {
    if (!manual_) throw std::logic_error("only a loop on a manual clock can be stepped");
    advance(nextFrameTime() - now());
}

void Loop::post(std::function<void()> f, std::weak_ptr<const void> life) {
    const std::weak_ptr<const void> none;
    const bool hasLife = life.owner_before(none) || none.owner_before(life);
    posted_.push_back({std::move(f), std::move(life), hasLife});
}

}  // namespace rt
