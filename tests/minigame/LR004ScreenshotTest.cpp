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
#include "rt/render.h"
#include "support/ReferencePicture.h"

namespace {

namespace art = lr004_art;
namespace fs = std::filesystem;

// Unpremultiplied channel c (0 red, 1 green, 2 blue) of a pixel.
int channel(std::uint32_t p, int c) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    const std::uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
    return int(std::min(255u, (v * 255 + a / 2) / a));
}

struct Difference {
    double meanChannelDifference = 0;
    double shareOfChangedPixels = 0;  // pixels with a channel off by more than 32
};

Difference compare(const rt::Image& a, const rt::Image& b) {
    Difference d;
    std::uint64_t total = 0, changed = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int delta = std::abs(channel(a.pixels[i], c) - channel(b.pixels[i], c));
            total += std::uint64_t(delta);
            worst = std::max(worst, delta);
        }
        changed += worst > 32 ? 1 : 0;
    }
    d.meanChannelDifference = double(total) / double(a.pixels.size() * 3);
    d.shareOfChangedPixels = double(changed) / double(a.pixels.size());
    return d;
}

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
        const rt::Image shot = screenshot();
        const fs::path reference = fs::path(LR004_REFERENCE_DIR) / (name + ".png");
        const auto expected = reference_picture::referenceFor(shot, reference, "LR004_UPDATE_REFERENCES");
        if (!expected) return;
        ASSERT_EQ(expected->width, shot.width);
        ASSERT_EQ(expected->height, shot.height);
        const Difference d = compare(*expected, shot);
        const bool same = d.meanChannelDifference < 1.5 && d.shareOfChangedPixels < 0.005;
        if (!same) {
            const fs::path drawn = fs::temp_directory_path() / ("lr004-" + name + "-drawn.png");
            rt::writePng(shot, drawn.string());
            ADD_FAILURE() << name << " differs from its reference (mean " << d.meanChannelDifference
                          << ", changed share " << d.shareOfChangedPixels << "); drawn: " << drawn;
        }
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
