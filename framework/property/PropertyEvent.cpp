/*
 * Clones through the copy constructor, which takes the base event's state along, so resetDelivery
 * clears the delivery state before the copy is handed out.
 */
#include "property/PropertyEvent.h"

PropertyEvent::PropertyEvent(std::string type, Value data, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

std::unique_ptr<rt::Event> PropertyEvent::clone() const {
    auto copy = std::make_unique<PropertyEvent>(*this);
    copy->resetDelivery();
    return copy;
}
