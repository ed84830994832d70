// The three front-end screens as the player sees them, compared with reference pictures kept in
// tests/frontend/reference (UPDATE_REFERENCE_PICTURES=1 rewrites them after a deliberate change
// of the art). Each run's pictures go to the temporary folder for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "FrontFixture.h"
#include "frontend/EndPanel.h"
#include "rt/render.h"
#include "support/ReferencePicture.h"

namespace {

std::filesystem::path referenceDir() {
    return std::filesystem::path(__FILE__).parent_path() / "reference";
}

class ScreenshotTest : public FrontTest {
  protected:
    void expectLooksLike(const std::string& name) {
        const rt::Image got = rt::screenshot(stage, 375, 512);
        rt::writePng(app.screenshot(),
                     (std::filesystem::temp_directory_path() / ("frontend_" + name + ".png")).string());
        reference_picture::expectLooksLike(
            got, referenceDir() / (name + ".png"),
            std::filesystem::temp_directory_path() / ("frontend_" + name + "_actual.png"));
    }
};

TEST_F(ScreenshotTest, StartScreen) {
    launch();
    wait(500);
    expectLooksLike("start_screen");
}

TEST_F(ScreenshotTest, LevelSelect) {
    toLevelSelect();
    wait(100);
    expectLooksLike("level_select");
}

TEST_F(ScreenshotTest, EndPanel) {
    toLevelSelect();
    enterLevel(1);
    toSceneThree();
    playMiniGame(true);
    finishLevel();
    ASSERT_NE(game->endPanel(), nullptr);
    expectLooksLike("end_panel");
}

}  // namespace
