/*
 * Keeps the objects that listen for frames and the clips as raw pointers in order of registration,
 * and hands out lists of handles to them. The registry owns nothing, so an object has to be taken
 * out before it dies. Callers walk the returned list rather than the registry, which may therefore
 * change during their walk.
 */
#include "rt/frame_registry.h"

#include <cstdint>
#include <map>
#include <unordered_map>

#include "never_owned.h"
#include "rt/clip.h"
#include "rt/display.h"

namespace rt::detail {

namespace {

// Registration order is kept by a running number, so removal stays cheap and re-registration
// goes to the end.
template <class T>
class OrderedSet {
  public:
    // A repeated insert keeps the first place. After inserting A and B, erasing A and inserting it
    // again, A has number 2 and follows B.
    void insert(T* p) {
        if (index_.contains(p)) return;
        index_.emplace(p, next_);
        order_.emplace(next_++, p);
    }
    void erase(T* p) {
        auto it = index_.find(p);
        if (it == index_.end()) return;
        order_.erase(it->second);
        index_.erase(it);
    }
    template <class F>
    void forEach(F&& f) const {
        // Walks the live map, so the callback must not insert or erase here; the callers below
        // only collect.
        for (auto& [seq, p] : order_) f(p);
    }

  private:
    std::map<std::uint64_t, T*> order_;
    std::unordered_map<T*, std::uint64_t> index_;
    std::uint64_t next_ = 0;
};

struct Registry {
    OrderedSet<DisplayObject> listeners;
    OrderedSet<Clip> clips;
};

// Never destroyed: objects held in statics may unregister during program exit.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

}  // namespace

void setFrameListening(DisplayObject* o, bool on) {
    if (o == nullptr) return;
    if (on)
        registry().listeners.insert(o);
    else
        registry().listeners.erase(o);
}

void registerClip(Clip* c) {
    if (c != nullptr) registry().clips.insert(c);
}

void unregisterClip(Clip* c) {
    // Null needs no check: it is never inserted, so nothing is found.
    registry().clips.erase(c);
}

namespace {

// An object that had an owner but can no longer be locked is left out altogether.
template <class T>
std::vector<Reach<T>> reach(const OrderedSet<T>& set) {
    std::vector<Reach<T>> out;
    set.forEach([&](T* o) {
        // An object never put in a shared_ptr is reached through its life token instead.
        if (neverOwned(o->weak_from_this()))
            out.emplace_back(std::weak_ptr<T>{}, o, o->lifeToken());
        else if (auto sp = o->weak_from_this().lock())
            out.emplace_back(std::static_pointer_cast<T>(sp), nullptr, std::weak_ptr<const void>{});
    });
    return out;
}

}  // namespace

std::vector<Reach<DisplayObject>> frameListenersToReach() {
    return reach(registry().listeners);
}

std::vector<Reach<Clip>> clipsToReach() {
    return reach(registry().clips);
}

// Objects never held by a shared_ptr are missing from this list, unlike the one made by reach.
std::vector<std::shared_ptr<DisplayObject>> frameListeners() {
    std::vector<std::shared_ptr<DisplayObject>> out;
    registry().listeners.forEach([&](DisplayObject* o) {
        if (auto sp = o->weak_from_this().lock()) out.push_back(std::move(sp));
    });
    return out;
}

std::vector<std::shared_ptr<Clip>> clips() {
    std::vector<std::shared_ptr<Clip>> out;
    registry().clips.forEach([&](Clip* c) {
        if (auto sp = c->weak_from_this().lock())
            out.push_back(std::static_pointer_cast<Clip>(std::move(sp)));
    });
    return out;
}

}  // namespace rt::detail
