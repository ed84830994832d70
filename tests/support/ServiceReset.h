// What a test that runs game code leaves behind in the framework's process-wide services, put
// back as a fresh process has it so the next test starts clean.
#pragma once

#include "api/API_internal.h"
#include "api/HostSlot.h"
#include "data/IO.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/GameModuleBase.h"
#include "game/LoaderModule.h"
#include "layout/GameInfo.h"
#include "rt/system.h"

namespace test_support {

// Call once the test's game objects are gone: the shared art, the background music, the
// notification count, the layout, the host bridge and its slot, storage and the system facts.
inline void resetGameServices() {
    LoaderModule::releaseSharedArt();
    GameBackgroundSoundManager::resetForTests();
    GameModuleBase::resetLocalNotificationCountForTests();
    GameInfo::reset();
    API_internal::resetForTests();
    HostSlot::clear();
    IO::configure({});
    IO::setDebugRun(false);
    rt::resetSystemFacts();
}

}  // namespace test_support
