/*
 * Carries the spot and tool as unowned pointers, which a clone shares.
 */
#include "modules/cure/CureEvent.h"

CureEvent::CureEvent(std::string type, CureItem* cureItem, ToolItem* toolItem, Value data, bool bubbles,
                     bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable),
      _cureItem(cureItem),
      _toolItem(toolItem),
      _data(std::move(data)) {}

std::unique_ptr<rt::Event> CureEvent::clone() const {
    auto copy = std::make_unique<CureEvent>(*this);
    // Copying brings the base's delivery state along, so it is reset.
    copy->resetDelivery();
    return copy;
}
