#pragma once
// One headless game per test for the left-right mini game: a manual clock ticking every 10 ms,
// a 375 x 512 stage on a device screen (750 x 1024 unless a test asks for another), recorded
// sound, a recording host in its slot, storage in a fresh folder, and an application folder
// whose "swfs/" holds the built packs and a small test level.
//
// The mini game runs either on its own (startAlone) or pushed over the test level by a test main
// module (startLevel, then the level asks for it). Every tap goes through the stage: press and
// release at the centre of the control as it is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LR004.h"
#include "LR004Standalone.h"
#include "TestLevel.h"
#include "framework/data/StorageFixture.h"
#include "game/LevelModule.h"
#include "game/SmartGameModule.h"
#include "host/RecordingHost.h"
#include "rt/headless.h"
#include "rt/stage.h"
#include "utils/Value.h"

inline void PrintTo(const Value& value, std::ostream* os) {
    *os << value.debugText();
}

class MiniGameTest : public ::testing::Test {
  protected:
    static constexpr const char* AD = "TALLOMIR_SHOW_SCENE_CHANGE_AD";
    static constexpr const char* TRACK = "TALLOMIR_GOOGLE_ANALYTICS";

    // Device screens the layout is checked on: the plain one and a tall phone.
    explicit MiniGameTest(int screenWidth = 750, int screenHeight = 1024);
    ~MiniGameTest() override;

    // The mini game on its own, as the root of the stage.
    LR004& startAlone();
    // A main module with the test level and the mini game registered, the level entered and shown.
    TestLevel& startLevel();
    // The level asks for the mini game; returns once the mini game is shown.
    LR004& enterMiniGame();
    // The mini game the loader shows, or null.
    LR004* loadedGame() const;
    LR004& game() const;

    // Controls, as shown now.
    rt::Container& playScreen() const;
    rt::DisplayObject& control(const char* name) const;
    rt::Container& stackHolder() const;
    std::string countText() const;
    std::string timeText() const;
    // The panel an open pop-up shows, or null.
    rt::Container* popupPanel(const char* popupId) const;
    rt::DisplayObject& panelButton(const char* popupId, const char* button) const;

    void tap(const rt::DisplayObject& target);
    void tapPanelButton(const char* popupId, const char* button) { tap(panelButton(popupId, button)); }
    // The lowest block not yet sorted, and the side it points to (LR004::LEFT or RIGHT).
    rt::DisplayObject* lowestBlock() const;
    int lowestSide() const;
    // Taps the right button for the lowest block, n times, 100 ms apart.
    void sortBlocks(int n);
    // Taps the wrong button for the lowest block.
    void tapWrongSide();
    // Closes the prompt (after its grow-in), which starts the countdown. Its cover takes taps
    // for the 0.3 s it takes to go, as every closing pop-up's does.
    void closePrompt();
    // Moves the clock to this many seconds after the latest round began.
    void advanceToSecond(int second);
    std::int64_t roundStartedAt = 0;

    // Sounds started since the start of the test, by name.
    std::vector<std::string> soundsPlayed() const;
    int timesPlayed(const std::string& sound) const;
    std::size_t hostCount(const std::string& command) const { return host.count(command); }
    // The game events heard from the mini game, in order.
    std::vector<std::string> gameEvents;

    void advance(std::int64_t ms) { headless.advance(ms); }

    // Draws the stage on the device screen.
    rt::Image screenshot() const;

    mutable rt::Headless headless;  // its accessors are not const
    TempFolder application;
    TempFolder storage;
    RecordingHost host;
    std::vector<std::string> errors;

    std::unique_ptr<LR004Standalone> alone;
    std::shared_ptr<TestMain> main;
    std::shared_ptr<LevelModule> levelLoader;
    std::shared_ptr<SmartGameModule> miniLoader;

  private:
    void listenToGame(rt::EventSource& game);
};
