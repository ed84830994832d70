// The three front-end screens as the player sees them, compared with reference pictures kept in
// tests/frontend/reference (UPDATE_REFERENCE_PICTURES=1 rewrites them after a deliberate change
// of the art). Each run's pictures go to the temporary folder for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FrontFixture.h"
#include "frontend/EndPanel.h"
#include "rt/render.h"

namespace {

std::filesystem::path referenceDir() {
    return std::filesystem::path(__FILE__).parent_path() / "reference";
}

// How many pixels differ from the reference by more than tolerance on some channel.
int differingPixels(const rt::Image& got, const rt::Image& want, int tolerance) {
    if (got.width != want.width || got.height != want.height) return got.width * got.height + 1;
    int differing = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        for (int shift : {24, 16, 8, 0}) {
            const int g = (got.pixels[i] >> shift) & 0xFF, w = (want.pixels[i] >> shift) & 0xFF;
            if (std::abs(g - w) > tolerance) {
                ++differing;
                break;
            }
        }
    return differing;
}

class ScreenshotTest : public FrontTest {
  protected:
    void expectLooksLike(const std::string& name) {
        const rt::Image got = rt::screenshot(stage, 375, 512);
        rt::writePng(app.screenshot(),
                     (std::filesystem::temp_directory_path() / ("frontend_" + name + ".png")).string());
        const auto reference = referenceDir() / (name + ".png");
        if (std::getenv("UPDATE_REFERENCE_PICTURES") != nullptr) {
            std::filesystem::create_directories(referenceDir());
            ASSERT_TRUE(rt::writePng(got, reference.string()));
            return;
        }
        auto want = rt::readPng(reference.string());
        ASSERT_TRUE(want.has_value()) << "no reference picture " << reference;
        // Font and library versions move edges by a shade; the screen itself must not change.
        const int differing = differingPixels(got, *want, 24);
        const auto actual = std::filesystem::temp_directory_path() / ("frontend_" + name + "_actual.png");
        EXPECT_LE(differing, got.width * got.height / 200)
            << differing << " pixels differ from " << reference << "; this run's picture: " << actual;
        if (differing > got.width * got.height / 200) rt::writePng(got, actual.string());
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
