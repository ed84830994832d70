/*
 * Sits between a loaded mini game and the level that asked for it. setContent hooks one handler to
 * the content's success and fail events; each report is stored and tracked at once. The level's
 * callback hears nothing until dispose, which passes on the last stored result.
 */
#include "game/SmartGameModule.h"

#include "api/UtilsAPI.h"
#include "game/GameEvent.h"
#include "rt/loop.h"
#include "utils/GameUtils.h"

SmartGameModule::SmartGameModule(std::string gameID, std::string swfName, std::string moduleClass)
    : LoaderModule(std::move(swfName), std::move(moduleClass)), _gameID(std::move(gameID)) {}

void SmartGameModule::setContent(std::shared_ptr<GameModuleBase> content) {
    LoaderModule::setContent(content);
    content->listen(GameEvent::SMART_GAME_SUCCESS, this, &SmartGameModule::smartGameEventsHandler);
    content->listen(GameEvent::SMART_GAME_FAIL, this, &SmartGameModule::smartGameEventsHandler);
}

void SmartGameModule::smartGameEventsHandler(rt::Event& e) {
    // A report that arrives with no content held is dropped, since the tracking record needs the
    // content's module id.
    if (!_swfContent) return;
    const auto playTime = rt::Loop::current().now() - moduleStartTime;
    // One handler serves both events, so the event type alone tells success from failure.
    smartGameSuccess = e.type() == GameEvent::SMART_GAME_SUCCESS;
    UtilsAPI::track(TRACK_KEY,
                    Value::record({{"id", _swfContent->moduleID()},
                                   {"value", GameUtils::formatTrackTime(static_cast<int>(playTime))},
                                   {"action", actionID.empty() ? Value() : Value(actionID)},
                                   {"result", smartGameSuccess}}),
                    true);
}

void SmartGameModule::dispose() {
    if (_swfContent) {
        _swfContent->unlisten(GameEvent::SMART_GAME_SUCCESS, this, &SmartGameModule::smartGameEventsHandler);
        _swfContent->unlisten(GameEvent::SMART_GAME_FAIL, this, &SmartGameModule::smartGameEventsHandler);
    }
    actionID.clear();
    // Moved out and emptied before the call, so the callback runs once per request even if it
    // leads back into dispose.
    if (auto callback = std::move(resultCallBack)) {
        resultCallBack = nullptr;
        // A failing level must not keep the mini game from being discarded.
        const bool result = smartGameSuccess;
        rt::guarded("mini-game result", [&] { callback(result); });
    }
    // Comes last, so the listeners are off and the level has its result before the base class
    // clears up.
    LoaderModule::dispose();
}
