// The whole road through the game as it ships, in a release build, by taps only: launch, start,
// level one through its three scenes, the mini game lost once and then won, the end panel's
// replay, the level again to its end, home, the music switched off for level three played to its
// end and on again, back to the start screen. The stack, the tracking records and every host
// command (but the app wall's data polls) are checked in order, step by step.
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>

#include "RealRoad.h"
#include "frontend/EndPanel.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/GameEvent.h"
#include "rt/clip.h"

namespace {

using Stack = std::vector<rt::DisplayObject*>;
using Commands = std::vector<std::string>;

Commands operator+(Commands a, const Commands& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the host hears while a child plays a level's scenes up to the mini-game icon. The
// reminder is asked for once per installation, 5 s after the level's start, while the clothes
// are open; a badged food is met when the seeded chance asks for one.
Commands scenesToTheIcon(bool reminder, bool badgedFood) {
    // Scene one: its app-wall button; the clothes pop-up, a badged outfit chosen; the juicer
    // pop-up; Next.
    Commands c = {"track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO", "banner(false)"};
    if (reminder) c = c + Commands{"TALLOMIR_BASE_CANCEL_LN", "TALLOMIR_BASE_ADD_LN"};
    c = c + Commands{"TALLOMIR_SHOW_EMBED_UI_AD", "banner(true)"};
    if (badgedFood) c = c + Commands{"TALLOMIR_SHOW_EMBED_UI_AD"};
    return c + Commands{"banner(false)", "banner(true)", "ad",
                        // Scene two: its app-wall button, tool7's badge, Next.
                        "track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO", "TALLOMIR_SHOW_EMBED_UI_AD",
                        "ad",
                        // Scene three: its app-wall button, the badges of tool13 and tool9.
                        "track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO", "TALLOMIR_SHOW_EMBED_UI_AD",
                        "TALLOMIR_SHOW_EMBED_UI_AD"};
}

const Commands MINI_GAME_LOST_AND_LEFT = {
    "banner(false)",
    "banner(true)",  // the prompt, closed by its button
    "ad",            // the wrong tap
    "banner(false)",
    "banner(true)",            // the failure panel, closed by play-again
    "ad",                      // the close button
    "track(ulevelcomp_time)",  // the round on the screen, as the mini game goes
};
const Commands MINI_GAME_WON = {
    "banner(false)",
    "banner(true)",  // the prompt
    "banner(false)",
    "banner(true)",  // the success panel, closed by leave
    "ad",
    "track(ulevelcomp_time)",
};
const Commands END_PANEL_OPENS = {"banner(false)"};
const Commands REPLAY = {"ad", "banner(true)"};
const Commands HOME_FROM_THE_END_PANEL = {"ad", "banner(true)", "track(ulevelcomp_time)"};

class WholeGameTest : public RealRoadTest {
  protected:
    WholeGameTest() {
        stage.on(GameEvent::LEVEL_START, [this](rt::Event&) { levelStarts.push_back(app.loop().now()); });
        stage.on(GameEvent::LEVEL_COMPLETE, [this](rt::Event&) { levelEnds.push_back(app.loop().now()); });
        stage.on(GameEvent::SMART_GAME_START, [this](rt::Event&) { miniStarts.push_back(app.loop().now()); });
        for (const char* result : {GameEvent::SMART_GAME_SUCCESS, GameEvent::SMART_GAME_FAIL})
            stage.on(result, [this](rt::Event&) { miniResults.push_back(app.loop().now()); });
    }
    Stack atLevelSelect() const { return {game->startScene(), game->levelsScene()}; }
    Stack stackInLevel(int n) const {
        return {game->startScene(), game->levelsScene(), game->getLevel("level_" + std::to_string(n))};
    }
    // The tracking record of a level played from its latest start to its end panel's home.
    Value levelRecord(const std::string& moduleId) const {
        const std::int64_t played = levelEnds.back() - levelStarts.back();
        EXPECT_GE(played, 60000) << "a level's play is tracked in minutes from a minute on";
        return Value::record({{"id", moduleId}, {"value", std::to_string((played + 59999) / 60000) + "m"}});
    }
    // The tracking record of the nth visit to the mini game, timed from its arrival to its result
    // (a visit of less than a minute, so in seconds rounded up).
    Value miniGameRecord(bool won, std::size_t nth) const {
        EXPECT_LT(nth, std::min(miniStarts.size(), miniResults.size()));
        if (nth >= std::min(miniStarts.size(), miniResults.size())) return Value();
        const std::int64_t played = miniResults[nth] - miniStarts[nth];
        EXPECT_GT(played, 1000) << "a visit lasts some seconds";
        EXPECT_LT(played, 60000);
        return Value::record({{"action", "tool9"},
                              {"id", "LeftRightClickMain"},
                              {"result", won},
                              {"value", std::to_string((played + 999) / 1000) + "s"}});
    }

    std::vector<std::int64_t> levelStarts, levelEnds, miniStarts, miniResults;
};

TEST_F(WholeGameTest, PlaysTheShippedGameFromStartToFinishAndBack) {
    launchGame();
    ASSERT_FALSE(host.calls().empty());
    EXPECT_EQ(host.calls().front().command, "TALLOMIR_API_INIT");
    EXPECT_EQ(host.calls().front().payload, Value::record({{"version", "3.3"}}));
    EXPECT_EQ(stack(), Stack{game->startScene()});
    EXPECT_EQ(newCommands(), (Commands{"TALLOMIR_HIDE_APP_STORE_LOGO", "banner(false)",  // the start screen
                                       "track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO"}));

    startGame();
    EXPECT_EQ(stack(), atLevelSelect());
    EXPECT_EQ(newCommands(),
              (Commands{"banner(true)",                                             // start
                        "track(umg_init)", "TALLOMIR_REMOTE_CONFIG_COMPLETE_CB",    // the link button
                        "track(uappwall_init)", "TALLOMIR_HIDE_APP_STORE_LOGO"}));  // the app-wall button

    // Level one: its three scenes, the mini game lost once and then won, the end panel.
    ASSERT_NE(openLevel(1), nullptr);
    EXPECT_EQ(stack(), stackInLevel(1));
    EXPECT_NE(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr);
    EXPECT_EQ(newCommands(), Commands{"ad"});
    playToMiniGame();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(newCommands(), scenesToTheIcon(true, true));
    playMiniGame(Round::LoseAndLeave);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stack(), stackInLevel(1));
    EXPECT_EQ(newCommands(), MINI_GAME_LOST_AND_LEFT);
    playMiniGame(Round::Win);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(newCommands(), MINI_GAME_WON);
    playToEndPanel();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(newCommands(), END_PANEL_OPENS);

    // Replay: the same level from scene one, in place, and again to its end.
    replayLevel();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stack(), stackInLevel(1));
    EXPECT_EQ(levelStarts.size(), 2u);
    EXPECT_EQ(newCommands(), REPLAY);
    playToMiniGame();
    playMiniGame(Round::Win);
    playToEndPanel();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(newCommands(), scenesToTheIcon(false, false) + MINI_GAME_WON + END_PANEL_OPENS);

    // Home: the level's time is tracked, and the level-select screen comes back.
    leaveLevelHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stack(), atLevelSelect());
    EXPECT_EQ(game->currentLevel(), nullptr);
    EXPECT_EQ(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr);
    EXPECT_EQ(newCommands(), HOME_FROM_THE_END_PANEL);
    const std::vector<Value> levelOneRecords = levelTracks();
    ASSERT_EQ(levelOneRecords.size(), 4u);
    EXPECT_EQ(levelOneRecords[0], miniGameRecord(false, 0));
    EXPECT_EQ(levelOneRecords[1], miniGameRecord(true, 1));
    EXPECT_EQ(levelOneRecords[2], miniGameRecord(true, 2));
    EXPECT_EQ(levelOneRecords[3], levelRecord("PV027_Pramvale_1"));

    // The music off: level three plays silent to its end; home; the music on again.
    auto* music = findAs<rt::Clip>("AssetsSoundbtn", game->levelsScene());
    ASSERT_NE(music, nullptr);
    tapOnLevelSelect("AssetsSoundbtn");
    EXPECT_EQ(music->currentFrame(), 2);
    EXPECT_EQ(GameBackgroundSoundManager::volume(), 0);
    ASSERT_NE(openLevel(3), nullptr);
    EXPECT_EQ(stack(), stackInLevel(3));
    ASSERT_NE(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr);
    EXPECT_EQ(GameBackgroundSoundManager::getCurrentBackgroundSound()->volume(), 0);
    playToMiniGame();
    playMiniGame(Round::Win);
    playToEndPanel();
    ASSERT_FALSE(HasFatalFailure());
    leaveLevelHome();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stack(), atLevelSelect());
    EXPECT_EQ(newCommands(), Commands{"ad"} + scenesToTheIcon(true, true) + MINI_GAME_WON + END_PANEL_OPENS +
                                 HOME_FROM_THE_END_PANEL);
    ASSERT_EQ(levelTracks().size(), 6u);
    EXPECT_EQ(levelTracks()[4], miniGameRecord(true, 3));
    EXPECT_EQ(levelTracks()[5], levelRecord("PV027_Pramvale_3"));
    EXPECT_EQ(music->currentFrame(), 2);
    tapOnLevelSelect("AssetsSoundbtn");
    EXPECT_EQ(music->currentFrame(), 1);
    EXPECT_EQ(GameBackgroundSoundManager::volume(), 1);
    EXPECT_TRUE(newCommands().empty());

    // Back to the start screen, whose button answers at once.
    tapOnLevelSelect("AssetshomeBtn");
    EXPECT_EQ(stack(), Stack{game->startScene()});
    EXPECT_EQ(newCommands(), (Commands{"ad", "banner(false)"}));
    startGame();
    EXPECT_EQ(stack(), atLevelSelect());
    EXPECT_EQ(newCommands(), Commands{"banner(true)"});
}

}  // namespace
#endif
