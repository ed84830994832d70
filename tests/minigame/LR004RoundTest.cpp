// Rounds of the mini game run on its own: the prompt, sorting, the texts, winning, losing by a
// wrong tap or by the time, playing again and leaving, all by taps through the stage.
#include <gtest/gtest.h>

#include "LR004Art.h"
#include "LR004Musics.h"
#include "MiniGameFixture.h"
#include "game/GameEvent.h"

namespace {

namespace art = lr004_art;
using Phase = LR004::Phase;

class LR004RoundTest : public MiniGameTest {};

TEST_F(LR004RoundTest, TheFirstRoundWaitsForThePrompt) {
    LR004& g = startAlone();
    EXPECT_EQ(g.phase(), Phase::Prompt);
    EXPECT_EQ(countText(), "00/40");
    EXPECT_EQ(timeText(), "00:40");
    ASSERT_NE(popupPanel(LR004::PROMPT_POPUP_ID), nullptr);
    advance(5000);
    EXPECT_EQ(timeText(), "00:40");
    closePrompt();
    EXPECT_EQ(g.phase(), Phase::Playing);
    EXPECT_EQ(timesPlayed(LR004Musics::FX_READY_GO), 1);
    advance(1000);
    EXPECT_EQ(timeText(), "00:39");
    sortBlocks(40);
    EXPECT_EQ(countText(), "40/40");
    EXPECT_EQ(g.phase(), Phase::Won);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
