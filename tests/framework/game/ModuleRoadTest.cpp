// The whole road of a level: enter, load, start, the mini game and its result, complete,
// replay and quit, with the stack, the slides, the music and the host commands at every step.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/GameEvent.h"

namespace {

class ModuleRoadTest : public GameTest {
  protected:
    ModuleRoadTest() {
        startGame();
        toLevelSelect();
        level1->on(GameEvent::LEVEL_START, [this](rt::Event&) { ++starts; });
    }
    std::vector<std::string> playing() const { return audio->playingNames(); }
    bool showsLoadingArt(const LoaderModule& loader) const {
        return LoaderModule::loadingBackground() && LoaderModule::loadingBackground()->parent() == &loader &&
               LoaderModule::loadingAnimation() && LoaderModule::loadingAnimation()->parent() == &loader;
    }
    Value trackedData(std::size_t i) const {
        auto tracks = payloadsOf("TALLOMIR_GOOGLE_ANALYTICS");
        if (i >= tracks.size()) return Value();
        EXPECT_EQ(tracks[i].get("key"), Value("ulevelcomp_time"));
        EXPECT_EQ(tracks[i].get("toVelkit"), Value(true));
        return tracks[i].get("data");
    }
    int starts = 0;
};

TEST_F(ModuleRoadTest, EnterPlayTheMiniGameCompleteReplayAndQuit) {
    using Stack = std::vector<rt::DisplayObject*>;
    // Entering: the level's loader slides in live, showing the loading screen.
    main->enterLevel(LEVEL_1);
    EXPECT_EQ(stack(), (Stack{startScreen.get(), selectScreen.get(), level1.get()}));
    EXPECT_EQ(main->currentLevel(), level1.get());
    EXPECT_EQ(level1->state(), LoaderModule::State::Waiting);
    EXPECT_TRUE(showsLoadingArt(*level1));
    EXPECT_EQ(main->stackEntry(2)->stillPicture(), nullptr);
    EXPECT_NE(main->stackEntry(1)->stillPicture(), nullptr);
    // The background covers the design area; the animation, centred, is 60 device points wide.
    EXPECT_DOUBLE_EQ(LoaderModule::loadingBackground()->width(), W);
    EXPECT_DOUBLE_EQ(LoaderModule::loadingBackground()->height(), 512);
    EXPECT_DOUBLE_EQ(LoaderModule::loadingAnimation()->width(), 30);
    EXPECT_DOUBLE_EQ(LoaderModule::loadingAnimation()->x(), W / 2);
    EXPECT_DOUBLE_EQ(LoaderModule::loadingAnimation()->y(), 256);

    // The file is read on the turn after the 1000 ms wait, then the level fades in.
    loop.advance(990);
    EXPECT_EQ(level1->content(), nullptr);
    loop.advance(10);
    EXPECT_EQ(level1->state(), LoaderModule::State::Reading);
    EXPECT_EQ(level1->content(), nullptr);
    loop.advance(10);
    TestLevel* doc = levelDoc(*level1);
    ASSERT_NE(doc, nullptr);
    const auto shownAt = loop.now();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(showsLoadingArt(*level1));
    EXPECT_LT(doc->alpha(), 1);
    EXPECT_EQ(playing(), std::vector<std::string>{"TestLevel_bg"});
    loop.advance(500);
    EXPECT_EQ(doc->alpha(), 1);
    EXPECT_EQ(moduleLog().loadNumbers, std::vector<int>{1});

    // The mini game is pushed over the level, which slides out as a picture and keeps running.
    loop.advance(1490);  // the level has been shown for 2 s
    doc->askMiniGame();
    EXPECT_EQ(stack(), (Stack{startScreen.get(), selectScreen.get(), level1.get(), mini.get()}));
    EXPECT_NE(main->stackEntry(2)->stillPicture(), nullptr);
    loop.advance(1010);
    ASSERT_NE(miniDoc(), nullptr);
    EXPECT_EQ(moduleLog().miniStarts, 1);
    EXPECT_EQ(playing(), std::vector<std::string>{"TestMini_bg"});
    EXPECT_FALSE(main->stackEntry(2)->visible());

    // A failure: tracked at once; the level hears it after the slide back, the level's track
    // starting over from its beginning.
    loop.advance(3000);
    miniDoc()->finish(false);
    EXPECT_EQ(
        trackedData(0),
        Value::record({{"id", "TestMiniMain"}, {"value", "3s"}, {"action", "tool9"}, {"result", false}}));
    EXPECT_EQ(stack(), (Stack{startScreen.get(), selectScreen.get(), level1.get()}));
    loop.advance(390);
    EXPECT_TRUE(moduleLog().results.empty());
    EXPECT_EQ(playing(), std::vector<std::string>{"TestMini_bg"});
    const auto playsBefore = audio->plays.size();
    loop.advance(10);
    EXPECT_EQ(moduleLog().results, std::vector<bool>{false});
    EXPECT_EQ(playing(), std::vector<std::string>{"TestLevel_bg"});
    EXPECT_EQ(audio->plays.size(), playsBefore + 1);
    EXPECT_EQ(main->currentSmartGame(), nullptr);
    EXPECT_EQ(mini->content(), nullptr);
    EXPECT_EQ(moduleLog().minisDisposed, 1);
    EXPECT_EQ(levelDoc(*level1), doc);  // the same level, neither read nor built again
    EXPECT_EQ(moduleLog().levelsMade, 1);

    // Played again: a fresh load of the mini game, and a success.
    doc->askMiniGame();
    loop.advance(1010);
    miniDoc()->finish(true);
    loop.advance(400);
    EXPECT_EQ(moduleLog().results, (std::vector<bool>{false, true}));
    EXPECT_EQ(moduleLog().minisMade, 2);
    EXPECT_EQ(trackedData(1).get("result"), Value(true));

    // Home on the end panel: tracked with id and value only, before the level slides out.
    const auto playedMs = loop.now() - shownAt;
    doc->sendFromScene(GameEvent::LEVEL_COMPLETE);
    EXPECT_EQ(trackedData(2),
              Value::record({{"id", "TestLevel"}, {"value", std::to_string((playedMs + 999) / 1000) + "s"}}));
    EXPECT_EQ(stack(), (Stack{startScreen.get(), selectScreen.get()}));
    EXPECT_EQ(main->currentLevel(), level1.get());  // until the slide ends
    loop.advance(400);
    EXPECT_EQ(main->currentLevel(), nullptr);
    EXPECT_EQ(moduleLog().levelsDisposed, 1);
    EXPECT_EQ(level1->content(), nullptr);
    EXPECT_TRUE(playing().empty());
    EXPECT_TRUE(selectScreen->visible());

    // Entered again: a new entry and a new load, with fresh module state.
    doc = enterAndShow(LEVEL_1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(moduleLog().levelsMade, 2);
    EXPECT_EQ(starts, 2);

    // Replay: the level is read again in its own entry, without a slide.
    loop.advance(5000);
    PushUI* entry = main->stackEntry(2);
    doc->sendFromScene(GameEvent::LEVEL_RESET);
    EXPECT_EQ(level1->content(), nullptr);
    EXPECT_EQ(moduleLog().levelsDisposed, 2);
    EXPECT_EQ(level1->state(), LoaderModule::State::Waiting);
    EXPECT_TRUE(showsLoadingArt(*level1));
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(main->stackEntry(2), entry);
    EXPECT_EQ(entry->x(), 0);
    loop.advance(1010);
    doc = levelDoc(*level1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(moduleLog().loadNumbers, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(playing(), std::vector<std::string>{"TestLevel_bg"});

    // Quit by the home button: 700 ms, then the slide; nothing is tracked.
    doc->home();
    loop.advance(700);
    EXPECT_EQ(stack(), (Stack{startScreen.get(), selectScreen.get()}));
    loop.advance(400);
    EXPECT_EQ(main->currentLevel(), nullptr);
    EXPECT_EQ(moduleLog().levelsDisposed, 3);

    EXPECT_EQ(commands(), std::vector<std::string>(3, "TALLOMIR_GOOGLE_ANALYTICS"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ModuleRoadTest, TwoHomeTapsLandOnLevelSelect) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->home();
    loop.advance(100);
    doc->home();
    loop.advance(2000);
    EXPECT_EQ(moduleLog().homeQuits, 2);  // the second arrives during the leave slide
    EXPECT_EQ(stack(), (std::vector<rt::DisplayObject*>{startScreen.get(), selectScreen.get()}));
    EXPECT_TRUE(main->stackEntry(1)->visible());
    EXPECT_EQ(moduleLog().levelsDisposed, 1);
}

TEST_F(ModuleRoadTest, SecondQuitDuringTheLeaveSlideIsIgnored) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->sendFromScene(GameEvent::LEVEL_QUIT);
    loop.advance(100);
    doc->sendFromScene(GameEvent::LEVEL_QUIT);
    loop.advance(400);
    EXPECT_EQ(stack(), (std::vector<rt::DisplayObject*>{startScreen.get(), selectScreen.get()}));
    EXPECT_EQ(moduleLog().levelsDisposed, 1);
}

TEST_F(ModuleRoadTest, HomeThenTheMiniGameLeavesTheLevelUnderIt) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->home();
    loop.advance(300);
    doc->askMiniGame();
    loop.advance(1010);  // the late quit arrives while the mini game is current
    EXPECT_EQ(moduleLog().homeQuits, 1);
    EXPECT_EQ(main->currentSmartGame(), mini.get());
    EXPECT_EQ(main->stackLength(), 4);
    EXPECT_EQ(moduleLog().levelsDisposed, 0);
    miniDoc()->finish(true);
    loop.advance(400);
    EXPECT_EQ(moduleLog().results, std::vector<bool>{true});
    EXPECT_EQ(main->stackElement(main->stackLength() - 1), level1.get());
}

TEST_F(ModuleRoadTest, ReplayDuringTheMiniGamesSlideBackIsIgnored) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->askMiniGame();
    loop.advance(1010);
    miniDoc()->finish(false);
    miniDoc()->dispatch(GameEvent(GameEvent::SMART_GAME_EXIT));  // a second exit: once only
    loop.advance(200);
    doc->sendFromScene(GameEvent::LEVEL_RESET);
    loop.advance(200);
    EXPECT_EQ(moduleLog().results, std::vector<bool>{false});
    EXPECT_EQ(levelDoc(*level1), doc);
    EXPECT_EQ(moduleLog().levelsMade, 1);
    EXPECT_EQ(main->stackLength(), 3);
    EXPECT_EQ(starts, 1);
}

TEST_F(ModuleRoadTest, GoHomePopsToTheStartScreen) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->sendFromScene(GameEvent::LEVEL_GO_HOME);
    EXPECT_EQ(stack(), std::vector<rt::DisplayObject*>{startScreen.get()});
    loop.advance(400);
    EXPECT_EQ(moduleLog().levelsDisposed, 1);
    EXPECT_EQ(main->currentLevel(), nullptr);
}

TEST_F(ModuleRoadTest, NextLevelSlidesOverAndDropsThePreviousOnceItStarts) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->sendFromScene(GameEvent::NEXT_LEVEL);
    EXPECT_EQ(main->currentLevel(), level2.get());
    EXPECT_EQ(main->stackLength(), 4);
    loop.advance(1010);
    ASSERT_NE(levelDoc(*level2), nullptr);
    EXPECT_EQ(stack(),
              (std::vector<rt::DisplayObject*>{startScreen.get(), selectScreen.get(), level2.get()}));
    EXPECT_EQ(moduleLog().levelsDisposed, 1);
    EXPECT_EQ(level1->content(), nullptr);
    // At the last level nothing happens.
    levelDoc(*level2)->sendFromScene(GameEvent::NEXT_LEVEL);
    EXPECT_EQ(main->currentLevel(), level2.get());
    EXPECT_EQ(main->stackLength(), 3);
}

TEST_F(ModuleRoadTest, MiniGameRequestsThatNeverPushAnything) {
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->askMiniGame("XX9");
    loop.advance(5000);
    EXPECT_TRUE(moduleLog().results.empty());
    EXPECT_EQ(main->stackLength(), 3);
    ASSERT_EQ(payloadsOf("TALLOMIR_SHOW_INFO").size(), 1u);
    EXPECT_EQ(payloadsOf("TALLOMIR_SHOW_INFO")[0],
              Value::record({{"info", "未找到小游戏:XX9"}, {"delay", 10000}}));
}

TEST_F(ModuleRoadTest, ALevelOnItsOwnGetsSuccessAtOnce) {
    auto space = ModuleSpace::create(
        TestLevel::CLASS_NAME, ModuleLoader::openPack((application.path() / "swfs" / LEVEL_PACK).string()));
    ModuleSpace::Scope scope(*space);
    auto alone = rt::make<TestLevel>(*space);
    alone->askMiniGame();  // no parent: nobody answers
    EXPECT_TRUE(moduleLog().results.empty());
    stage->addChild(alone);
    alone->askMiniGame();
    EXPECT_EQ(moduleLog().results, std::vector<bool>{true});
    alone->removeFromParent();
    space->end();
}

}  // namespace
