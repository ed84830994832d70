#pragma once
// The base of a mini game's document class. It sends "ge_smartGameStart" at its first arrival on
// the stage, and never again.
#include <string>

#include "game/GameModuleBase.h"
#include "game/ISmartGame.h"

class SmartGameBase : public GameModuleBase, public ISmartGame {
  public:
    explicit SmartGameBase(std::string miniGameID);

    const std::string& miniGameID() const { return moduleID(); }

  private:
    void onFirstArrival(rt::Event& e);
};
