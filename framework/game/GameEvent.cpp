/*
 * Builds events that carry a Value; clone copies the event and calls resetDelivery on the copy.
 */
#include "game/GameEvent.h"

GameEvent::GameEvent(std::string type, Value data, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

std::unique_ptr<rt::Event> GameEvent::clone() const {
    auto copy = std::make_unique<GameEvent>(*this);
    copy->resetDelivery();
    return copy;
}
