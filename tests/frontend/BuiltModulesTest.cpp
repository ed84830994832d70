// The main module with the level modules as built: each level button reads and shows its own
// level, and each level's home button takes the child back. (The whole road through levels one and three and
// the mini game is WholeGameTest's.)
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "design/Level.h"
#include "design/PartOne.h"
#include "frontend/LevelsScene.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/LoaderModule.h"

namespace {

class BuiltModulesTest : public FrontTest {
  protected:
    BuiltModulesTest() { useBuiltModules(); }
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
        // Scene one's home button: an advertisement at once, the level gone 700 ms later and
        // off the stack when the slide ends.
        wait(600);
        auto* level = dynamic_cast<pramvale::Level*>(levelDocument());
        ASSERT_TRUE(level && level->partOne()) << n;
        rt::DisplayObject* home = level->partOne()->homeButton();
        ASSERT_NE(home, nullptr) << n;
        forgetCommands();
        tap(home);
        EXPECT_EQ(newCommands(), std::vector<std::string>{"ad"}) << n;
        wait(690);
        EXPECT_NE(game->currentLevel(), nullptr) << n;
        wait(10 + 410);
        EXPECT_EQ(game->currentLevel(), nullptr) << n;
        EXPECT_EQ(stack().size(), 2u);
        EXPECT_EQ(GameBackgroundSoundManager::getCurrentBackgroundSound(), nullptr) << n;
    }
}

}  // namespace
#endif
