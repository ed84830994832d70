#pragma once
// Timers on the loop's clock. A timer fires on the first tick at or after its time; a repeating
// timer stays on its grid (a 100 ms timer checks at 100, 200, 300 ... ms after its start).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rt/event.h"

namespace rt {

namespace events {
inline constexpr const char* TIMER = "timer";
inline constexpr const char* TIMER_COMPLETE = "timerComplete";
}  // namespace events

// A timer object that sends "timer" on every firing and "timerComplete" after the last one.
// repeatCount 0 repeats for ever. Destroying the timer stops it.
class Timer : public EventSource {
public:
    explicit Timer(std::int64_t delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();  // from the current count (a stopped timer goes on where it was)
    void stop();
    void reset();  // stops and sets the count back to 0
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    std::int64_t delay() const { return delay_; }
    void setDelay(std::int64_t ms) { delay_ = ms; }
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }

private:
    friend class TimerQueue;
    void fire();
    std::int64_t delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    std::int64_t startedAt_ = 0;  // grid origin for the current run
    int countAtStart_ = 0;
};

// A one-shot or repeating call that can be cancelled; cancelling twice is harmless.
class TimerHandle {
public:
    TimerHandle() = default;
    void cancel();
    bool active() const;

private:
    friend class TimerQueue;
    std::shared_ptr<bool> alive_;
};

class TimerQueue {
public:
    // Calls f once after ms. With a life token, nothing runs once the owner is gone.
    TimerHandle after(std::int64_t ms, std::function<void()> f, std::weak_ptr<const void> life = {});
    // Calls f every ms on the grid until cancelled.
    TimerHandle every(std::int64_t ms, std::function<void()> f, std::weak_ptr<const void> life = {});
    // Fires everything due at time now, in time order (ties in order of scheduling).
    void runDue(std::int64_t now);
    std::size_t pending() const;

private:
    friend class Timer;
    void add(Timer* t);
    void remove(Timer* t);
    struct Call {
        std::int64_t due;
        std::int64_t interval;  // 0 for one-shot
        std::uint64_t seq;
        std::function<void()> f;
        std::weak_ptr<const void> life;
        bool hasLife;
        std::shared_ptr<bool> alive;
    };
    std::vector<Call> calls_;
    std::vector<Timer*> timers_;
    std::uint64_t seq_ = 0;
};

}  // namespace rt
