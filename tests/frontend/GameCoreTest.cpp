// The main module: its registrations, the moves of the screen stack on the screens' choices, a
// level entered again after leaving, and the release and debug flags.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "data/IO.h"
#include "frontend/GameCoreEvent.h"
#include "frontend/LaunchOptions.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/PushUI.h"
#include "layout/GameInfo.h"
#include "support/ExpectError.h"

namespace {

using Stack = std::vector<rt::DisplayObject*>;

// Calling launch() with no argument gives a release run, as the debug flag read below shows. The
// number in a level's id is also the number in its pack's name, so "level_3" has to answer with
// "PV027_Pramvale_3.pack"; a swapped registration fails on the name even though all four ids
// exist.
TEST_F(FrontTest, RegistersTheFourLevelsInOrderAndTheMiniGame) {
    launch();
    for (int n = 1; n <= 4; ++n) {
        LevelModule* level = game->getLevel("level_" + std::to_string(n));
        ASSERT_NE(level, nullptr) << n;
        EXPECT_EQ(level->swfName(), "PV027_Pramvale_" + std::to_string(n) + ".pack");
    }
    ASSERT_NE(game->getSmartGame("LR004"), nullptr);
    EXPECT_EQ(game->getSmartGame("LR004")->swfName(), "LR004.pack");
    EXPECT_FALSE(GameInfo::debug());
    EXPECT_EQ(GameInfo::stageOriginalWidth, 375);
    EXPECT_EQ(GameInfo::stageOriginalHeight, 512);
}

// The stack is compared by object address, so the test tells a reused screen from a newly made one
// that looks the same. The entry below the top is expected to be hidden while covered and visible
// again once the top one has gone.
TEST_F(FrontTest, StartPushesTheOneLevelSelectScreenAndGoBackReturnsToTheSameStartScreen) {
    toLevelSelect();
    LevelsScene* select = game->levelsScene();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(stack(), (Stack{game->startScene(), select}));
    EXPECT_FALSE(game->stackEntry(0)->visible());
    tap(find("AssetshomeBtn", select));
    // The level-select screen slides out to the right as a still picture.
    wait(200);
    // During the move the screen sits in a container that travels in its place, so the position is
    // read from the parent. After 200 ms it has to be strictly between 0 and W: neither still at
    // rest nor already gone.
    rt::Container* leaving = select->parent();
    ASSERT_NE(leaving, nullptr);
    EXPECT_GT(leaving->x(), 0);
    EXPECT_LT(leaving->x(), W);
    // Together with the 200 ms above this makes 410 ms, the same time given to the push further
    // down, so the move is over before the stack is read.
    wait(210);
    EXPECT_FALSE(select->onStage());
    EXPECT_EQ(stack(), Stack{game->startScene()});
    EXPECT_TRUE(game->stackEntry(0)->visible());
    tap(find("startBtn"));
    wait(410);
    // The pointer was taken before going back, so equality here means the second push used the
    // same screen object.
    EXPECT_EQ(game->levelsScene(), select);
    EXPECT_EQ(stack(), (Stack{game->startScene(), select}));
}

// Each round starts and ends on the level-select screen, because the next level's button can only
// be tapped there. A level that failed to leave would therefore also upset the rounds after it.
TEST_F(FrontTest, EachLevelButtonEntersItsLevel) {
    toLevelSelect();
    for (int n = 1; n <= 4; ++n) {
        FrontTestLevel* doc = enterLevel(n);
        ASSERT_NE(doc, nullptr) << n;
        EXPECT_EQ(game->currentLevel()->levelID(), "level_" + std::to_string(n));
        EXPECT_EQ(doc->moduleID(), "PV027_Pramvale_" + std::to_string(n));
        EXPECT_EQ(stack().back(), game->currentLevel());
        tap(inLevel("homeBtn"));
        // Two delays follow one another: the level's own pause before it quits, then the 410 ms
        // for the stack to slide back. Only after both is there no current level.
        wait(FrontTestLevel::QUIT_DELAY_MS + 410);
        EXPECT_EQ(game->currentLevel(), nullptr);
    }
    // The log has gathered entries over the whole loop, so a level started twice, or in the wrong
    // order, fails here even if each round passed by itself.
    EXPECT_EQ(frontModuleLog().scenes,
              (std::vector<std::string>{"PV027_Pramvale_1/1", "PV027_Pramvale_2/1", "PV027_Pramvale_3/1",
                                        "PV027_Pramvale_4/1"}));
}

// Scene three is reached before leaving so that scene one afterwards means something: a level that
// had been kept would still stand at scene three. The count of levels made then confirms that a
// second document was built.
TEST_F(FrontTest, ALevelLeftAndEnteredAgainIsReadAgainFromItsFile) {
    toLevelSelect();
    enterLevel(2);
    toSceneThree();
    tap(inLevel("homeBtn"));
    wait(FrontTestLevel::QUIT_DELAY_MS + 410);
    FrontTestLevel* again = enterLevel(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sceneNumber(), 1);
    EXPECT_EQ(frontModuleLog().levelsMade, 2);
}

// The losing round has to come first. It leaves the "game" icon visible, and the second round is
// started from that icon; after a win the icon is hidden and "finishBtn" takes its place. Each
// entry makes its own mini game, hence two made for two rounds.
TEST_F(FrontTest, TheMiniGamesResultReachesTheLevelAfterItLeaves) {
    toLevelSelect();
    enterLevel(1);
    toSceneThree();
    playMiniGame(false);
    EXPECT_EQ(frontModuleLog().results, std::vector<bool>{false});
    EXPECT_TRUE(inLevel("game")->visible());  // a failure changes nothing
    playMiniGame(true);
    EXPECT_EQ(frontModuleLog().results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(inLevel("game")->visible());
    EXPECT_TRUE(inLevel("finishBtn")->visible());
    EXPECT_EQ(frontModuleLog().minisMade, 2);
    EXPECT_EQ(game->currentSmartGame(), nullptr);
}

// The value is written before the launch, since the point is that starting up in release mode
// leaves existing data alone.
TEST_F(FrontTest, ReleaseKeepsStoredDataAndDebugWipesItsOwnFolder) {
    IO::writeData("kept", Value("yes"));
    launch(false);
    EXPECT_EQ(IO::readData("kept"), Value("yes"));
    EXPECT_EQ(IO::storageFolder(), std::filesystem::path(facts.storageFolder));
}

// setDebugRun chooses which folder the next reads and writes go to, so the two values land in
// different places: "left over" in the debug folder, "kept" in the release one. The launch must
// then empty the first and leave the second as it was.
TEST_F(FrontTest, DebugModeUsesItsOwnWipedStorage) {
    IO::setDebugRun(true);
    IO::writeData("left over", Value(1));
    IO::setDebugRun(false);
    IO::writeData("kept", Value("yes"));
    launch(true);
    EXPECT_TRUE(GameInfo::debug());
    EXPECT_EQ(IO::storageFolder(), std::filesystem::path(facts.debugStorageFolder));
    EXPECT_TRUE(IO::readData("left over").isNull());
    // The debug launch left IO pointing at the debug folder. Without switching back, "kept" would
    // be looked for in the wrong place.
    IO::setDebugRun(false);
    EXPECT_EQ(IO::readData("kept"), Value("yes"));
}

// The clone is handed back as a base event, so the cast checks that the copy is still a
// GameCoreEvent and has not been cut down to its base. It is the copy that is dispatched below,
// which tests its bubbling flag in use and not just as a value.
TEST(GameCoreEventTest, ACopyKeepsTypeAndDataAndDoesNotBubble) {
    GameCoreEvent event(GameCoreEvent::LEVEL_SELECTED, Value("level_3"));
    EXPECT_FALSE(event.bubbles());
    EXPECT_TRUE(event.cancelable());
    auto copy = event.clone();
    auto* typed = dynamic_cast<GameCoreEvent*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->type(), "levelSelected");
    EXPECT_EQ(typed->data(), Value("level_3"));
    EXPECT_FALSE(typed->bubbles());
    EXPECT_TRUE(typed->cancelable());
    // Sent on a child, it reaches no listener on the parent.
    auto parent = rt::make<rt::Sprite>();
    auto child = rt::make<rt::Sprite>();
    parent->addChild(child);
    int onParent = 0, onChild = 0;
    parent->on(GameCoreEvent::LEVEL_SELECTED, [&](rt::Event&) { ++onParent; });
    child->on(GameCoreEvent::LEVEL_SELECTED, [&](rt::Event&) { ++onChild; });
    child->dispatch(*copy);
    EXPECT_EQ(onChild, 1);
    EXPECT_EQ(onParent, 0);
}

// One row of the command-line table. When error is set, the row only describes a refusal and its
// other expected values are not compared; when it is null, every field after it and both flags are
// checked. The defaulted members at the end let a row stop as soon as the rest is ordinary.
struct Launch {
    std::vector<const char*> argv;
    bool debug;
    bool help;
    const char* error;  // none: accepted
    std::optional<rt::DeviceScreen> device = std::nullopt;
    bool showRedraw = false;
    std::string shownObjectsFile = {};
};

// Accepted and refused spellings share one table, including near misses: "--show-redraws" must not
// pass as "--show-redraw", and "750x1024@320px" must not pass on the strength of its valid
// beginning. The exact message is part of the expectation. To cover a new option, add rows here
// and, if it sets a new value, a field in Launch with its comparison below.
TEST(LaunchOptionsTest, ReadsTheCommandLine) {
    const std::vector<Launch> cases = {
        {{"pramvale"}, false, false, nullptr},
        {{"pramvale", "--debug"}, true, false, nullptr},
        {{"pramvale", "--host-settings=my.json", "--debug"}, true, false, nullptr},
        {{"pramvale", "--host-settings", "my.json"}, false, false, nullptr},
        {{"pramvale", "--help"}, false, true, nullptr},
        {{"pramvale", "--show-redraw", "--debug"}, true, false, nullptr, std::nullopt, true},
        {{"pramvale", "--show-redraws"}, false, false, "unknown argument \"--show-redraws\""},
        {{"pramvale", "--host-settings"}, false, false, "--host-settings needs a file"},
        {{"pramvale", "--host-settings="}, false, false, "--host-settings needs a file"},
        {{"pramvale", "--debgu"}, false, false, "unknown argument \"--debgu\""},
        {{"pramvale", "level_1"}, false, false, "unknown argument \"level_1\""},
        {{"pramvale", "--device=phone"}, false, false, nullptr, rt::DeviceScreen{750, 1024, 320}},
        {{"pramvale", "--device=tablet", "--debug"}, true, false, nullptr, rt::DeviceScreen{1536, 2048, 264}},
        {{"pramvale", "--device=1080x1920@480"}, false, false, nullptr, rt::DeviceScreen{1080, 1920, 480}},
        {{"pramvale", "--shown-objects=/tmp/shown.tsv"},
         false,
         false,
         nullptr,
         std::nullopt,
         false,
         "/tmp/shown.tsv"},
        {{"pramvale", "--shown-objects="}, false, false, "--shown-objects= needs a file"},
        {{"pramvale", "--device=watch"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"watch\""},
        {{"pramvale", "--device=1080x1920"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"1080x1920\""},
        {{"pramvale", "--device=0x1920@480"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"0x1920@480\""},
        {{"pramvale", "--device=-750x1024@320"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"-750x1024@320\""},
        {{"pramvale", "--device=750x1024@0"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"750x1024@0\""},
        {{"pramvale", "--device=99999x1024@320"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"99999x1024@320\""},
        {{"pramvale", "--device=750x1024@320px"},
         false,
         false,
         "--device wants phone, tablet or WIDTHxHEIGHT@DPI, not \"750x1024@320px\""},
    };
    for (const Launch& c : cases) {
        // Rows are named in failure output by their first argument; the row with just the program
        // name has none, so reading argv[1] there would run past the end.
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "(none)");
        if (c.error) {
            const auto message = test_support::errorMessage<LaunchOptionsError>(
                [&] { LaunchOptions::parse(int(c.argv.size()), c.argv.data()); });
            if (message) {
                EXPECT_EQ(*message, c.error);
            }
            continue;
        }
        // The count includes the program name, as in main: "pramvale --debug" is passed as 2.
        const LaunchOptions o = LaunchOptions::parse(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(o.debug, c.debug);
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.device, c.device);
        EXPECT_EQ(o.showRedraw, c.showRedraw);
        EXPECT_EQ(o.shownObjectsFile, c.shownObjectsFile);
    }
}

}  // namespace
