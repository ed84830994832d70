// The mini game as the child sees it: the prompt, the play screen mid-round, the failure and the
// success panels, drawn headless on a 750 x 1024 screen and held to reference pictures in
// tests/minigame/reference. Set LR004_UPDATE_REFERENCES=1 to write the pictures anew (and look
// at them); a mismatch leaves the picture drawn beside the temporary files for comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "LR004Art.h"
#include "MiniGameFixture.h"
#include "support/ReferencePicture.h"

namespace {

namespace art = lr004_art;
namespace fs = std::filesystem;

class LR004ScreenshotTest : public MiniGameTest {
  protected:
    LR004ScreenshotTest() {
        // The same stack every run: a fixed little generator.
        LR004::setRandomSource([state = std::uint32_t(20240611)]() mutable {
            state = state * 1664525u + 1013904223u;
            return double(state >> 8) / double(1u << 24);
        });
    }

    void matchesReference(const std::string& name) {
        reference_picture::expectLooksLike(screenshot(), fs::path(LR004_REFERENCE_DIR) / (name + ".png"),
                                           fs::temp_directory_path() / ("lr004-" + name + "-drawn.png"),
                                           "LR004_UPDATE_REFERENCES");
    }
};

TEST_F(LR004ScreenshotTest, PromptPlayFailureAndSuccessLookAsDrawn) {
    startAlone();
    advance(700);  // the prompt has grown in
    matchesReference("lr004_prompt");

    closePrompt();
    advance(400);  // the prompt has shrunk away
    sortBlocks(6);
    advance(1500);
    ASSERT_EQ(countText(), "06/40");
    matchesReference("lr004_play");

    tapWrongSide();
    advance(1000 + 700);
    ASSERT_NE(popupPanel(LR004::FAIL_POPUP_ID), nullptr);
    matchesReference("lr004_failure");

    tapPanelButton(LR004::FAIL_POPUP_ID, art::kDoneButton);
    advance(400);
    sortBlocks(40);
    advance(700);
    ASSERT_NE(popupPanel(LR004::SUCCESS_POPUP_ID), nullptr);
    matchesReference("lr004_success");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
