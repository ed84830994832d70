// Module loading off the main road: files that cannot be used, loaders disposed while they wait
// or read, and the debug answer to a mini-game request.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/GameEvent.h"

namespace {

class LoaderTest : public GameTest {
  protected:
    bool holdsLoadingArt(const LoaderModule& loader) const {
        auto* bg = LoaderModule::loadingBackground();
        auto* anim = LoaderModule::loadingAnimation();
        return bg && bg->parent() == &loader && anim && anim->parent() == &loader;
    }
};

TEST_F(LoaderTest, FilesThatCannotBeUsedShowTheToastAndKeepTheLoadingScreen) {
    const char* files[] = {"missing_pack", "test_damaged", "test_unknown_class", "test_broken_doc"};
    startGame();
    toLevelSelect();
    for (const char* file : files) {
        SCOPED_TRACE(file);
        host.forget();
        errors.clear();
        auto loader = rt::make<LevelModule>(std::string("bad_") + file, file);
        main->addLevel(loader);
        main->enterLevel(loader->levelID());
        loop.advance(1010);
        EXPECT_EQ(loader->state(), LoaderModule::State::Failed);
        EXPECT_EQ(loader->content(), nullptr);
        EXPECT_TRUE(holdsLoadingArt(*loader));
        EXPECT_EQ(payloadsOf("TALLOMIR_SHOW_INFO"),
                  std::vector<Value>{
                      Value::record({{"info", std::string("模块加载失败：") + file}, {"delay", 10000}})});
        EXPECT_FALSE(errors.empty());  // the reason goes to the developer's log
        loop.advance(5000);            // nothing is tried again
        EXPECT_EQ(payloadsOf("TALLOMIR_SHOW_INFO").size(), 1u);
        // The player can still be taken back; the next load of the loader starts afresh.
        main->exitLevel();
        loop.advance(400);
        EXPECT_EQ(loader->state(), LoaderModule::State::Idle);
    }
    EXPECT_TRUE(ModuleSpace::current().isMain());  // no failed load left a space behind
}

TEST_F(LoaderTest, ALoaderDisposedWhileItWaitsOrReadsLoadsNothing) {
    startGame();
    toLevelSelect();
    for (int disposeAt : {500, 1000}) {  // during the wait; with the read posted
        SCOPED_TRACE(disposeAt);
        main->enterLevel(LEVEL_1);
        loop.advance(disposeAt);
        level1->dispose();
        EXPECT_EQ(level1->state(), LoaderModule::State::Idle);
        EXPECT_FALSE(holdsLoadingArt(*level1));
        loop.advance(2000);
        EXPECT_EQ(level1->content(), nullptr);
        EXPECT_EQ(moduleLog().levelsMade, 0);
        main->exitLevel();
        loop.advance(400);
    }
    EXPECT_TRUE(payloadsOf("TALLOMIR_SHOW_INFO").empty());
}

TEST_F(LoaderTest, InDebugModeTheMiniGameAnswersSuccessAtOnce) {
    startGame(true);
    toLevelSelect();
    TestLevel* doc = enterAndShow(LEVEL_1);
    ASSERT_NE(doc, nullptr);
    doc->askMiniGame();
    EXPECT_EQ(moduleLog().results, std::vector<bool>{true});
    EXPECT_EQ(main->stackLength(), 3);
    EXPECT_EQ(main->currentSmartGame(), nullptr);
}

TEST_F(LoaderTest, MiniGameStartsOnceHoweverOftenItArrives) {
    startGame();
    auto space = ModuleSpace::create(
        TestMini::CLASS_NAME, ModuleLoader::openPack((application.path() / "swfs" / MINI_PACK).string()));
    {
        ModuleSpace::Scope scope(*space);
        auto game = rt::make<TestMini>(*space);
        stage->addChild(game);
        game->removeFromParent();
        stage->addChild(game);
        game->removeFromParent();
    }
    EXPECT_EQ(moduleLog().miniStarts, 1);
    space->end();
}

TEST_F(LoaderTest, QuittingInTheMiddleOfTheLevelsWorkStopsAllOfIt) {
    startGame();
    toLevelSelect();
    TestLevel* doc = enterAndShow(LEVEL_1);
    doc->startBusyWork();
    loop.advance(500);
    const ModuleLog during = moduleLog();
    EXPECT_GT(during.busyTicks, 0);
    EXPECT_EQ(during.busyPosted, 1);
    EXPECT_GT(during.busyFrameScripts, 0);
    doc->sendFromScene(GameEvent::LEVEL_QUIT);
    loop.advance(400);  // the slide; the level's work still runs hidden meanwhile
    ASSERT_EQ(level1->content(), nullptr);
    const ModuleLog after = moduleLog();
    loop.advance(5000);
    stage->dispatch(rt::events::CLICK);
    EXPECT_EQ(moduleLog().busyTicks, after.busyTicks);
    EXPECT_EQ(moduleLog().busyTweensDone, 0);
    EXPECT_EQ(moduleLog().busyStageClicks, 0);
    EXPECT_EQ(moduleLog().busyFrameScripts, after.busyFrameScripts);
}

}  // namespace
