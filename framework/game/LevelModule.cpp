/*
 * Gives the generic loader the behaviour of a level. Once the base class has put the content on
 * show, the completion listener goes onto that content and the start event is sent from the loader
 * itself, where the main module listens. Completion is turned into a tracking record here, and
 * mini-game requests go through the main module's registry to its screen stack.
 */
#include "game/LevelModule.h"

#include "api/UtilsAPI.h"
#include "game/GameEvent.h"
#include "game/MainBase.h"
#include "game/SmartGameModule.h"
#include "layout/GameInfo.h"
#include "rt/loop.h"
#include "utils/GameUtils.h"

LevelModule::LevelModule(std::string levelID, std::string swfName, std::string moduleClass)
    : LoaderModule(std::move(swfName), std::move(moduleClass)), _levelID(std::move(levelID)) {}

void LevelModule::setContent(std::shared_ptr<GameModuleBase> content) {
    LoaderModule::setContent(content);
    // Runs after the base call, so the start event goes out with the new content already added;
    // the main module disposes the previous level on that event.
    content->listen(GameEvent::LEVEL_COMPLETE, this, &LevelModule::levelEventsHandler);
    dispatch(GameEvent(GameEvent::LEVEL_START));
}

void LevelModule::levelEventsHandler(rt::Event& e) {
    if (e.type() != GameEvent::LEVEL_COMPLETE || !_swfContent) return;
    // The start time is taken when the content is set, so the loading wait and the file read are
    // not counted.
    const auto playTime = rt::Loop::current().now() - moduleStartTime;
    UtilsAPI::track(TRACK_KEY,
                    Value::record({{"id", _swfContent->moduleID()},
                                   {"value", GameUtils::formatTrackTime(static_cast<int>(playTime))}}),
                    true);
}

void LevelModule::quit() {
    if (_swfContent) _swfContent->dispatch(GameEvent(GameEvent::LEVEL_QUIT));
}

void LevelModule::dispose() {
    // Must come before the base call, which clears _swfContent.
    if (_swfContent) _swfContent->unlisten(GameEvent::LEVEL_COMPLETE, this, &LevelModule::levelEventsHandler);
    LoaderModule::dispose();
}

void LevelModule::enterSmartGameForLevel(const std::string& gameID, SmartGameResultCallback resultCallBack,
                                         const std::string& actionID) {
    if (GameInfo::debug()) {
        if (resultCallBack) resultCallBack(true);
        return;
    }
    MainBase* main = mainBase();
    SmartGameModule* game = main ? main->getSmartGame(gameID) : nullptr;
    if (!game) {
        UtilsAPI::showInfo(SMART_GAME_NOT_FOUND_INFO + gameID, INFO_DELAY_MS);
        return;
    }
    // Both fields are filled before the game is entered, because entering pushes it and can bring
    // it onto the stage at once.
    game->actionID = actionID;
    game->resultCallBack = std::move(resultCallBack);
    main->enterSmartGame(gameID);
}
