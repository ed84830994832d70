/*
 * Shows its scene and sets its track on reaching the stage, and notes each answer from the mini
 * game.
 */
#include "TestLevel.h"

#include "LR004.h"
#include "game/ModuleRegistry.h"
#include "rt/art_pack.h"

namespace {
// The comma expression turns registration into a static initializer.
const bool registered =
    (ModuleRegistry::add(TestLevel::CLASS_NAME, ModuleRegistry::factoryOf<TestLevel>()), true);
}  // namespace

TestLevel::TestLevel(ModuleSpace& space) : LevelBase(CLASS_NAME), space_(space) {
    listen(rt::events::ADDED_TO_STAGE, this, &TestLevel::onArrival);
}

void TestLevel::onArrival(rt::Event& e) {
    // Only the level's own arrival counts, not a child's.
    if (e.target() != this) return;
    unlisten(rt::events::ADDED_TO_STAGE, this, &TestLevel::onArrival);
    setBackgroundSound(space_.art()->sound(TRACK));
    addChild(space_.art()->create(SCENE));
}

void TestLevel::askMiniGame() {
    enterSmartGame(
        LR004::GAME_ID, [this](bool success) { answers.push_back(success ? "Success" : "Fail"); }, ACTION_ID);
}
