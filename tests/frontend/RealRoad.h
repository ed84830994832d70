#pragma once
// The game as it ships, headless: the main module in a release build with the four levels and
// the mini game as built, at 30 frames a second as in the window, played by a child's finger
// only. The levels' scenes are played by the shared scene player, the mini game by taps on its
// own buttons, chosen by what its stack shows. Chance is seeded (the levels' foods and fruits,
// the mini game's stack), so every run sends the host the same commands.
//
// Each step ends when what it started has settled, so the next one finds its buttons answering.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "FrontFixture.h"
#include "LR004.h"
#include "ScenePlayer.h"
#include "design/Level.h"

class ModuleSpace;

class RealRoadTest : public FrontTest {
  protected:
    static constexpr double FRAME_RATE = 30;

    RealRoadTest();
    ~RealRoadTest() override;

    // Launches and waits until the start button answers.
    void launchGame();
    // Taps start and waits until the level-select screen has slid in.
    void startGame();
    // Taps the level's button and waits until its document shows scene one.
    pramvale::Level* openLevel(int n);
    // The document of the level being played, or null.
    pramvale::Level* document() const;
    // Scenes one and two, and scene three up to the mini-game icon.
    void playToMiniGame();

    enum class Round {
        // A wrong tap, the failure panel's play-again, then the close button: the level hears
        // "Fail" and keeps its icon.
        LoseAndLeave,
        // Forty right taps, then the success panel's leave: the level hears "Success".
        Win,
    };
    // Presses the icon, plays one entry of the mini game and waits until the level is back.
    void playMiniGame(Round round);
    // Scene three to its end; waits until the end panel has grown in.
    void playToEndPanel();
    // Taps the end panel's replay and waits until the level shows scene one again.
    void replayLevel();
    // Taps the end panel's home and waits until the level-select screen is back.
    void leaveLevelHome();
    // A tap on one of the level-select screen's buttons ("AssetsSoundbtn", "AssetshomeBtn"),
    // and time for its press feel and for a slide it starts.
    void tapOnLevelSelect(const std::string& name);

    LR004* miniGame() const;
    // The panel an open pop-up shows, or null.
    static rt::Container* popupPanel(const char* popupId);

    std::shared_ptr<ModuleSpace> levelSpace;
    scene_play::ScenePlayer play{app, levelSpace, host};

  private:
    // Waits until the old document (if any) is gone and the level's new one shows scene one, and
    // seeds its chance.
    pramvale::Level* awaitNewDocument(const std::weak_ptr<const rt::DisplayObject>& old);
    // Lets go of the level's objects before it leaves or starts over.
    void forgetLevel();
    void tapPanelButton(const char* popupId, const char* button);
    // The mini game's play screen, or null.
    rt::Container* playScreen() const;
    // Taps the button of the lowest block's side, or the other one.
    void tapForLowestBlock(bool correctSide);

    // One seeded source for the levels' and the mini game's chance, drawn in the road's order.
    std::function<double()> seededChance();
    std::mt19937 chance_{20240601};
};
