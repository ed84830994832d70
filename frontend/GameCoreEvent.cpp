/*
 * Stores the event's payload by move; a clone copies type, flags and payload, then resets its
 * delivery.
 */
#include "GameCoreEvent.h"

GameCoreEvent::GameCoreEvent(std::string type, Value data, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

std::unique_ptr<rt::Event> GameCoreEvent::clone() const {
    auto copy = std::make_unique<GameCoreEvent>(*this);
    copy->resetDelivery();
    return copy;
}
