#include "rt/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "rt/display.h"
#include "rt/loop.h"

namespace rt {

namespace {
template <class A, class B>
bool sameObject(const std::weak_ptr<A>& a, const std::weak_ptr<B>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

double readProp(const DisplayObject& o, Prop p) {
    switch (p) {
        case Prop::X:
            return o.x();
        case Prop::Y:
            return o.y();
        case Prop::Width:
            return o.width();
        case Prop::Height:
            return o.height();
        case Prop::Alpha:
            return o.alpha();
        case Prop::ScaleX:
            return o.scaleX();
        case Prop::ScaleY:
            return o.scaleY();
        case Prop::Rotation:
            return o.rotation();
    }
    return 0;
}

void writeProp(DisplayObject& o, Prop p, double v) {
    switch (p) {
        case Prop::X:
            return o.setX(v);
        case Prop::Y:
            return o.setY(v);
        case Prop::Width:
            return o.setWidth(v);
        case Prop::Height:
            return o.setHeight(v);
        case Prop::Alpha:
            return o.setAlpha(v);
        case Prop::ScaleX:
            return o.setScaleX(v);
        case Prop::ScaleY:
            return o.setScaleY(v);
        case Prop::Rotation:
            return o.setRotation(v);
    }
}

void Tween::stop() {
    state_ = State::Done;
    callbackDue_ = false;
}

void Tween::restart() {
    if (!manager_) throw std::logic_error("the loop of this tween is gone");
    manager_->schedule(shared_from_this());
}

TweenManager::~TweenManager() {
    for (auto& t : tweens_) {
        t->manager_ = nullptr;
        t->state_ = Tween::State::Done;
        t->callbackDue_ = false;
    }
}

std::shared_ptr<Tween> TweenManager::to(DisplayObject& target, double seconds,
                                        std::vector<std::pair<Prop, double>> props, TweenOptions options) {
    auto weak = target.weak_from_this();
    if (weak.expired()) throw std::invalid_argument("a tweened object must be owned by a shared_ptr");
    auto t = std::make_shared<Tween>();
    t->target_ = std::move(weak);
    t->duration_ = std::max(0.0, seconds);
    t->options_ = std::move(options);
    t->to_ = std::move(props);
    t->manager_ = this;
    schedule(t);
    return t;
}

void TweenManager::schedule(const std::shared_ptr<Tween>& t) {
    // A (re)started tween goes to the end of the start order.
    std::erase(tweens_, t);
    tweens_.push_back(t);
    t->order_ = ++order_;
    t->owned_.assign(t->to_.size(), true);
    t->from_.clear();
    t->callbackDue_ = false;
    t->state_ = Tween::State::Waiting;
    const double delay = std::max(0.0, t->options_.delay);
    t->startAt_ = clock_.nowMs() + std::llround(delay * 1000);
    if (delay == 0) begin(*t);
}

void TweenManager::begin(Tween& t) {
    auto target = t.target_.lock();
    if (!target) {
        t.state_ = Tween::State::Done;
        return;
    }
    t.from_.clear();
    for (auto& [prop, end] : t.to_) t.from_.push_back(readProp(*target, prop));
    t.state_ = Tween::State::Running;
    if (t.options_.sideBySide) return;
    for (auto& other : tweens_) {
        if (other.get() == &t || other->state_ != Tween::State::Running) continue;
        if (!sameObject(other->target_, t.target_)) continue;
        bool keepsAny = false;
        for (std::size_t k = 0; k < other->to_.size(); ++k) {
            if (!other->owned_[k]) continue;
            const Prop prop = other->to_[k].first;
            const bool shared =
                std::any_of(t.to_.begin(), t.to_.end(), [&](auto& p) { return p.first == prop; });
            if (shared)
                other->owned_[k] = false;
            else
                keepsAny = true;
        }
        if (!keepsAny) other->state_ = Tween::State::Done;  // all taken over: ends without its callback
    }
}

void TweenManager::step(std::int64_t now) {
    const auto snapshot = tweens_;  // callbacks and begins may add, restart or stop tweens
    bool anyDue = false;
    for (const auto& t : snapshot) {
        if (t->state_ == Tween::State::Done) continue;
        auto target = t->target_.lock();
        if (!target) {
            t->state_ = Tween::State::Done;  // the object is gone: end silently
            continue;
        }
        if (t->state_ == Tween::State::Waiting) {
            if (now < t->startAt_) continue;
            begin(*t);
            if (t->state_ != Tween::State::Running) continue;
        }
        const double ms = t->duration_ * 1000;
        const double progress = ms > 0 ? std::clamp(double(now - t->startAt_) / ms, 0.0, 1.0) : 1.0;
        const double eased = applyEase(t->options_.ease, progress);
        for (std::size_t k = 0; k < t->to_.size(); ++k) {
            if (!t->owned_[k]) continue;
            writeProp(*target, t->to_[k].first, t->from_[k] + (t->to_[k].second - t->from_[k]) * eased);
        }
        if (progress >= 1) {
            t->state_ = Tween::State::Done;
            t->callbackDue_ = true;
            anyDue = true;
        }
    }
    // The snapshot is in start order, so tweens ending on this tick complete in that order.
    if (anyDue) {
        for (const auto& t : snapshot) {
            if (!t->callbackDue_) continue;  // an earlier callback may have stopped it
            t->callbackDue_ = false;
            auto callback = t->options_.onComplete;
            if (callback) guarded("tween", callback);
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->state_ == Tween::State::Done && !t->callbackDue_; });
}

void TweenManager::stopTweensOf(const DisplayObject& target, bool complete) {
    const auto key = target.weak_from_this();
    std::vector<std::shared_ptr<Tween>> stopped;
    std::vector<bool> wasLive;
    for (const auto& t : tweens_) {
        if (!sameObject(t->target_, key)) continue;
        if (t->state_ == Tween::State::Done && !t->callbackDue_) continue;
        stopped.push_back(t);
        wasLive.push_back(t->state_ != Tween::State::Done);
        t->state_ = Tween::State::Done;
    }
    if (!complete) {
        for (auto& t : stopped) t->callbackDue_ = false;
        return;
    }
    for (std::size_t i = 0; i < stopped.size(); ++i) {
        auto& t = *stopped[i];
        auto object = t.target_.lock();
        if (!object || !wasLive[i]) continue;
        for (std::size_t k = 0; k < t.to_.size(); ++k)
            if (t.owned_[k]) writeProp(*object, t.to_[k].first, t.to_[k].second);
        t.callbackDue_ = true;
    }
    for (auto& t : stopped) {
        if (!t->callbackDue_) continue;
        t->callbackDue_ = false;
        auto callback = t->options_.onComplete;
        if (callback) guarded("tween", callback);
    }
}

bool TweenManager::isTweening(const DisplayObject& target) const {
    const auto key = target.weak_from_this();
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->state_ != Tween::State::Done && !t->target_.expired() && sameObject(t->target_, key);
    });
}

std::size_t TweenManager::running() const {
    return std::size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->state_ != Tween::State::Done && !t->target_.expired();
    }));
}

std::shared_ptr<Tween> tweenTo(DisplayObject& target, double seconds,
                               std::vector<std::pair<Prop, double>> props, TweenOptions options) {
    return Loop::current().tweens().to(target, seconds, std::move(props), std::move(options));
}

void stopTweensOf(const DisplayObject& target, bool complete) {
    Loop::current().tweens().stopTweensOf(target, complete);
}

}  // namespace rt
