#pragma once
// The loader of a mini game: it records and tracks the mini game's result ("ulevelcomp_time"
// with the module id, the play time, the level's action id and the result) and, when it is
// disposed after the mini game has left, hands the result to the level that asked.
#include <string>

#include "game/LevelBase.h"
#include "game/LoaderModule.h"

class SmartGameModule : public LoaderModule {
  public:
    static constexpr const char* TRACK_KEY = "ulevelcomp_time";

    // moduleClass: the mini game's own document class, the one its file must name.
    SmartGameModule(std::string gameID, std::string swfName, std::string moduleClass);

    const std::string& gameID() const { return _gameID; }
    // The last result the mini game reported (kept between visits).
    bool lastResult() const { return smartGameSuccess; }
    void dispose() override;

  protected:
    void setContent(std::shared_ptr<GameModuleBase> content) override;

  private:
    friend class LevelModule;

    void smartGameEventsHandler(rt::Event& e);

    std::string actionID;  // empty stands for none
    bool smartGameSuccess = false;
    SmartGameResultCallback resultCallBack;
    std::string _gameID;
};
