// Rounds of the mini game run on its own: the prompt, sorting, the texts, winning, losing by a
// wrong tap or by the time, playing again and leaving, all by taps through the stage on the
// exact clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "LR004Art.h"
#include "LR004Musics.h"
#include "MiniGameFixture.h"
#include "game/GameEvent.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"

namespace {

namespace art = lr004_art;
using Phase = LR004::Phase;
using Events = std::vector<std::string>;

const std::string PENG = LR004Musics::FX_PENG;
const std::string BI = LR004Musics::FX_BI;
const std::string READY_GO = LR004Musics::FX_READY_GO;
const std::string BG_TRACK = LR004Musics::FX_BG_SOUND;

class LR004RoundTest : public MiniGameTest {
  protected:
    // The mini game on its own with its first round under way and the prompt gone.
    LR004& startPlaying() {
        LR004& g = startAlone();
        closePrompt();
        advance(300);
        return g;
    }
    bool anyPopupOpen() const {
        for (const char* id : {LR004::PROMPT_POPUP_ID, LR004::FAIL_POPUP_ID, LR004::SUCCESS_POPUP_ID})
            if (PropertyManager::getProperty(id)) return true;
        return false;
    }
    // Pop-up covers and containers on the stage besides the mini game itself.
    std::size_t thingsOnStageBesideTheGame() const { return headless.stage().numChildren() - 1; }
};

TEST_F(LR004RoundTest, TheFirstRoundStartsWhenThePromptIsClosed) {
    LR004& g = startAlone();
    EXPECT_EQ(gameEvents, Events{GameEvent::SMART_GAME_START});
    EXPECT_TRUE(GameInfo::stage != nullptr);
    EXPECT_FALSE(GameInfo::debug());  // run on its own, the mini game is not in debug mode
    EXPECT_EQ(headless.audio().playingNames(), std::vector<std::string>{BG_TRACK});
    EXPECT_EQ(g.phase(), Phase::Prompt);
    EXPECT_EQ(countText(), "00/40");
    EXPECT_EQ(timeText(), "00:40");
    ASSERT_NE(popupPanel(LR004::PROMPT_POPUP_ID), nullptr);

    // The prompt's cover takes every tap meant for the play screen.
    advance(600);
    const std::size_t blocks = stackHolder().numChildren();
    tap(control(art::kLeftButton));
    tap(control(art::kRightButton));
    tap(control(art::kCloseButton));
    advance(5000);
    EXPECT_EQ(g.phase(), Phase::Prompt);
    EXPECT_EQ(timeText(), "00:40");
    EXPECT_EQ(countText(), "00/40");
    EXPECT_EQ(timesPlayed(PENG), 0);
    EXPECT_EQ(hostCount(AD), 0u);
    EXPECT_EQ(lowestBlock(), stackHolder().childAt(0));
    EXPECT_EQ(stackHolder().numChildren(), blocks);

    // Its button starts the round once, however often it is tapped while the prompt closes.
    const rt::Point start =
        panelButton(LR004::PROMPT_POPUP_ID, art::kPromptStartButton).stageBounds().center();
    headless.tap(start);
    EXPECT_EQ(PropertyManager::getProperty(LR004::PROMPT_POPUP_ID), nullptr);
    advance(50);
    headless.tap(start);  // the prompt is still shrinking there
    EXPECT_EQ(g.phase(), Phase::Playing);
    EXPECT_EQ(timesPlayed(READY_GO), 1);
    advance(949);
    EXPECT_EQ(timeText(), "00:40");
    advance(1);
    EXPECT_EQ(timeText(), "00:39");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LR004RoundTest, TheTimeTextCountsDownToZero) {
    startPlaying();
    struct Case {
        int ticks;
        const char* text;
    };
    for (Case c : {Case{1, "00:39"}, {30, "00:10"}, {31, "00:09"}, {39, "00:01"}, {40, "00:00"}}) {
        advanceToSecond(c.ticks);
        EXPECT_EQ(timeText(), c.text) << c.ticks << " ticks";
    }
    advance(5000);
    EXPECT_EQ(timeText(), "00:00");  // the 40th tick was the last
}

TEST_F(LR004RoundTest, SortingAllFortyInTimeWinsAtOnce) {
    LR004& g = startPlaying();
    struct Case {
        int sorted;
        const char* text;
    };
    int done = 0;
    for (Case c : {Case{1, "01/40"}, {9, "09/40"}, {10, "10/40"}, {39, "39/40"}}) {
        sortBlocks(c.sorted - done);
        done = c.sorted;
        EXPECT_EQ(countText(), c.text);
        EXPECT_EQ(g.phase(), Phase::Playing);
    }
    EXPECT_EQ(timesPlayed(PENG), 39);  // each tap button plays its own sound on release
    const std::string timeAtWin = timeText();
    sortBlocks(1);
    EXPECT_EQ(countText(), "40/40");
    EXPECT_EQ(g.phase(), Phase::Won);
    EXPECT_EQ(lowestBlock(), nullptr);
    EXPECT_FALSE(control(art::kTray).visible());
    EXPECT_NE(popupPanel(LR004::SUCCESS_POPUP_ID), nullptr);
    // No sound and no advertisement for a win; the countdown has stopped.
    EXPECT_EQ(timesPlayed(BI), 0);
    EXPECT_EQ(hostCount(AD), 0u);
    advance(10000);
    EXPECT_EQ(timeText(), timeAtWin);
    EXPECT_TRUE(gameEvents == Events{GameEvent::SMART_GAME_START});
}

TEST_F(LR004RoundTest, AWrongTapFailsAtOnceAndThePanelFollows) {
    LR004& g = startPlaying();
    advanceToSecond(3);
    tapWrongSide();
    EXPECT_EQ(g.phase(), Phase::Failing);
    EXPECT_EQ(timesPlayed(BI), 1);
    EXPECT_EQ(hostCount(AD), 1u);
    EXPECT_EQ(countText(), "00/40");
    advance(999);
    EXPECT_EQ(popupPanel(LR004::FAIL_POPUP_ID), nullptr);
    EXPECT_EQ(timeText(), "00:37");  // the countdown stopped where it was
    advance(1);
    EXPECT_EQ(g.phase(), Phase::Failed);
    EXPECT_NE(popupPanel(LR004::FAIL_POPUP_ID), nullptr);
    advance(5000);
    EXPECT_EQ(timeText(), "00:37");
    EXPECT_EQ(timesPlayed(PENG), 1);  // the wrong tap's own press
}

TEST_F(LR004RoundTest, TheEndOfTheTimeFailsWithBlocksLeft) {
    LR004& g = startPlaying();
    sortBlocks(5);
    advanceToSecond(39);
    advance(999);
    EXPECT_EQ(g.phase(), Phase::Playing);
    advance(1);
    EXPECT_EQ(timeText(), "00:00");
    EXPECT_EQ(g.phase(), Phase::Failing);
    EXPECT_EQ(timesPlayed(BI), 1);
    EXPECT_EQ(hostCount(AD), 1u);
    // From that tick on the tap buttons take nothing: no sorting, no press, no second failure.
    const int pengs = timesPlayed(PENG);
    sortBlocks(3);
    tapWrongSide();
    EXPECT_EQ(countText(), "05/40");
    EXPECT_EQ(timesPlayed(PENG), pengs);
    EXPECT_EQ(timesPlayed(BI), 1);
    advance(700);
    EXPECT_NE(popupPanel(LR004::FAIL_POPUP_ID), nullptr);
}

// The side a block shows, or 0.
int sideOf(const rt::DisplayObject& block) {
    auto* container = block.as<rt::Container>();
    if (container && container->childByName("leftBlock")) return LR004::LEFT;
    if (container && container->childByName("rightBlock")) return LR004::RIGHT;
    return 0;
}

TEST_F(LR004RoundTest, PlayingAgainAfterAFailureStartsAtOnceWithANewStack) {
    // Draw n makes a left block when n * 7 mod 11 is below 5: no run of the pattern repeats
    // within one stack's 40 draws, so an old stack shown again would not match.
    int draws = 0;
    auto sideOfDraw = [](int n) { return (n * 7) % 11 < 5 ? LR004::LEFT : LR004::RIGHT; };
    LR004::setRandomSource([&] { return sideOfDraw(draws++) == LR004::LEFT ? 0.2 : 0.8; });
    LR004& g = startPlaying();
    sortBlocks(3);
    rt::Container* firstScreen = &playScreen();
    tapWrongSide();
    advance(1600);
    // Tapped twice while the panel closes: one new round.
    const rt::DisplayObject& again = panelButton(LR004::FAIL_POPUP_ID, art::kDoneButton);
    const rt::Point at = again.stageBounds().center();
    headless.tap(at);
    advance(50);
    const int clicks = timesPlayed("Sound_Click1");
    headless.tap(at);
    EXPECT_EQ(timesPlayed("Sound_Click1"), clicks) << "the closing panel's button felt a second press";
    EXPECT_EQ(g.phase(), Phase::Playing);
    EXPECT_NE(&playScreen(), firstScreen);
    EXPECT_EQ(g.numChildren(), 1u);
    EXPECT_EQ(countText(), "00/40");
    EXPECT_EQ(timeText(), "00:40");
    // The new stack is the next 40 draws, bottom first, every block of it shown.
    EXPECT_EQ(draws, 80);
    std::vector<int> shown, drawn;
    for (const auto& block : stackHolder().children()) shown.push_back(block->visible() ? sideOf(*block) : 0);
    for (int n = 40; n < 80; ++n) drawn.push_back(sideOfDraw(n));
    EXPECT_EQ(shown, drawn);
    EXPECT_EQ(PropertyManager::getProperty(LR004::PROMPT_POPUP_ID), nullptr);
    EXPECT_EQ(timesPlayed(READY_GO), 1);  // only the first round's
    advance(950);
    EXPECT_EQ(timeText(), "00:39");
    sortBlocks(2);
    EXPECT_EQ(countText(), "02/40");
    advance(400);
    EXPECT_FALSE(anyPopupOpen());
    EXPECT_EQ(thingsOnStageBesideTheGame(), 0u);
    // The game judges by the stack on the screen: sorting the rest wins.
    sortBlocks(38);
    EXPECT_EQ(g.phase(), Phase::Won);
}

TEST_F(LR004RoundTest, EveryStackIsDrawnAnewAndMayHoldOneSideOnly) {
    for (int side : {LR004::LEFT, LR004::RIGHT}) {
        SCOPED_TRACE(side);
        // Fractions below a half make left blocks, from a half on right ones.
        LR004::setRandomSource([side] { return side == LR004::LEFT ? 0.49 : 0.5; });
        alone.reset();
        LR004& g = startPlaying();
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(lowestSide(), side);
            tap(control(side == LR004::LEFT ? art::kLeftButton : art::kRightButton));
        }
        EXPECT_EQ(g.phase(), Phase::Won);
        advance(1000);
    }
}

TEST_F(LR004RoundTest, TheCloseButtonLeavesWithAFailure) {
    LR004& g = startPlaying();
    sortBlocks(4);
    tap(control(art::kCloseButton));
    EXPECT_EQ(g.phase(), Phase::Leaving);
    EXPECT_EQ(hostCount(AD), 1u);
    advance(999);
    EXPECT_EQ(gameEvents, Events{GameEvent::SMART_GAME_START});
    EXPECT_FALSE(headless.audio().playingNames().empty());
    advance(1);
    EXPECT_EQ(gameEvents,
              (Events{GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_FAIL, GameEvent::SMART_GAME_EXIT}));
    // Every sound stops, the mini game's own track included.
    EXPECT_TRUE(headless.audio().playingNames().empty());
    advance(5000);
    EXPECT_EQ(timeText(), "00:40");  // left before the first tick
    EXPECT_EQ(gameEvents.size(), 3u);
}

TEST_F(LR004RoundTest, TheSuccessPanelsDoneButtonLeavesWithASuccess) {
    LR004& g = startPlaying();
    sortBlocks(40);
    advance(600);
    tapPanelButton(LR004::SUCCESS_POPUP_ID, art::kDoneButton);
    EXPECT_EQ(g.phase(), Phase::Leaving);
    EXPECT_EQ(PropertyManager::getProperty(LR004::SUCCESS_POPUP_ID), nullptr);
    EXPECT_EQ(hostCount(AD), 1u);
    advance(1000);
    EXPECT_EQ(gameEvents, (Events{GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_SUCCESS,
                                  GameEvent::SMART_GAME_EXIT}));
    EXPECT_TRUE(headless.audio().playingNames().empty());
    EXPECT_FALSE(anyPopupOpen());
    EXPECT_EQ(thingsOnStageBesideTheGame(), 0u);
}

TEST_F(LR004RoundTest, AWinPlayedAgainAndThenClosedIsAFailure) {
    startPlaying();
    sortBlocks(40);
    advance(600);
    tapPanelButton(LR004::SUCCESS_POPUP_ID, art::kResetButton);
    advance(400);
    EXPECT_EQ(timesPlayed(READY_GO), 1);
    EXPECT_TRUE(control(art::kTray).visible());
    sortBlocks(2);
    tap(control(art::kCloseButton));
    advance(1000);
    EXPECT_EQ(gameEvents,
              (Events{GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_FAIL, GameEvent::SMART_GAME_EXIT}));
}

// Taps during the two waits of 1000 ms: none of them starts a second failure, a second exit or
// a new round, and no pop-up is left once the module has gone.
TEST_F(LR004RoundTest, TapsWhileAFailureWaitsForItsPanelChangeNothing) {
    LR004& g = startPlaying();
    tapWrongSide();
    advance(300);
    const int pengs = timesPlayed(PENG), clicks = timesPlayed("Sound_Click1");
    tap(control(art::kCloseButton));
    tapWrongSide();
    tap(control(art::kLeftButton));
    tap(control(art::kRightButton));
    EXPECT_EQ(timesPlayed(PENG), pengs);  // no press feel, no sound: the controls take nothing
    EXPECT_EQ(timesPlayed("Sound_Click1"), clicks);
    advance(700);
    EXPECT_EQ(g.phase(), Phase::Failed);
    EXPECT_EQ(hostCount(AD), 1u);
    EXPECT_EQ(timesPlayed(BI), 1);
    EXPECT_EQ(gameEvents, Events{GameEvent::SMART_GAME_START});
}

TEST_F(LR004RoundTest, TapsWhileTheCloseButtonsExitWaitsChangeNothing) {
    LR004& g = startPlaying();
    sortBlocks(39);
    tap(control(art::kCloseButton));
    advance(200);
    const int pengs = timesPlayed(PENG), clicks = timesPlayed("Sound_Click1");
    tapWrongSide();
    sortBlocks(1);  // the last block: no win now
    tap(control(art::kCloseButton));
    EXPECT_EQ(timesPlayed(PENG), pengs);  // no press feel, no sound: the controls take nothing
    EXPECT_EQ(timesPlayed("Sound_Click1"), clicks);
    advance(1000);
    EXPECT_EQ(g.phase(), Phase::Leaving);
    EXPECT_EQ(hostCount(AD), 1u);
    EXPECT_EQ(timesPlayed(BI), 0);
    EXPECT_EQ(countText(), "39/40");
    EXPECT_EQ(gameEvents,
              (Events{GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_FAIL, GameEvent::SMART_GAME_EXIT}));
    EXPECT_FALSE(anyPopupOpen());
}

TEST_F(LR004RoundTest, TapsWhileTheSuccessPanelsExitWaitsChangeNothing) {
    LR004& g = startPlaying();
    sortBlocks(40);
    advance(600);
    const rt::Point done = panelButton(LR004::SUCCESS_POPUP_ID, art::kDoneButton).stageBounds().center();
    const rt::Point reset = panelButton(LR004::SUCCESS_POPUP_ID, art::kResetButton).stageBounds().center();
    headless.tap(done);
    advance(100);
    const int pengs = timesPlayed(PENG), clicks = timesPlayed("Sound_Click1");
    // The panel is closing: neither of its buttons answers again, not even with a press feel.
    headless.tap(reset);
    headless.tap(done);
    advance(400);
    tap(control(art::kCloseButton));
    tap(control(art::kLeftButton));
    tap(control(art::kRightButton));
    EXPECT_EQ(timesPlayed(PENG), pengs);
    EXPECT_EQ(timesPlayed("Sound_Click1"), clicks);
    advance(500);
    EXPECT_EQ(g.phase(), Phase::Leaving);
    EXPECT_EQ(hostCount(AD), 1u);
    EXPECT_EQ(countText(), "40/40");
    EXPECT_EQ(gameEvents, (Events{GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_SUCCESS,
                                  GameEvent::SMART_GAME_EXIT}));
}

TEST_F(LR004RoundTest, LeavingTheStageTakesItsPanelsAlong) {
    LR004& g = startPlaying();
    tapWrongSide();
    advance(1000);
    ASSERT_TRUE(anyPopupOpen());
    g.removeFromParent();
    EXPECT_FALSE(anyPopupOpen());
    advance(400);
    EXPECT_EQ(headless.stage().numChildren(), 0u);
}

// Quitting in the middle: the run ends (as a loader's unloading does) while waits are pending.
TEST_F(LR004RoundTest, EndingTheRunInTheMiddleLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"prompt open", [] {}},
        {"countdown running",
         [this] {
             closePrompt();
             advance(2500);
         }},
        {"failure panel on its way",
         [this] {
             closePrompt();
             tapWrongSide();
         }},
        {"exit on its way",
         [this] {
             closePrompt();
             tap(control(art::kCloseButton));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameEvents.clear();
        startAlone();
        c.reach();
        const std::size_t ads = hostCount(AD);
        alone.reset();
        EXPECT_FALSE(anyPopupOpen());
        advance(3000);
        EXPECT_EQ(headless.stage().numChildren(), 0u);
        EXPECT_EQ(hostCount(AD), ads);
        EXPECT_EQ(std::count(gameEvents.begin(), gameEvents.end(), GameEvent::SMART_GAME_EXIT), 0);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
