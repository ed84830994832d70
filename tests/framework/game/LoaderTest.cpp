// Module loading off the main road: files that cannot be used, loaders disposed while they wait
// or read, and the debug answer to a mini-game request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

// The application's "swfs/" gets the packed module files; the truncated one is the first half
// of the good one, and a copy of the good one lies just outside "swfs/".
void addPackedModules(const std::filesystem::path& application) {
    namespace fs = std::filesystem;
    const fs::path packs(GAME_MODULE_PACKS_DIR);
    const fs::path swfs = application / "swfs";
    for (const char* pack :
         {"test_level.pack", "test_other_class.pack", "test_missing_symbol.pack", "test_missing_child.pack"})
        fs::copy_file(packs / pack, swfs / pack);
    fs::copy_file(packs / "test_level.pack", application / "test_level.pack");
    std::ifstream in(packs / "test_level.pack", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(swfs / "test_truncated.pack", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
}

TEST_F(LoaderTest, FilesThatCannotBeUsedShowTheToastAndKeepTheLoadingScreen) {
    addPackedModules(application.path());
    struct Bad {
        const char* file;
        const char* says = "";  // what the developer's log must say, past the file's name
    };
    const Bad bads[] = {
        {"missing_pack"},           // no such file
        {"test_damaged"},           // a pack that does not open
        {"test_unknown_class"},     // names a class nobody registered
        {"test_broken_doc"},        // its document cannot be made
        {"test_other_class.pack"},  // names another module's class (the mini game's)
        // Lacks a symbol the level's code needs, or an instance that the code looks up.
        {"test_missing_symbol.pack",
         "lacks art that TestLevel needs:\n  test_missing_symbol.pack: symbol "
         "\"TestLevel_Scene\" is missing"},
        {"test_missing_child.pack",
         "lacks art that TestLevel needs:\n  test_missing_child.pack: symbol "
         "\"TestLevel_Scene\" has no child \"sky\""},
        {"test_truncated.pack"},  // cut off half way
        {"../test_level.pack"},   // a good pack, but outside "swfs/"
        {""},                     // no name at all
    };
    startGame();
    toLevelSelect();
    for (const auto& [file, says] : bads) {
        SCOPED_TRACE(file);
        host.forget();
        errors.clear();
        moduleLog() = ModuleLog{};
        const std::string name = file;
        // The broken and unknown classes are the ones their loaders expect, so they fail for
        // their own reasons.
        const std::string expectedClass = name == "test_broken_doc"      ? "TestBroken"
                                          : name == "test_unknown_class" ? "NoSuchClass"
                                                                         : TestLevel::CLASS_NAME;
        auto loader = rt::make<LevelModule>("bad_" + name, name, expectedClass);
        int starts = 0;
        loader->on(GameEvent::LEVEL_START, [&](rt::Event&) { ++starts; });
        main->addLevel(loader);
        main->enterLevel(loader->levelID());
        loop.advance(1010);
        EXPECT_EQ(loader->state(), LoaderModule::State::Failed);
        EXPECT_EQ(loader->content(), nullptr);
        EXPECT_TRUE(holdsLoadingArt(*loader));
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(moduleLog().levelsMade + moduleLog().minisMade, 0);
        EXPECT_EQ(payloadsOf("TALLOMIR_SHOW_INFO"),
                  std::vector<Value>{
                      Value::record({{"info", std::string("模块加载失败：") + file}, {"delay", 10000}})});
        // The reason goes to the developer's log.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(says), std::string::npos) << errors.front();
        loop.advance(5000);  // nothing is tried again
        EXPECT_EQ(payloadsOf("TALLOMIR_SHOW_INFO").size(), 1u);
        // The player can still be taken back; the next load of the loader starts afresh.
        main->exitLevel();
        loop.advance(400);
        EXPECT_EQ(loader->state(), LoaderModule::State::Idle);
    }
    EXPECT_TRUE(ModuleSpace::current().isMain());  // no failed load left a space behind

    // The same level packed as a real module file loads and starts.
    auto good = rt::make<LevelModule>("good", "test_level.pack", TestLevel::CLASS_NAME);
    int starts = 0;
    good->on(GameEvent::LEVEL_START, [&](rt::Event&) { ++starts; });
    main->addLevel(good);
    main->enterLevel("good");
    loop.advance(1010);
    EXPECT_EQ(good->state(), LoaderModule::State::Shown);
    EXPECT_NE(levelDoc(*good), nullptr);
    EXPECT_EQ(starts, 1);
}

TEST(ModuleFileNames, OnlyPlainNamesInsideTheModuleFolder) {
    for (const char* name : {"LR004.pack", "PV027_Pramvale_1.pack", "test_level", "a..b"})
        EXPECT_TRUE(LoaderModule::isPlainFileName(name)) << name;
    for (const char* name : {"", ".", "..", "../x.pack", "a/b.pack", "/etc/passwd", "a\\b.pack"})
        EXPECT_FALSE(LoaderModule::isPlainFileName(name)) << name;
    EXPECT_FALSE(LoaderModule::isPlainFileName(std::string("a\0b", 3)));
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
