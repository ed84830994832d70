#include "game/LevelBase.h"

#include "game/ModuleSpace.h"
#include "rt/stage.h"

LevelBase::LevelBase(std::string levelID) : GameModuleBase(std::move(levelID)) {}

void LevelBase::enterSmartGame(const std::string& gameID, SmartGameResultCallback resultCallBack,
                               const std::string& actionID) {
    auto* holder = parent();
    if (holder && holder->as<rt::Stage>()) {
        if (resultCallBack) resultCallBack(true);
        return;
    }
    auto* target = dynamic_cast<SmartGameRequestTarget*>(holder);
    if (!target) return;
    // The answer comes later, from the main module; it must not reach this level once it is
    // unloaded.
    SmartGameResultCallback answer;
    if (resultCallBack) answer = moduleSpace().guard(std::move(resultCallBack));
    target->enterSmartGameForLevel(gameID, std::move(answer), actionID);
}
