#pragma once
// The main module: the root of the game. It sets up the device facts, registers the four levels
// and the mini game, shows the start screen and turns the screens' choices into moves on the
// screen stack; when a level is about to complete it opens the end panel inside that level.
//
// The level ids are the level-select screen's button names, "level_1" to "level_4"; every module
// file is its art pack in "swfs/". The level-select screen is made once and pushed again at each
// start. The main module has no background track and gives the levels no timer display.
#include <array>
#include <memory>

#include "game/MainBase.h"

namespace rt {
class Stage;
}
class EndPanel;
class LevelsScene;
class PopupProperty;
class StartGameScene;

class GameCore : public MainBase {
  public:
    static constexpr int DESIGN_WIDTH = 375;
    static constexpr int DESIGN_HEIGHT = 512;

    struct ModuleEntry {
        const char* id;
        const char* file;
        const char* moduleClass;  // the document class the file must name
    };
    // In level order.
    static constexpr std::array<ModuleEntry, 4> LEVELS = {{
        {"level_1", "PV027_Pramvale_1.pack", "PV027_Pramvale_1"},
        {"level_2", "PV027_Pramvale_2.pack", "PV027_Pramvale_2"},
        {"level_3", "PV027_Pramvale_3.pack", "PV027_Pramvale_3"},
        {"level_4", "PV027_Pramvale_4.pack", "PV027_Pramvale_4"},
    }};
    static constexpr ModuleEntry SMART_GAME = {"LR004", "LR004.pack", "LR004"};

    // debug: the build's flag (false in a release); it decides for the whole game. The stage is
    // the one the game is shown on; add this object to it right after making it.
    GameCore(rt::Stage& stage, bool debug);
    ~GameCore() override;

    StartGameScene* startScene() const { return startScene_.get(); }
    // None until the first start.
    LevelsScene* levelsScene() const { return levelsScene_.get(); }
    // The open end panel, or null.
    EndPanel* endPanel() const;

  private:
    void onStartGame(rt::Event& e);
    void onGoBack(rt::Event& e);
    void onLevelSelected(rt::Event& e);
    void onLevelPreComplete(rt::Event& e);
    void onLevelLeavesOrRestarts(rt::Event& e);
    // The current level, on top of the stack, not leaving and with no mini game over it.
    bool levelIsPlaying() const;

    std::shared_ptr<StartGameScene> startScene_;
    std::shared_ptr<LevelsScene> levelsScene_;
    std::weak_ptr<EndPanel> endPanel_;
    std::weak_ptr<PopupProperty> endPopup_;
};
