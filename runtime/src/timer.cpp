#include "rt/timer.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "rt/loop.h"

namespace rt {

namespace detail {
struct TimerEntry {
    std::int64_t due = 0;
    std::int64_t period = 0;  // 0 for a one-shot call
    std::uint64_t seq = 0;    // order of scheduling, for ties
    std::function<void()> call;
    Timer* timer = nullptr;  // set instead of call for timer objects
    std::weak_ptr<const void> life;
    bool hasLife = false;
    bool active = true;
};
}  // namespace detail

namespace {
// A zero or negative period would make a late tick fire without end; one millisecond is the
// finest grid the clock has.
std::int64_t periodOf(std::int64_t ms) {
    return std::max<std::int64_t>(ms, 1);
}

bool hasOwner(const std::weak_ptr<const void>& life) {
    // A default-constructed weak_ptr means "no owner"; one that once pointed somewhere does not
    // compare equivalent to it.
    const std::weak_ptr<const void> none;
    return life.owner_before(none) || none.owner_before(life);
}
}  // namespace

Timer::Timer(std::int64_t delayMs, int repeatCount) : delay_(delayMs), repeatCount_(repeatCount) {}

Timer::~Timer() {
    stop();
}

void Timer::start() {
    if (running_) return;
    Loop& loop = Loop::current();
    const std::int64_t period = periodOf(delay_);
    entry_ = loop.timers().schedule(loop.now() + period, period);
    entry_->timer = this;
    running_ = true;
}

void Timer::stop() {
    if (entry_) {
        entry_->active = false;
        entry_->timer = nullptr;
        entry_.reset();
    }
    running_ = false;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(std::int64_t ms) {
    const bool wasRunning = running_;
    stop();
    delay_ = ms;
    if (wasRunning) start();
}

void Timer::fire() {
    auto life = lifeToken();
    ++count_;
    const bool last = repeatCount_ > 0 && count_ >= repeatCount_;
    if (last) stop();
    dispatch(events::TIMER);
    if (last && !life.expired()) dispatch(events::TIMER_COMPLETE);
}

void TimerHandle::cancel() {
    if (!entry_) return;
    entry_->active = false;
    entry_->call = nullptr;  // lets go of whatever the call holds
    entry_.reset();
}

bool TimerHandle::active() const {
    return entry_ && entry_->active;
}

TimerQueue::~TimerQueue() {
    for (auto& e : entries_) {
        e->active = false;
        e->call = nullptr;
        if (e->timer) {
            e->timer->running_ = false;
            e->timer->entry_.reset();
            e->timer = nullptr;
        }
    }
}

std::shared_ptr<detail::TimerEntry> TimerQueue::schedule(std::int64_t firstDue, std::int64_t period) {
    auto e = std::make_shared<detail::TimerEntry>();
    e->due = firstDue;
    e->period = period;
    e->seq = seq_++;
    entries_.push_back(e);
    return e;
}

TimerHandle TimerQueue::scheduleCall(std::int64_t firstDue, std::int64_t period, std::function<void()> f,
                                     std::weak_ptr<const void> life) {
    auto e = schedule(firstDue, period);
    e->call = std::move(f);
    e->hasLife = hasOwner(life);
    e->life = std::move(life);
    TimerHandle h;
    h.entry_ = std::move(e);
    return h;
}

TimerHandle TimerQueue::after(std::int64_t ms, std::function<void()> f, std::weak_ptr<const void> life) {
    return scheduleCall(clock_.nowMs() + std::max<std::int64_t>(ms, 0), 0, std::move(f), std::move(life));
}

TimerHandle TimerQueue::every(std::int64_t ms, std::function<void()> f, std::weak_ptr<const void> life) {
    const std::int64_t period = periodOf(ms);
    return scheduleCall(clock_.nowMs() + period, period, std::move(f), std::move(life));
}

void TimerQueue::runDue(std::int64_t now) {
    const std::uint64_t limit = seq_;
    for (;;) {
        // The earliest due entry; a repeating one that is still overdue after firing competes
        // again with its next time, so catching up keeps every entry's periods in time order.
        std::shared_ptr<detail::TimerEntry> next;
        for (auto& e : entries_) {
            if (!e->active || e->seq >= limit || e->due > now) continue;
            if (!next || std::tie(e->due, e->seq) < std::tie(next->due, next->seq)) next = e;
        }
        if (!next) break;
        if (next->hasLife && next->life.expired()) {
            next->active = false;
            continue;
        }
        if (next->period > 0)
            next->due += next->period;
        else
            next->active = false;
        if (next->timer) {
            next->timer->fire();
        } else {
            auto call = next->call;  // the call may cancel its own handle
            if (call) guarded("timer", call);
        }
    }
    std::erase_if(entries_, [](const auto& e) {
        if (e->active) return false;
        e->call = nullptr;
        return true;
    });
}

std::size_t TimerQueue::pending() const {
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->active; }));
}

std::int64_t TimerQueue::nextDue() const {
    std::int64_t due = INT64_MAX;
    for (auto& e : entries_)
        if (e->active) due = std::min(due, e->due);
    return due;
}

}  // namespace rt
