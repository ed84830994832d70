#pragma once
// Modules in our build, and the space each load of a module runs in.
//
// A module (a level, the mini game) is C++ code linked into the program plus an art pack in
// "swfs/". Its code is its own library target; it registers its document class by name in the
// ModuleRegistry. The pack names that document class; reading the module file means reading and
// checking the pack, then making the document by class name inside a fresh ModuleSpace.
//
// A ModuleSpace is what a load of a module owns:
//   - state<T>(): whatever the module's own types would keep as static state (the care module's
//     lists, the tip registry, the level's sound registry). It is made on first use and lives as
//     long as this load, so every load, a replay included, starts from scratch. The framework's
//     services (GameInfo, API, IO, PropertyManager, the music stack, the event bus) are
//     process-wide and are not kept here.
//   - the module's art pack (art()).
//   - everything the module runs outside its own display tree: timers, posted calls, tweens,
//     listeners on shared objects, sound channels and any callback handed to a shared service.
//     Module code makes these through the space (after, every, post, tween, listen, play,
//     guard), and end() stops them all.
// Unloading ends the space: nothing it made runs again, its display tree is silenced (tweens
// stopped, listeners dropped, clips stopped) and its state is destroyed.
//
// ModuleSpace::current() is the space whose code is running: the innermost Scope (the loader
// enters one while it makes and shows the document; every callback made through the space
// enters its own), otherwise the newest live space (the module in front: pointer input only
// reaches the top of the screen stack), otherwise the main space, which stands for the main
// module and for a module that runs on its own, and lasts for the run.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rt/display.h"
#include "rt/event.h"
#include "rt/sound.h"
#include "rt/timer.h"
#include "rt/tween.h"

namespace rt {
class ArtPack;
}

class ModuleSpace : public std::enable_shared_from_this<ModuleSpace> {
  public:
    // A new live space for one load of the module whose document class is className.
    static std::shared_ptr<ModuleSpace> create(std::string className, std::shared_ptr<const rt::ArtPack> art);
    static ModuleSpace& current();
    static ModuleSpace& main();

    ~ModuleSpace();
    ModuleSpace(const ModuleSpace&) = delete;
    ModuleSpace& operator=(const ModuleSpace&) = delete;

    // Makes a space current while module code runs inside it.
    class Scope {
      public:
        explicit Scope(ModuleSpace& space);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    const std::string& className() const { return className_; }
    // The module's own art; null for the main space.
    const std::shared_ptr<const rt::ArtPack>& art() const { return art_; }
    bool ended() const { return ended_; }
    bool isMain() const;

    // The per-load instance of T, made on first use (from the space when T takes one).
    template <class T>
    T& state();

    // Timers and calls on the current loop that stop with the space.
    rt::TimerHandle after(std::int64_t ms, std::function<void()> f);
    rt::TimerHandle every(std::int64_t ms, std::function<void()> f);
    void post(std::function<void()> f);
    // A tween whose completion runs in this space; stopped when the space ends.
    std::shared_ptr<rt::Tween> tween(rt::DisplayObject& target, double seconds,
                                     std::vector<std::pair<rt::Prop, double>> props,
                                     rt::TweenOptions options = {});
    // A listener on an object that outlives the module (the stage, a shared service).
    void listen(rt::EventSource& source, const std::string& type, rt::Handler handler, int priority = 0);
    void unlisten(rt::EventSource& source, const std::string& type);
    // Sounds that stop with the space.
    std::shared_ptr<rt::SoundChannel> play(const std::shared_ptr<const rt::SoundData>& sound, int loops,
                                           double volume = 1);
    std::shared_ptr<rt::SoundChannel> playEffect(const std::string& name);

    // Wraps a callable for handing to anything outside the module: once the space has ended the
    // wrapper does nothing; while it lives, the call runs inside this space.
    template <class F>
    auto guard(F f);

    // Expires when the space ends.
    std::weak_ptr<const void> lifeToken() const { return life_; }

    // The module's display root; when the space ends, whatever is left of that tree is silenced.
    void setRoot(const std::shared_ptr<rt::DisplayObject>& root) { root_ = root; }

    // Unloading: stops everything listed above, then destroys the state, newest first.
    void end();

  private:
    ModuleSpace(std::string className, std::shared_ptr<const rt::ArtPack> art);
    static void silence(rt::DisplayObject& object);

    std::string className_;
    std::shared_ptr<const rt::ArtPack> art_;
    bool ended_ = false;
    std::shared_ptr<const void> life_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    std::vector<std::type_index> stateOrder_;
    std::vector<std::weak_ptr<rt::Tween>> tweens_;
    std::vector<std::weak_ptr<rt::SoundChannel>> channels_;
    rt::ListenerGuard listeners_;
    std::weak_ptr<rt::DisplayObject> root_;
};

template <class T>
T& ModuleSpace::state() {
    const std::type_index key(typeid(T));
    auto it = states_.find(key);
    if (it != states_.end()) return *static_cast<T*>(it->second.get());
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, ModuleSpace&>)
        made = std::make_shared<T>(*this);
    else
        made = std::make_shared<T>();
    // Made before it is stored, so a state that asks for another in its constructor is fine.
    T& ref = *made;
    states_.emplace(key, std::move(made));
    stateOrder_.push_back(key);
    return ref;
}

template <class F>
auto ModuleSpace::guard(F f) {
    return [weak = weak_from_this(), f = std::move(f)](auto&&... args) mutable {
        auto space = weak.lock();
        if (!space || space->ended_) return;
        Scope scope(*space);
        f(std::forward<decltype(args)>(args)...);
    };
}
