#pragma once
// Timers on the loop's clock. A timer fires on the first tick at or after its time; a repeating
// timer stays on its grid (a 100 ms timer checks at 100, 200, 300 ... ms after its start), and
// when a tick comes late it fires once for every period it missed, in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rt/event.h"

namespace rt {

class Clock;

namespace events {
inline constexpr const char* TIMER = "timer";
inline constexpr const char* TIMER_COMPLETE = "timerComplete";
}  // namespace events

namespace detail {
struct TimerEntry;
}

// A timer object that sends "timer" on every firing and "timerComplete" after the last one.
// repeatCount 0 repeats for ever. It runs on the current loop's queue; destroying it stops it.
class Timer : public EventSource {
  public:
    explicit Timer(std::int64_t delayMs, int repeatCount = 0);
    ~Timer() override;

    // From the current count (a stopped timer goes on where it was), with a fresh grid from now.
    void start();
    void stop();
    void reset();  // stops and sets the count back to 0
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    std::int64_t delay() const { return delay_; }
    // A running timer starts a new grid from now with the new delay.
    void setDelay(std::int64_t ms);
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }

  private:
    friend class TimerQueue;
    void fire();
    std::int64_t delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    std::shared_ptr<detail::TimerEntry> entry_;  // our place in the queue while running
};

// A one-shot or repeating call that can be cancelled; cancelling twice is harmless, and so is
// cancelling after the loop is gone.
class TimerHandle {
  public:
    TimerHandle() = default;
    void cancel();
    bool active() const;

  private:
    friend class TimerQueue;
    std::shared_ptr<detail::TimerEntry> entry_;
};

class TimerQueue {
  public:
    explicit TimerQueue(const Clock& clock) : clock_(clock) {}
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Calls f once after ms. With a life token, nothing runs once the owner is gone.
    TimerHandle after(std::int64_t ms, std::function<void()> f, std::weak_ptr<const void> life = {});
    // Calls f every ms on the grid until cancelled.
    TimerHandle every(std::int64_t ms, std::function<void()> f, std::weak_ptr<const void> life = {});
    // Fires everything due at time now, in time order (ties in order of scheduling). What is
    // scheduled while this runs waits for the next call.
    void runDue(std::int64_t now);
    std::size_t pending() const;
    // When the earliest active entry is due; INT64_MAX when none is.
    std::int64_t nextDue() const;

  private:
    friend class Timer;
    std::shared_ptr<detail::TimerEntry> schedule(std::int64_t firstDue, std::int64_t period);
    TimerHandle scheduleCall(std::int64_t firstDue, std::int64_t period, std::function<void()> f,
                             std::weak_ptr<const void> life);
    const Clock& clock_;
    std::vector<std::shared_ptr<detail::TimerEntry>> entries_;
    std::uint64_t seq_ = 0;
};

}  // namespace rt
