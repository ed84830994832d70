// The mini game as the game uses it: a level asks for it, the main module pushes its loader,
// the loader reads swfs/LR004.pack and tracks the result, the main module pops it on its exit,
// and the level hears "Success" or "Fail" once the slide back has ended, with its own track
// starting again from its beginning.
#include <gtest/gtest.h>

#include "LR004Art.h"
#include "LR004Musics.h"
#include "MiniGameFixture.h"
#include "game/GameEvent.h"
#include "property/PropertyManager.h"

namespace {

namespace art = lr004_art;
using Events = std::vector<std::string>;

class LR004RoadTest : public MiniGameTest {
  protected:
    std::vector<Value> tracked() const {
        std::vector<Value> out;
        for (const auto& call : host.calls())
            if (call.command == TRACK) out.push_back(call.payload);
        return out;
    }
    int levelTrackStarts() const { return timesPlayed(TestLevel::TRACK); }
    std::vector<std::string> playing() const { return headless.audio().playingNames(); }
};

TEST_F(LR004RoadTest, AWinReachesTheLevelAsSuccessAndTheLevelsTrackStartsOver) {
    TestLevel& level = startLevel();
    EXPECT_EQ(playing(), std::vector<std::string>{TestLevel::TRACK});
    LR004& g = enterMiniGame();
    EXPECT_EQ(gameEvents, Events{GameEvent::SMART_GAME_START});
    EXPECT_EQ(playing(), std::vector<std::string>{LR004Musics::FX_BG_SOUND});
    EXPECT_EQ(g.parent(), miniLoader.get());
    const std::int64_t shownAt = headless.loop().now();

    closePrompt();
    advance(300);
    EXPECT_EQ(countText(), "00/40");
    EXPECT_EQ(timeText(), "00:40");
    sortBlocks(40);
    EXPECT_EQ(countText(), "40/40");
    EXPECT_EQ(timeText(), "00:36");
    advance(600);
    tapPanelButton(LR004::SUCCESS_POPUP_ID, art::kDoneButton);
    EXPECT_EQ(hostCount(AD), 1u);
    EXPECT_TRUE(tracked().empty());

    advance(1000);
    EXPECT_EQ(gameEvents, (Events{GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_SUCCESS,
                                  GameEvent::SMART_GAME_EXIT}));
    ASSERT_EQ(tracked().size(), 1u);
    const Value record = tracked()[0];
    EXPECT_EQ(record.get("key"), Value("ulevelcomp_time"));
    EXPECT_EQ(record.get("toVelkit"), Value(true));
    const std::int64_t played = headless.loop().now() - shownAt;
    EXPECT_EQ(record.get("data"), Value::record({{"id", LR004::MODULE_ID},
                                                 {"value", std::to_string((played + 999) / 1000) + "s"},
                                                 {"action", TestLevel::ACTION_ID},
                                                 {"result", true}}));
    EXPECT_TRUE(playing().empty());  // every sound stopped at the exit

    // The slide back: the level hears the answer once it has ended, and its track starts over.
    const int starts = levelTrackStarts();
    advance(390);
    EXPECT_TRUE(level.answers.empty());
    advance(10);
    EXPECT_EQ(level.answers, std::vector<std::string>{"Success"});
    EXPECT_EQ(levelTrackStarts(), starts + 1);
    EXPECT_EQ(playing(), std::vector<std::string>{TestLevel::TRACK});
    EXPECT_EQ(main->currentSmartGame(), nullptr);
    EXPECT_EQ(miniLoader->content(), nullptr);
    EXPECT_EQ(main->stackElement(main->stackLength() - 1), levelLoader.get());
    EXPECT_EQ(PropertyManager::getProperty(LR004::SUCCESS_POPUP_ID), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LR004RoadTest, LeavingByTheCloseButtonReachesTheLevelAsFailAndTheNextVisitPromptsAgain) {
    TestLevel& level = startLevel();
    std::weak_ptr<rt::DisplayObject> first = enterMiniGame().weak_from_this();
    closePrompt();
    advance(300);
    sortBlocks(3);
    tapWrongSide();
    advance(1000 + 600);  // the failure panel has grown in
    tapPanelButton(LR004::FAIL_POPUP_ID, art::kDoneButton);
    advance(300);
    tap(control(art::kCloseButton));
    advance(1000);
    ASSERT_EQ(tracked().size(), 1u);
    EXPECT_EQ(tracked()[0].get("data").get("result"), Value(false));
    EXPECT_EQ(tracked()[0].get("data").get("action"), Value(TestLevel::ACTION_ID));
    advance(400);
    EXPECT_EQ(level.answers, std::vector<std::string>{"Fail"});
    EXPECT_EQ(hostCount(AD), 2u);                   // the failure and the exit
    EXPECT_EQ(headless.stage().numChildren(), 1u);  // the main module only: no panel left

    // A new visit is a new load of the module: the prompt again, the sounds registered again.
    rt::SoundLibrary::instance().clear();
    LR004& second = enterMiniGame();
    EXPECT_TRUE(first.expired());  // the first visit's module is gone
    EXPECT_EQ(second.phase(), LR004::Phase::Prompt);
    EXPECT_NE(popupPanel(LR004::PROMPT_POPUP_ID), nullptr);
    EXPECT_NE(rt::SoundLibrary::instance().get(LR004Musics::FX_READY_GO), nullptr);
    closePrompt();
    EXPECT_EQ(timesPlayed(LR004Musics::FX_READY_GO), 2);
}

// Quitting the game with the mini game in the middle of a wait: the loader discards the module,
// nothing it started runs afterwards and none of its panels stays.
TEST_F(LR004RoadTest, DiscardingTheMiniGameMidRoundStopsEverything) {
    for (bool failing : {true, false}) {
        SCOPED_TRACE(failing ? "failure panel on its way" : "exit on its way");
        startLevel();
        enterMiniGame();
        closePrompt();
        advance(300);
        if (failing)
            tapWrongSide();
        else
            tap(control(art::kCloseButton));
        const std::size_t ads = hostCount(AD);
        miniLoader->dispose();
        main->removeFromParent();
        advance(2000);
        EXPECT_EQ(hostCount(AD), ads);
        EXPECT_TRUE(tracked().empty());
        EXPECT_EQ(headless.stage().numChildren(), 0u);
        for (const char* id : {LR004::PROMPT_POPUP_ID, LR004::FAIL_POPUP_ID, LR004::SUCCESS_POPUP_ID})
            EXPECT_EQ(PropertyManager::getProperty(id), nullptr);
        main.reset();
        levelLoader.reset();
        miniLoader.reset();
        host.forget();
        gameEvents.clear();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
