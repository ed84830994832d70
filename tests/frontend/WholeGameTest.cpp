// The whole road through the game in a release build, by taps only: launch, start, a level
// through its three scenes, the mini game lost and then won, replay, the level again to its end,
// home, the music switched off for another level and on again, back to the start screen. Every
// host command is checked in order, with the stack and the tracking records.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "frontend/EndPanel.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/LoaderModule.h"
#include "game/PushUI.h"
#include "rt/clip.h"

namespace {

using Stack = std::vector<rt::DisplayObject*>;
using Commands = std::vector<std::string>;

class WholeGameTest : public FrontTest {
  protected:
    // One level from the level-select screen to its end panel: the mini game is first left
    // (a failure) and then won when lose is set.
    void playLevelToItsEnd(int n, bool loseFirst) {
        enterLevel(n);
        ASSERT_NE(level(), nullptr);
        EXPECT_EQ(level()->sceneNumber(), 1);
        toSceneThree();
        EXPECT_EQ(level()->sceneNumber(), 3);
        if (loseFirst) {
            playMiniGame(false);
            EXPECT_TRUE(inLevel("game")->visible());
        }
        playMiniGame(true);
        EXPECT_FALSE(inLevel("game")->visible());
        finishLevel();
        ASSERT_NE(game->endPanel(), nullptr);
    }
    Stack atLevelSelect() const { return {game->startScene(), game->levelsScene()}; }
};

TEST_F(WholeGameTest, PlaysFromStartToFinishAndBack) {
    launch();
    EXPECT_EQ(newCommands(), (Commands{"TALLOMIR_HIDE_APP_STORE_LOGO", "banner(false)"}));
    wait(100);
    EXPECT_EQ(newCommands(), (Commands{"track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO"}));

    tap(find("startBtn"));
    wait(410);
    EXPECT_EQ(stack(), atLevelSelect());
    EXPECT_EQ(newCommands(),
              (Commands{"banner(true)", "track(umg_init)", "TALLOMIR_REMOTE_CONFIG_COMPLETE_CB",
                        "track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO"}));

    // Level one, the mini game lost once and then won, to its end panel.
    playLevelToItsEnd(1, true);
    EXPECT_EQ(stack(), (Stack{game->startScene(), game->levelsScene(), game->getLevel("level_1")}));
    EXPECT_EQ(newCommands(), (Commands{"ad",                            // level button
                                       "ad", "ad",                      // scene one and two's next
                                       "ad", "track(ulevelcomp_time)",  // the mini game left
                                       "ad", "track(ulevelcomp_time)",  // the mini game won
                                       "banner(false)"}));              // the end panel opens
    ASSERT_EQ(levelTracks().size(), 2u);
    EXPECT_EQ(levelTracks()[0].get("id"), Value("LeftRightClickMain"));
    EXPECT_EQ(levelTracks()[0].get("action"), Value("tool9"));
    EXPECT_EQ(levelTracks()[0].get("result"), Value(false));
    EXPECT_EQ(levelTracks()[1].get("result"), Value(true));

    // Replay: the same level from scene one, in place.
    tap(find("replay_btn", game->endPanel()->art()));
    EXPECT_EQ(newCommands(), (Commands{"ad", "banner(true)"}));
    wait(LoaderModule::LOAD_DELAY_MS + 20);
    EXPECT_EQ(level()->sceneNumber(), 1);
    const std::int64_t replayedAt = app.loop().now();
    toSceneThree();
    playMiniGame(true);
    finishLevel();
    ASSERT_NE(game->endPanel(), nullptr);
    EXPECT_EQ(newCommands(), (Commands{"ad", "ad", "ad", "track(ulevelcomp_time)", "banner(false)"}));

    // Home: tracked with the time since the replay began, then back to level select.
    const std::int64_t played = app.loop().now() - replayedAt;
    tap(find("home_btn", game->endPanel()->art()));
    EXPECT_EQ(newCommands(), (Commands{"ad", "banner(true)", "track(ulevelcomp_time)"}));
    EXPECT_EQ(levelTracks().back(), Value::record({{"id", "PV027_Pramvale_1"},
                                                   {"value", std::to_string((played + 999) / 1000) + "s"}}));
    wait(410);
    EXPECT_EQ(stack(), atLevelSelect());
    EXPECT_EQ(game->currentLevel(), nullptr);
    // The level's track went with it; the main module has none of its own.
    EXPECT_EQ(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr);
    for (const auto& name : app.audio().playingNames()) EXPECT_NE(name, FrontTestLevel::TRACK);

    // The music off, another level played silent to its end, home, and the music on again.
    auto* music = findAs<rt::Clip>("AssetsSoundbtn", game->levelsScene());
    tap(music);
    wait(310);
    EXPECT_EQ(GameBackgroundSoundManager::volume(), 0);
    playLevelToItsEnd(3, false);
    ASSERT_NE(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr);
    EXPECT_EQ(GameBackgroundSoundManager::getCurrentBackgroundSound()->volume(), 0);
    tap(find("home_btn", game->endPanel()->art()));
    wait(410);
    EXPECT_EQ(newCommands(), (Commands{"ad", "ad", "ad", "ad", "track(ulevelcomp_time)", "banner(false)",
                                       "ad", "banner(true)", "track(ulevelcomp_time)"}));
    EXPECT_EQ(levelTracks().back().get("id"), Value("PV027_Pramvale_3"));
    EXPECT_EQ(music->currentFrame(), 2);
    tap(music);
    wait(310);
    EXPECT_EQ(GameBackgroundSoundManager::volume(), 1);

    // Back to the start screen, whose button answers at once.
    tap(find("AssetshomeBtn", game->levelsScene()));
    wait(410);
    EXPECT_EQ(stack(), Stack{game->startScene()});
    EXPECT_EQ(newCommands(), (Commands{"ad", "banner(false)"}));
    tap(find("startBtn"));
    EXPECT_EQ(newCommands(), Commands{"banner(true)"});
    wait(410);
    EXPECT_EQ(stack(), atLevelSelect());

    EXPECT_EQ(frontModuleLog().scenes,
              (std::vector<std::string>{"PV027_Pramvale_1/1", "PV027_Pramvale_1/2", "PV027_Pramvale_1/3",
                                        "PV027_Pramvale_1/1", "PV027_Pramvale_1/2", "PV027_Pramvale_1/3",
                                        "PV027_Pramvale_3/1", "PV027_Pramvale_3/2", "PV027_Pramvale_3/3"}));
}

}  // namespace
