#pragma once
// A small level for the mini game's tests, made the way real levels are: its document class is
// registered by name and comes with its own pack (swfs/lr004_test_level, a folder), and it has
// its own looping track. It asks for the mini game as scene three does and writes the answers
// down as "Success" or "Fail", the events scene three hears.
#include <string>
#include <vector>

#include "game/LevelBase.h"
#include "game/MainBase.h"
#include "game/ModuleSpace.h"

class TestLevel : public LevelBase {
  public:
    static constexpr const char* CLASS_NAME = "LR004TestLevel";
    static constexpr const char* PACK = "lr004_test_level";
    static constexpr const char* TRACK = "LR004TestLevel_bg";
    static constexpr const char* SCENE = "LR004TestLevel_Scene";
    static constexpr const char* ACTION_ID = "tool9";

    explicit TestLevel(ModuleSpace& space);

    void askMiniGame();
    // What the level heard back, in order ("Success" or "Fail").
    std::vector<std::string> answers;

  private:
    void onArrival(rt::Event& e);
    ModuleSpace& space_;
};

class TestMain : public MainBase {
  public:
    using MainBase::addLevel;
    using MainBase::addSmartGame;
};
