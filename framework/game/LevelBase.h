#pragma once
// The base of a level's document class: its id, the mini-game request and an optional timer
// display slot.
#include <functional>
#include <memory>
#include <string>

#include "game/GameModuleBase.h"

// The answer to a mini-game request: true for success.
using SmartGameResultCallback = std::function<void(bool)>;

// What a level's direct parent offers when it can hand a mini-game request on (the level's
// loader does).
class SmartGameRequestTarget {
  public:
    virtual ~SmartGameRequestTarget() = default;
    virtual void enterSmartGameForLevel(const std::string& gameID, SmartGameResultCallback resultCallBack,
                                        const std::string& actionID) = 0;
};

// A timer display a level can be given: it can be paused and started and sends
// LEVEL_TIMER_OVER when its time is up.
class LevelTimerPanel : public rt::Sprite {
  public:
    static constexpr const char* LEVEL_TIMER_OVER = "levelTimerOver";
    virtual void pause() = 0;
    virtual void start() = 0;
};

class LevelBase : public GameModuleBase {
  public:
    explicit LevelBase(std::string levelID);

    // Null unless a caller sets it; nothing in the game does.
    std::shared_ptr<LevelTimerPanel> timerPanel;

    const std::string& levelID() const { return moduleID(); }

    // Asks for a mini game. Run on its own (parent is the stage) the answer is true at once;
    // under a loader the request goes to the main module; otherwise nothing ever answers.
    // An empty actionID stands for none.
    void enterSmartGame(const std::string& gameID, SmartGameResultCallback resultCallBack = nullptr,
                        const std::string& actionID = "");
};
