#pragma once
// The work a level object starts beyond its own display tree: timers, tweens, listeners on
// other objects, frame watches and sounds. Each piece is bound twice: to the level's module
// space (nothing runs once the level is unloaded, and callbacks run as the level's code) and
// to the object that owns this LevelWork (its destructor cancels the timers, stops the tweens
// and removes the listeners). Scenes, panels and helpers each keep one, declared as their last
// member so that it goes first, before the objects its handlers use.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ModuleSpace.h"
#include "rt/display.h"
#include "rt/event.h"
#include "rt/sound.h"
#include "rt/timer.h"
#include "rt/tween.h"

namespace pramvale {

class LevelContext;

class LevelWork {
  public:
    // Bound to the space whose code is running now.
    LevelWork();
    explicit LevelWork(ModuleSpace& space);
    ~LevelWork();
    LevelWork(const LevelWork&) = delete;
    LevelWork& operator=(const LevelWork&) = delete;

    // Cancels, stops and removes everything started so far; new work can be started after.
    void stop();

    // The level's space; std::logic_error once it has been destroyed.
    ModuleSpace& space() const;
    LevelContext& context() const;

    // A one-shot call after ms (nothing when the level is gone).
    rt::TimerHandle after(std::int64_t ms, std::function<void()> f);
    // A tween whose completion runs only while the owner and the level live.
    std::shared_ptr<rt::Tween> tween(rt::DisplayObject& target, double seconds,
                                     std::vector<std::pair<rt::Prop, double>> props,
                                     rt::TweenOptions options = {});
    // Returns the listener's key, for removing just that one.
    rt::ListenerKey listen(rt::EventSource& source, const std::string& type, rt::Handler handler,
                           int priority = 0);
    // Removes this work's listeners of that type on the source (or only the one of that key).
    void unlisten(rt::EventSource& source, const std::string& type);
    void unlisten(rt::EventSource& source, const std::string& type, const rt::ListenerKey& key);
    // The handler on every frame, until unwatched: a watch of the loop's frame event on source.
    rt::ListenerKey watchFrames(rt::EventSource& source, std::function<void()> onFrame);
    void unwatchFrames(rt::EventSource& source);

    std::shared_ptr<rt::SoundChannel> play(const std::shared_ptr<const rt::SoundData>& sound);
    std::shared_ptr<rt::SoundChannel> playEffect(const std::string& name);

    // Wraps a callable so that it runs only while the owner and the level live, inside the
    // level's space.
    template <class F>
    auto guard(F f) const {
        return [life = std::weak_ptr<const void>(life_), space = space_,
                f = std::move(f)](auto&&... args) mutable {
            if (life.expired()) return;
            auto s = space.lock();
            if (!s || s->ended()) return;
            ModuleSpace::Scope scope(*s);
            f(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<ModuleSpace> liveSpace() const;

    std::weak_ptr<ModuleSpace> space_;
    std::shared_ptr<const void> life_ = std::make_shared<char>(0);
    std::vector<rt::TimerHandle> timers_;
    std::vector<std::weak_ptr<rt::Tween>> tweens_;
    struct Listener {
        rt::EventSource* source;
        std::weak_ptr<const void> sourceLife;
        std::string type;
        rt::ListenerKey key;
    };
    std::vector<Listener> listeners_;
};

}  // namespace pramvale
