/*
 * Starts timers, tweens, listeners and sounds for one owner and records all but the sounds so that
 * stop() can undo them. Callbacks are wrapped by guard(), which checks the life token and the
 * space before each call. Starting a timer, tween or sound once the space has ended does nothing
 * and returns an empty result.
 */
#include "design/LevelWork.h"

#include <stdexcept>

#include "design/LevelContext.h"

namespace pramvale {

LevelWork::LevelWork() : LevelWork(ModuleSpace::current()) {}

LevelWork::LevelWork(ModuleSpace& space) : space_(space.weak_from_this()) {}

LevelWork::~LevelWork() {
    stop();
}

void LevelWork::stop() {
    // A fresh life first: callbacks already queued for this frame see the old one expired.
    life_ = std::make_shared<char>(0);
    // Each list is moved out before it is walked, so a call back into this object meanwhile finds
    // it empty rather than half processed.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& l : listeners)
        if (!l.sourceLife.expired()) l.source->removeListener(l.type, l.key);
    auto timers = std::move(timers_);
    timers_.clear();
    for (auto& t : timers) t.cancel();
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& weak : tweens)
        if (auto t = weak.lock()) t->stop();
}

// Null both for a destroyed space and for one that has ended but is still held somewhere; space()
// below refuses only the first.
std::shared_ptr<ModuleSpace> LevelWork::liveSpace() const {
    auto s = space_.lock();
    return s && !s->ended() ? s : nullptr;
}

ModuleSpace& LevelWork::space() const {
    auto s = space_.lock();
    if (!s) throw std::logic_error("the level's module space is gone");
    return *s;
}

LevelContext& LevelWork::context() const {
    return LevelContext::of(space());
}

rt::TimerHandle LevelWork::after(std::int64_t ms, std::function<void()> f) {
    auto s = liveSpace();
    if (!s) return {};
    // Finished timers are dropped whenever a new one starts, so the list does not grow through a
    // long scene.
    std::erase_if(timers_, [](const rt::TimerHandle& t) { return !t.active(); });
    auto handle = s->after(ms, guard(std::move(f)));
    timers_.push_back(handle);
    return handle;
}

std::shared_ptr<rt::Tween> LevelWork::tween(rt::DisplayObject& target, double seconds,
                                            std::vector<std::pair<rt::Prop, double>> props,
                                            rt::TweenOptions options) {
    auto s = liveSpace();
    if (!s) return nullptr;
    // Only a completion that was given is wrapped; wrapping an empty one would make it look set
    // and then fail when called.
    if (options.onComplete) options.onComplete = guard(std::move(options.onComplete));
    std::erase_if(tweens_, [](const std::weak_ptr<rt::Tween>& w) {
        auto t = w.lock();
        return !t || !t->running();
    });
    auto t = s->tween(target, seconds, std::move(props), std::move(options));
    tweens_.push_back(t);
    return t;
}

rt::ListenerKey LevelWork::listen(rt::EventSource& source, const std::string& type, rt::Handler handler,
                                  int priority) {
    std::erase_if(listeners_, [](const Listener& l) { return l.sourceLife.expired(); });
    const rt::ListenerKey key = rt::ListenerKey::unique();
    // Recorded only if the source accepted it. The life token tells later whether the raw source
    // pointer may still be used.
    if (source.addListener(type, key, guard(std::move(handler)), priority))
        listeners_.push_back({&source, source.lifeToken(), type, key});
    return key;
}

void LevelWork::unlisten(rt::EventSource& source, const std::string& type) {
    std::erase_if(listeners_, [&](const Listener& l) {
        if (l.source != &source || l.type != type) return false;
        // A source that has died is not touched; its entry is just forgotten.
        if (!l.sourceLife.expired()) l.source->removeListener(l.type, l.key);
        return true;
    });
}

// The key matters when one owner has several listeners of the same type on one source, such as two
// drags waiting for a release on the stage.
void LevelWork::unlisten(rt::EventSource& source, const std::string& type, const rt::ListenerKey& key) {
    std::erase_if(listeners_, [&](const Listener& l) {
        if (l.source != &source || l.type != type || !(l.key == key)) return false;
        if (!l.sourceLife.expired()) l.source->removeListener(l.type, l.key);
        return true;
    });
}

rt::ListenerKey LevelWork::watchFrames(rt::EventSource& source, std::function<void()> onFrame) {
    return listen(source, rt::events::ENTER_FRAME, [onFrame = std::move(onFrame)](rt::Event&) { onFrame(); });
}

// Removes every ENTER_FRAME listener this object has on the source, including those added through
// listen().
void LevelWork::unwatchFrames(rt::EventSource& source) {
    unlisten(source, rt::events::ENTER_FRAME);
}

std::shared_ptr<rt::SoundChannel> LevelWork::play(const std::shared_ptr<const rt::SoundData>& sound) {
    auto s = liveSpace();
    if (!s || !sound) return nullptr;
    return s->play(sound, 1);
}

std::shared_ptr<rt::SoundChannel> LevelWork::playEffect(const std::string& name) {
    auto s = liveSpace();
    if (!s) return nullptr;
    return s->playEffect(name);
}

}  // namespace pramvale
