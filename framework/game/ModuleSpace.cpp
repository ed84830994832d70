#include "game/ModuleSpace.h"

#include <algorithm>

#include "rt/clip.h"
#include "rt/loop.h"

namespace {
// Spaces entered by a Scope, innermost last.
std::vector<ModuleSpace*>& scopes() {
    static std::vector<ModuleSpace*> s;
    return s;
}
// Spaces of loaded modules, oldest first.
std::vector<ModuleSpace*>& liveSpaces() {
    static std::vector<ModuleSpace*> s;
    return s;
}
}  // namespace

ModuleSpace::ModuleSpace(std::string className, std::shared_ptr<const rt::ArtPack> art)
    : className_(std::move(className)), art_(std::move(art)), life_(std::make_shared<char>(0)) {}

std::shared_ptr<ModuleSpace> ModuleSpace::create(std::string className,
                                                 std::shared_ptr<const rt::ArtPack> art) {
    std::shared_ptr<ModuleSpace> space(new ModuleSpace(std::move(className), std::move(art)));
    liveSpaces().push_back(space.get());
    return space;
}

ModuleSpace& ModuleSpace::main() {
    // The lists first, so that they outlive the main space at exit.
    scopes();
    liveSpaces();
    static std::shared_ptr<ModuleSpace> mainSpace(new ModuleSpace("", nullptr));
    return *mainSpace;
}

bool ModuleSpace::isMain() const {
    return this == &main();
}

ModuleSpace& ModuleSpace::current() {
    if (!scopes().empty()) return *scopes().back();
    if (!liveSpaces().empty()) return *liveSpaces().back();
    return main();
}

ModuleSpace::~ModuleSpace() {
    end();
    // A Scope never outlives its space; this only guards against misuse.
    auto& s = scopes();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

ModuleSpace::Scope::Scope(ModuleSpace& space) {
    scopes().push_back(&space);
}

ModuleSpace::Scope::~Scope() {
    scopes().pop_back();
}

rt::TimerHandle ModuleSpace::after(std::int64_t ms, std::function<void()> f) {
    return rt::Loop::current().timers().after(ms, guard(std::move(f)), life_);
}

rt::TimerHandle ModuleSpace::every(std::int64_t ms, std::function<void()> f) {
    return rt::Loop::current().timers().every(ms, guard(std::move(f)), life_);
}

void ModuleSpace::post(std::function<void()> f) {
    rt::Loop::current().post(guard(std::move(f)), life_);
}

std::shared_ptr<rt::Tween> ModuleSpace::tween(rt::DisplayObject& target, double seconds,
                                              std::vector<std::pair<rt::Prop, double>> props,
                                              rt::TweenOptions options) {
    if (options.onComplete) options.onComplete = guard(std::move(options.onComplete));
    auto t = rt::tweenTo(target, seconds, std::move(props), std::move(options));
    std::erase_if(tweens_, [](const std::weak_ptr<rt::Tween>& w) { return w.expired(); });
    tweens_.push_back(t);
    return t;
}

void ModuleSpace::listen(rt::EventSource& source, const std::string& type, rt::Handler handler,
                         int priority) {
    listeners_.add(source, type, guard(std::move(handler)), priority);
}

void ModuleSpace::unlisten(rt::EventSource& source, const std::string& type) {
    listeners_.remove(source, type);
}

std::shared_ptr<rt::SoundChannel> ModuleSpace::play(const std::shared_ptr<const rt::SoundData>& sound,
                                                    int loops, double volume) {
    auto channel = rt::audio().play(sound, loops, volume);
    if (channel) {
        std::erase_if(channels_, [](const std::weak_ptr<rt::SoundChannel>& w) { return w.expired(); });
        channels_.push_back(channel);
    }
    return channel;
}

std::shared_ptr<rt::SoundChannel> ModuleSpace::playEffect(const std::string& name) {
    auto channel = rt::SoundLibrary::instance().playEffect(name);
    if (channel) {
        std::erase_if(channels_, [](const std::weak_ptr<rt::SoundChannel>& w) { return w.expired(); });
        channels_.push_back(channel);
    }
    return channel;
}

void ModuleSpace::silence(rt::DisplayObject& object) {
    if (rt::Loop::currentOrNull()) rt::stopTweensOf(object);
    object.removeAllListeners();
    if (auto* clip = object.as<rt::Clip>()) clip->stop();
    if (auto* container = object.as<rt::Container>()) {
        // A copy: nothing here should change the tree, but the walk must not depend on it.
        auto children = container->children();
        for (auto& child : children) silence(*child);
    }
}

void ModuleSpace::end() {
    if (ended_) return;
    ended_ = true;
    Scope scope(*this);  // destructors of the module's state run as the module's own code
    life_.reset();       // drops the space's timers and posted calls from the loop
    for (auto& weak : tweens_)
        if (auto t = weak.lock()) t->stop();
    tweens_.clear();
    for (auto& weak : channels_)
        if (auto c = weak.lock()) c->stop();
    channels_.clear();
    listeners_.clear();
    if (auto root = root_.lock()) silence(*root);
    // Newest first, so a state made from another goes before the one it was made from. A state
    // made while this runs is destroyed in turn.
    while (!stateOrder_.empty()) {
        auto key = stateOrder_.back();
        stateOrder_.pop_back();
        auto node = states_.extract(key);
        node.mapped().reset();
    }
    auto& live = liveSpaces();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}
