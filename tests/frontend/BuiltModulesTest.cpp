// The main module with the level modules as built: each level button reads and shows its own
// level. (The whole road through levels one and three and the mini game is WholeGameTest's.)
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>

#include "FrontFixture.h"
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
        // As the level's home button does, 700 ms after its tap.
        game->currentLevel()->quit();
        wait(410);
        EXPECT_EQ(game->currentLevel(), nullptr);
        EXPECT_EQ(stack().size(), 2u);
    }
}

}  // namespace
#endif
