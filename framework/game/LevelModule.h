#pragma once
// The loader of a level: it reports "ge_levelStart" each time its content is set, tracks the
// level's completion ("ulevelcomp_time" with the module id and the play time) and passes the
// level's mini-game requests on to the main module.
#include <string>

#include "game/LevelBase.h"
#include "game/LoaderModule.h"

class LevelModule : public LoaderModule, public SmartGameRequestTarget {
  public:
    static constexpr const char* TRACK_KEY = "ulevelcomp_time";
    static constexpr const char* SMART_GAME_NOT_FOUND_INFO = "未找到小游戏:";

    // moduleClass: the level's own document class, the one its file must name.
    LevelModule(std::string levelID, std::string swfName, std::string moduleClass);

    const std::string& levelID() const { return _levelID; }
    // Sends "ge_levelQuit" on the content (nothing without one).
    void quit();
    void dispose() override;

    // A level's mini-game request: in debug mode answered with success at once; for a game id
    // the main module does not know, the toast "未找到小游戏:" + id for 10000 ms and no answer;
    // otherwise the mini game is pushed over the level and answers when it is left.
    void enterSmartGameForLevel(const std::string& gameID, SmartGameResultCallback resultCallBack,
                                const std::string& actionID) override;

  protected:
    void setContent(std::shared_ptr<GameModuleBase> content) override;

    std::string _levelID;

  private:
    void levelEventsHandler(rt::Event& e);
};
