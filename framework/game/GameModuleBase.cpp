#include "game/GameModuleBase.h"

#include <stdexcept>

#include "api/UtilsAPI.h"
#include "data/IO.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "rt/loop.h"
#include "rt/timer.h"

GameModuleBase::GameModuleBase(std::string moduleID)
    : _moduleID(std::move(moduleID)), space_(ModuleSpace::current().weak_from_this()) {
    // Our objects are made off the stage (the tree takes them in only after construction), so
    // every module but the root listens for its arrivals.
    listen(rt::events::ADDED_TO_STAGE, this, &GameModuleBase::onAddedToStage);
    listen(rt::events::REMOVED_FROM_STAGE, this, &GameModuleBase::onRemovedFromStage);
}

GameModuleBase::GameModuleBase(std::string moduleID, MadeAsRoot)
    : _moduleID(std::move(moduleID)), space_(ModuleSpace::current().weak_from_this()) {
    // The arrival step of a root runs once, at once; it has no track yet, so it does nothing.
    arrivalStep();
    listen(rt::events::REMOVED_FROM_STAGE, this, &GameModuleBase::onRemovedFromStage);
}

GameModuleBase::~GameModuleBase() = default;

ModuleSpace& GameModuleBase::moduleSpace() const {
    auto space = space_.lock();
    return space ? *space : ModuleSpace::main();
}

void GameModuleBase::arrivalStep() {
    if (backgroundSound) backgroundSoundChannel = GameBackgroundSoundManager::pushSound(backgroundSound, 1);
}

void GameModuleBase::onAddedToStage(rt::Event& e) {
    // Arrival of the module itself, not of something added inside it later.
    if (e.target() == this) arrivalStep();
}

void GameModuleBase::onRemovedFromStage(rt::Event& e) {
    if (e.target() != this) return;
    if (backgroundSound) GameBackgroundSoundManager::popSound(backgroundSound);
    backgroundSoundChannel.reset();
}

void GameModuleBase::setBackgroundSound(SoundPtr sound, double volume) {
    if (backgroundSound) throw std::logic_error(BACKGROUND_SOUND_SET_TWICE);
    backgroundSound = std::move(sound);
    if (backgroundSound && onStage())
        backgroundSoundChannel = GameBackgroundSoundManager::pushSound(backgroundSound, volume);
}

void GameModuleBase::setLocalNotification(const std::string& title, const std::string& message) {
    const std::string flagKey = std::string(LOCAL_NOTIFICATION_FLAG) + _moduleID;
    const Value flag = IO::readData(flagKey);
    if (flag.isBool() && flag.asBool()) return;
    // A second request of this module while its first waits (a replay within the 5 s) is the
    // same request.
    if (!pendingNotifications.insert(_moduleID).second) return;
    ++localNotificationIndex;
    // The wait belongs to the framework, not to the module: unloading the module does not cancel
    // it. The flag is written only once the reminder is arranged, so a stored flag always
    // stands for an arranged reminder.
    rt::Loop::current().timers().after(
        LOCAL_NOTIFICATION_DELAY_MS, [moduleID = _moduleID, flagKey, title, message] {
            const int n = localNotificationIndex;
            const int id = 100 + n;
            const double seconds = GameInfo::debug() ? n * 60.0 : n * 60.0 * 1440.0;
            UtilsAPI::cancelLocalNotification(id);
            UtilsAPI::setLocalNotification(id, seconds, title, message);
            IO::writeData(flagKey, true);
            pendingNotifications.erase(moduleID);
        });
}
