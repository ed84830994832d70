#include "game/SmartGameBase.h"

#include "game/GameEvent.h"

SmartGameBase::SmartGameBase(std::string miniGameID) : GameModuleBase(std::move(miniGameID)) {
    // Added after the base's arrival listener, so the track is pushed before the start event.
    listen(rt::events::ADDED_TO_STAGE, this, &SmartGameBase::onFirstArrival);
}

void SmartGameBase::onFirstArrival(rt::Event& e) {
    if (e.target() != this) return;
    unlisten(rt::events::ADDED_TO_STAGE, this, &SmartGameBase::onFirstArrival);
    dispatch(GameEvent(GameEvent::SMART_GAME_START));
}
