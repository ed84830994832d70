#pragma once
// Small stand-ins for the level and mini-game modules, made the way the real ones are (document
// classes registered by name, art and tracks from their own packs, work started through their
// module space) and driven only by taps on their art:
// - a level: three scenes; "nextBtn" (scenes one and two) asks for an advertisement and shows the
//   next scene 300 ms later; in scene three "game" asks for the mini game "LR004" with action
//   "tool9", a success hides it and shows "finishBtn", whose tap ends the level: 2000 ms later
//   "ge_levelPreComplete". "homeBtn" asks for an advertisement and quits 700 ms later.
// - a mini game: "winBtn" and "closeBtn" ask for an advertisement and 1000 ms later report
//   success or failure and leave; after the first of them the buttons are inert.
#include <memory>
#include <string>
#include <vector>

#include "game/LevelBase.h"
#include "game/ModuleSpace.h"
#include "game/SmartGameBase.h"
#include "rt/display.h"

// What the stand-in modules did, kept outside them so it survives their unloading.
struct FrontModuleLog {
    int levelsMade = 0;
    int minisMade = 0;
    std::vector<std::string> scenes;  // "<module id>/<scene number>" at each scene shown
    std::vector<bool> results;        // mini-game answers the levels heard
};
FrontModuleLog& frontModuleLog();

class FrontTestLevel : public LevelBase {
  public:
    static constexpr const char* SCENE = "FrontTestLevel_Scene";
    static constexpr const char* TRACK = "FrontTestLevel_bg";
    static constexpr int NEXT_SCENE_DELAY_MS = 300;
    static constexpr int QUIT_DELAY_MS = 700;
    static constexpr int PRE_COMPLETE_DELAY_MS = 2000;

    FrontTestLevel(ModuleSpace& space, std::string moduleID);
    ~FrontTestLevel() override;

    int sceneNumber() const { return sceneNumber_; }
    rt::Container* scene() const { return scene_.get(); }

  private:
    void onArrival(rt::Event& e);
    void showScene(int number);
    void onNext();
    void onHome();
    void onGame();
    void onFinish();

    ModuleSpace& space_;
    std::shared_ptr<rt::Container> scene_;
    int sceneNumber_ = 0;
    bool finished_ = false;
};

class FrontTestMini : public SmartGameBase {
  public:
    static constexpr const char* MODULE_ID = "LeftRightClickMain";
    static constexpr const char* SCREEN = "FrontTestMini_Screen";
    static constexpr const char* TRACK = "FrontTestMini_bg";
    static constexpr int LEAVE_DELAY_MS = 1000;

    explicit FrontTestMini(ModuleSpace& space);
    ~FrontTestMini() override;

  private:
    void onArrival(rt::Event& e);
    void leave(bool success);

    ModuleSpace& space_;
    bool leaving_ = false;
};
