/*
 * Looks up a pop-up by id, checks that it shows the caller's element, and then either lets it
 * close by itself or strips its container and cover from the screen at once.
 */
#include "design/Popups.h"

#include <memory>

#include "property/PropertyManager.h"
#include "property/core/PopupProperty.h"
#include "rt/loop.h"
#include "rt/tween.h"

namespace pramvale {

namespace {
// Gives null when the id holds nothing, holds a behaviour of another kind, or shows a different
// element.
std::shared_ptr<PopupProperty> popupShowing(const std::string& id, const rt::DisplayObject& element) {
    auto popup = std::dynamic_pointer_cast<PopupProperty>(PropertyManager::getProperty(id));
    if (!popup || popup->ui().get() != &element) return nullptr;
    return popup;
}
}  // namespace

bool closePopup(const std::string& id, const rt::DisplayObject& element) {
    if (!popupShowing(id, element)) return false;
    PropertyManager::removeProperty(id);
    return true;
}

void takeDownPopup(const std::string& id, const rt::DisplayObject& element) {
    auto popup = popupShowing(id, element);
    if (!popup) return;
    // Both are fetched before the removal and held by shared_ptr, so they are still there to be
    // stopped and detached after the pop-up has left the manager.
    auto container = popup->uiContainer();
    auto cover = popup->mask();
    PropertyManager::removeProperty(id);
    for (auto* shown : {container.get(), cover.get()}) {
        if (shown == nullptr) continue;
        if (rt::Loop::currentOrNull() != nullptr) rt::stopTweensOf(*shown);
        shown->removeFromParent();
    }
}

}  // namespace pramvale
