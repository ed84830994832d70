#pragma once
// Who the frame loop must reach each tick, whether on the stage or not: objects listening for the
// frame event, and every clip. Entries are raw pointers registered by the objects themselves
// (and removed in their destructors); snapshots hand out only objects that are still owned by a
// shared_ptr, in order of registration, so a tick never keeps a dying object alive by accident.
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

// Snapshots of the live entries; safe to keep while listeners change the registry.
std::vector<std::shared_ptr<DisplayObject>> frameListeners();
std::vector<std::shared_ptr<Clip>> clips();

}  // namespace rt::detail
