#pragma once
// Who the frame loop must reach each tick, whether on the stage or not: objects listening for the
// frame event, and every clip. Entries are raw pointers registered by the objects themselves
// (and removed in their destructors); snapshots hand them out in order of registration, held
// weakly, so a tick never keeps a dying object alive by accident.
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class Clip;
}  // namespace rt

namespace rt::detail {

// Registers or unregisters an object as a frame-event listener. Registering twice keeps the
// first place in the order.
void setFrameListening(DisplayObject* o, bool on);
void registerClip(Clip* c);
void unregisterClip(Clip* c);

// Snapshots of the live entries owned by a shared_ptr; safe to keep while listeners change the
// registry.
std::vector<std::shared_ptr<DisplayObject>> frameListeners();
std::vector<std::shared_ptr<Clip>> clips();

// An entry of a tick's snapshot, keeping nothing alive: an object owned by a shared_ptr is held
// weakly, one made without (a stage on the stack, a member) through its life token.
template <class T>
class Reach {
  public:
    Reach(std::weak_ptr<T> owned, T* unowned, std::weak_ptr<const void> life)
        : owned_(std::move(owned)), unowned_(unowned), life_(std::move(life)) {}
    // The object while it lives, else nullptr; hold keeps a shared one alive meanwhile.
    T* get(std::shared_ptr<T>& hold) const {
        if (unowned_ != nullptr) return life_.expired() ? nullptr : unowned_;
        hold = owned_.lock();
        return hold.get();
    }

  private:
    std::weak_ptr<T> owned_;
    T* unowned_;
    std::weak_ptr<const void> life_;
};

// Every entry in order, owned or not (an object being destroyed is left out).
std::vector<Reach<DisplayObject>> frameListenersToReach();
std::vector<Reach<Clip>> clipsToReach();

}  // namespace rt::detail
