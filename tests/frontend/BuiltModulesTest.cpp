// The main module with the level and mini-game modules as built: each level button reads and
// shows its own level, and the mini game, asked for by a level, is played by taps to a win whose
// result reaches the level. (The whole road with its care gestures is the levels' own to test;
// the stand-in modules carry the front end's road.)
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "LR004.h"
#include "frontend/LevelsScene.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/LoaderModule.h"
#include "property/PropertyManager.h"

namespace {

class BuiltModulesTest : public FrontTest {
  protected:
    BuiltModulesTest() { useBuiltModules(); }
    ~BuiltModulesTest() override { LR004::setRandomSource(nullptr); }
    GameModuleBase* levelDocument() const {
        return game->currentLevel() ? game->currentLevel()->content() : nullptr;
    }
};

TEST_F(BuiltModulesTest, EachLevelButtonShowsItsOwnLevel) {
    toLevelSelect();
    for (int n = 1; n <= 4; ++n) {
        tap(find("level_" + std::to_string(n), game->levelsScene()));
        wait(LoaderModule::LOAD_DELAY_MS + 20);
        ASSERT_NE(levelDocument(), nullptr) << n;
        EXPECT_EQ(levelDocument()->moduleID(), "PV027_Pramvale_" + std::to_string(n));
        EXPECT_NE(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr);
        // As the level's home button does, 700 ms after its tap.
        game->currentLevel()->quit();
        wait(410);
        EXPECT_EQ(game->currentLevel(), nullptr);
        EXPECT_EQ(stack().size(), 2u);
    }
}

TEST_F(BuiltModulesTest, TheMiniGameIsPlayedByTapsAndItsWinReachesTheLevel) {
    toLevelSelect();
    tap(find("level_1", game->levelsScene()));
    wait(LoaderModule::LOAD_DELAY_MS + 20);
    ASSERT_NE(levelDocument(), nullptr);
    // Every block points left, so forty taps on the left button sort the stack.
    LR004::setRandomSource([] { return 0.1; });
    std::vector<bool> answers;
    game->currentLevel()->enterSmartGameForLevel(
        "LR004", [&](bool success) { answers.push_back(success); }, "tool9");
    wait(LoaderModule::LOAD_DELAY_MS + 20 + 600);
    SmartGameModule* loader = game->currentSmartGame();
    ASSERT_NE(loader, nullptr);
    auto* mini = dynamic_cast<LR004*>(loader->content());
    ASSERT_NE(mini, nullptr);
    auto prompt = PropertyManager::getProperty(LR004::PROMPT_POPUP_ID);
    ASSERT_NE(prompt, nullptr);
    tap(find("closeBtn", prompt->ui().get()));
    wait(400);
    ASSERT_EQ(mini->phase(), LR004::Phase::Playing);
    rt::DisplayObject* left = find("leftBtn", mini);
    for (int i = 0; i < LR004::STACK_SIZE; ++i) {
        tap(left);
        wait(20);
    }
    EXPECT_EQ(mini->phase(), LR004::Phase::Won);
    wait(600);
    auto success = PropertyManager::getProperty(LR004::SUCCESS_POPUP_ID);
    ASSERT_NE(success, nullptr);
    forgetCommands();
    tap(find("doneBtn", success->ui().get()));
    wait(LR004::EXIT_DELAY_MS + 10);
    ASSERT_FALSE(levelTracks().empty());
    EXPECT_EQ(levelTracks().back().get("id"), Value("LeftRightClickMain"));
    EXPECT_EQ(levelTracks().back().get("result"), Value(true));
    wait(410);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(game->currentSmartGame(), nullptr);
    EXPECT_EQ(stack().back(), game->currentLevel());
}

}  // namespace
#endif
