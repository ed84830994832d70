// The screen stack: slides of its entries, push and pop, the registries and their errors.
#include <gtest/gtest.h>

#include <functional>

#include "GameFixture.h"
#include "game/PushUI.h"
// The pages kept from freed rasters, which a change of screen gives back.
#include "../../../runtime/media/mapped_surface.h"

namespace {

// GoogleTest constructs the fixture anew for each test, so startGame() has run before every test
// body begins.
class ScreenStackTest : public GameTest {
  protected:
    ScreenStackTest() { startGame(); }
};

// Runs f and checks that it raises a std::logic_error with exactly this message.
void expectError(const std::function<void()>& f, const std::string& message) {
    // ADD_FAILURE records the miss without throwing, so a test can go through several expected
    // errors in one run. Exceptions that are not a std::logic_error pass through this helper and
    // end the test.
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const std::logic_error& e) {
        // Comparing a C string with a std::string goes by content, so the whole message must
        // match, including the id at its end.
        EXPECT_EQ(e.what(), message);
    }
}

// Each row runs one slide on its own entry and samples it at the start, at 200, 390 and 400 ms.
// The first two rows differ in uiToBitmap alone: a slide in from the right moves the live element
// unless that flag asks for a picture. The other three slides use a picture even with the flag
// off.
TEST_F(ScreenStackTest, EachSlideMovesOneDesignWidthInFourTenthsOfASecond) {
    struct Case {
        const char* name;
        void (PushUI::*slide)(std::function<void()>);
        bool uiToBitmap;
        double from, to;
        bool pictureWhileMoving;
        bool inParentAfter, visibleAfter;
    };
    const Case cases[] = {
        {"in from right, live", &PushUI::moveInFromRight, false, W, 0, false, true, true},
        {"in from right, picture", &PushUI::moveInFromRight, true, W, 0, true, true, true},
        {"in from left", &PushUI::moveInFromLeft, false, -W, 0, true, true, true},
        {"out to right", &PushUI::moveOutToRight, false, 0, W, true, false, true},
        {"out to left", &PushUI::moveOutToLeft, false, 0, -W, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new holder and entry per case matter because a slide may take its entry out of the
        // parent or leave it hidden.
        auto holder = rt::make<rt::Sprite>();
        stage->addChild(holder);
        auto element = rt::make<rt::Sprite>();
        auto entry = rt::make<PushUI>(element, c.uiToBitmap);
        holder->addChild(entry);
        int calls = 0;
        (entry.get()->*c.slide)([&] { ++calls; });
        // Nothing has advanced the loop yet, so the slide itself must put the entry at its start
        // position and swap in the picture before it returns.
        EXPECT_EQ(entry->x(), c.from);
        EXPECT_EQ(entry->stillPicture() != nullptr, c.pictureWhileMoving);
        EXPECT_EQ(element->visible(), !c.pictureWhileMoving);
        loop.advance(200);
        // Half way with the default ease (quadratic out) is three quarters of the way.
        EXPECT_DOUBLE_EQ(entry->x(), c.from + (c.to - c.from) * 0.75);
        // Now at 390 of 400 ms the callback must still be waiting. The next 10 ms reach the end
        // exactly, so a slide that is shorter or longer than 400 ms fails on one side or the
        // other.
        loop.advance(190);
        EXPECT_EQ(calls, 0);
        loop.advance(10);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(entry->x(), c.to);
        // The picture stands in for the element during the movement only. At the end it is dropped
        // and the live element is visible again.
        EXPECT_EQ(entry->stillPicture(), nullptr);
        EXPECT_TRUE(element->visible());
        // The two ways out end differently: to the right the entry leaves its parent, while to the
        // left it stays a child but hidden, ready to be uncovered by a later pop.
        EXPECT_EQ(entry->parent() == holder.get(), c.inParentAfter);
        EXPECT_EQ(entry->visible(), c.visibleAfter);
        holder->removeFromParent();
    }
}

TEST_F(ScreenStackTest, ASlideGivesBackThePagesThatFreedRastersLeft) {
    // Destroying the surface leaves its pages in the spare store. The assertion after it proves
    // that there is something to give back; without it the final zero could hold trivially.
    cairo_surface_destroy(rt::render_detail::createMappedSurface(400, 300));
    ASSERT_GT(rt::render_detail::spareMappedBytes(), 0u);
    auto entry = rt::make<PushUI>(rt::make<rt::Sprite>(), true);
    stage->addChild(entry);
    // The pages must be gone as soon as the slide has started, with no loop time in between. A
    // null callback is accepted here.
    entry->moveInFromRight(nullptr);
    EXPECT_EQ(rt::render_detail::spareMappedBytes(), 0u);
}

TEST_F(ScreenStackTest, StillPictureIsDrawnAtDevicePixelsAndShownAtDesignSize) {
    auto element = rt::make<rt::Shape>();
    element->fillRect({0, 0, 375, 512}, 0x3366cc);
    auto entry = rt::make<PushUI>(element);
    main->addChild(entry);
    // The entry was made without the picture flag, but a slide out to the left takes a picture
    // anyway, so one can be inspected before the loop moves.
    entry->moveOutToLeft();
    rt::Bitmap* picture = entry->stillPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->image(), nullptr);
    // The raster has two pixels for each design unit, 375 x 2 = 750 and 512 x 2 = 1024, while the
    // displayed size stays at 375 by 512.
    EXPECT_EQ(picture->image()->width, 750);
    EXPECT_EQ(picture->image()->height, 1024);
    EXPECT_DOUBLE_EQ(picture->width(), 375);
    EXPECT_DOUBLE_EQ(picture->height(), 512);
    // Pixel (700, 1000) corresponds to design point (350, 500), inside the filled rectangle. A
    // picture drawn at design size into the larger raster would leave it empty.
    EXPECT_NE(picture->image()->at(700, 1000), 0u);  // the element's colour reaches the far corner
    EXPECT_TRUE(picture->smoothing());
}

TEST_F(ScreenStackTest, FirstPushShowsAtOnceAndLaterPushesSlideOverTheEntryBelow) {
    int calls = 0;
    main->push(startScreen, true, [&] { ++calls; });
    // With nothing underneath there is no slide, so the first entry is in place without any loop
    // time. Its callback is not run either, as the count below shows.
    EXPECT_EQ(main->stackEntry(0)->x(), 0);
    main->push(selectScreen, true, [&] { ++calls; });
    PushUI* below = main->stackEntry(0);
    PushUI* top = main->stackEntry(1);
    EXPECT_EQ(top->x(), W);
    EXPECT_NE(top->stillPicture(), nullptr);
    // Both entries move during a later push: the new one comes in from the right while the one
    // below goes out to the left, each as a picture.
    EXPECT_NE(below->stillPicture(), nullptr);
    loop.advance(400);
    EXPECT_EQ(calls, 1);  // only the second push's callback
    EXPECT_EQ(top->x(), 0);
    EXPECT_FALSE(below->visible());
    // The covered entry is parked one width to the left and hidden. A later pop brings it in from
    // there.
    EXPECT_EQ(below->x(), -W);
    EXPECT_EQ(stack(), (std::vector<rt::DisplayObject*>{startScreen.get(), selectScreen.get()}));
}

TEST_F(ScreenStackTest, PopThatCannotPopChangesNothing) {
    toLevelSelect();
    // The stack holds two entries. Counts of 0 and -1 ask for nothing, 2 would remove the bottom
    // entry as well, and 3 is more than there are. A pop must leave at least one entry.
    for (int count : {0, -1, 2, 3}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(main->pop(count), nullptr);
        EXPECT_EQ(main->stackLength(), 2);
    }
}

TEST_F(ScreenStackTest, PopOfTwoDropsTheMiddleEntryAndUncoversTheBottom) {
    toLevelSelect();
    auto third = rt::make<rt::Sprite>();
    main->push(third);
    loop.advance(400);
    // This pointer is used after the pop has taken the entry off the stack. It stays valid because
    // the entry remains a child of main, which is checked further down.
    PushUI* middle = main->stackEntry(1);
    int calls = 0;
    // The return value is the element that was pushed on top, not the PushUI wrapped around it.
    EXPECT_EQ(main->pop(2, [&] { ++calls; }), third.get());
    // The stack shrinks at once, before the slide has run, so code that reads it during the
    // movement sees the final state.
    EXPECT_EQ(stack(), std::vector<rt::DisplayObject*>{startScreen.get()});
    PushUI* bottom = main->stackEntry(0);
    EXPECT_EQ(bottom->x(), -W);
    EXPECT_TRUE(bottom->visible());
    EXPECT_EQ(main->childAt(main->numChildren() - 1), bottom);  // in front of the one leaving
    loop.advance(400);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bottom->x(), 0);
    EXPECT_FALSE(middle->visible());  // off the stack, still hidden where it was
    EXPECT_EQ(middle->parent(), main.get());
    // The leaving entry is taken off the display list when its slide ends, so the element inside
    // it no longer has a stage.
    EXPECT_EQ(third->stage(), nullptr);
}

TEST_F(ScreenStackTest, MistakesOfTheCallingCodeRaiseTheirFixedMessages) {
    toLevelSelect();
    // The name differs and only the ID repeats, which shows that the ID alone makes a duplicate.
    expectError([&] { main->addLevel(rt::make<LevelModule>(LEVEL_1, "other", TestLevel::CLASS_NAME)); },
                "请勿添加相同关卡ID的关卡模块:level_1");
    expectError([&] { main->addSmartGame(rt::make<SmartGameModule>("LR_T", "other", TestMini::CLASS_NAME)); },
                "请勿添加相同小游戏ID的小游戏模块:LR_T");
    // These three calls must come before a level is entered, since nextLevel() gives a different
    // error once a mini game is running inside one.
    expectError([&] { main->enterLevel("level_9"); }, "无法找到关卡:level_9");
    expectError([&] { main->nextLevel(); }, "必须在一个关卡内才能进入下一个关卡！");
    expectError([&] { main->enterSmartGame("XX"); }, "无法找到小游戏:XX");
    main->enterLevel(LEVEL_1);
    expectError([&] { main->enterLevel(LEVEL_2); }, "当前关卡还未移除：level_1");
    // The refused enterLevel() pushed nothing: the start screen, the selection screen and the
    // first level make three entries.
    EXPECT_EQ(main->stackLength(), 3);
    main->enterSmartGame("LR_T");
    expectError([&] { main->enterSmartGame("LR_T"); }, "当前小游戏还未移除：LR_T");
    // A running mini game blocks nextLevel() even though a level is current, and the stack still
    // has four entries afterwards.
    expectError([&] { main->nextLevel(); }, "在进行小游戏时不能进入下一关！");
    EXPECT_EQ(main->stackLength(), 4);
}

TEST_F(ScreenStackTest, LastLevelIsKnownOnlyInsideALevel) {
    // No level is current yet, so the answer is false. With an empty registry it is true, and
    // inside LEVEL_1 it is false because that level is not the last one.
    EXPECT_FALSE(main->isLastLevel());
    EXPECT_TRUE(rt::make<TestMain>()->isLastLevel());  // nothing registered
    toLevelSelect();
    main->enterLevel(LEVEL_1);
    EXPECT_FALSE(main->isLastLevel());
}

// A second slide started on an entry that is still sliding brings the first to its end, so every
// slide's callback (the disposals among them) runs exactly once.
TEST_F(ScreenStackTest, ASlideStartedDuringAnotherEndsTheFirstWithItsCallback) {
    // The run function receives the counter by reference, so callbacks that fire later, while the
    // test advances the loop, still count for the same case.
    struct Case {
        const char* name;
        std::function<void(int& calls)> run;
        int callbacks;  // counted callbacks of the case's own pushes and pops
        int levelsDisposed, minisDisposed, results;
    };
    // An ASSERT inside a lambda returns from that lambda only. A failed step is recorded, and the
    // checks after the case still run.
    auto showLevelAndMini = [this] {
        TestLevel* doc = enterAndShow(LEVEL_1);
        ASSERT_NE(doc, nullptr);
        doc->askMiniGame();
        loop.advance(1010);
        ASSERT_NE(miniDoc(), nullptr);
    };
    const Case cases[] = {
        {"pop during push",
         [this](int& calls) {
             // The pop starts 200 ms into the 400 ms push. The push is brought to its end first
             // and runs its callback, then the pop runs its own, which makes two.
             main->push(rt::make<rt::Sprite>(), true, [&calls] { ++calls; });
             loop.advance(200);
             main->pop(1, [&calls] { ++calls; });
         },
         2, 0, 0, 0},
        {"level left during its push",
         [this](int&) {
             // The level is left half way through its own push, and no document is disposed. What
             // counts here is that no level stays current afterwards.
             main->enterLevel(LEVEL_1);
             loop.advance(200);
             main->exitLevel();
         },
         0, 0, 0, 0},
        {"push during a level's pop",
         [this](int& calls) {
             ASSERT_NE(enterAndShow(LEVEL_1), nullptr);
             main->exitLevel();
             loop.advance(200);
             // This push interrupts the level's pop, which must still dispose the level exactly
             // once. The final pop then interrupts the push, so both counted callbacks run.
             main->push(rt::make<rt::Sprite>(), true, [&calls] { ++calls; });
             loop.advance(200);
             main->pop(1, [&calls] { ++calls; });
         },
         2, 1, 0, 0},
        {"level popped during the mini game's pop",
         [this, showLevelAndMini](int&) {
             showLevelAndMini();
             // No result was reported before leaving, yet the level that asked receives one
             // answer. Leaving the level during this pop must neither lose nor repeat that answer
             // or either disposal.
             main->exitSmartGame();
             loop.advance(200);
             main->exitLevel();
         },
         0, 1, 1, 1},
        {"mini game popped during its push",
         [this](int&) {
             TestLevel* doc = enterAndShow(LEVEL_1);
             ASSERT_NE(doc, nullptr);
             doc->askMiniGame();
             // Only 100 ms have passed since the request, so the mini game is still sliding in. No
             // mini game is disposed in this case, but the level gets its answer all the same.
             loop.advance(100);
             main->exitSmartGame();
             loop.advance(100);
             main->exitLevel();
         },
         0, 1, 0, 1},
    };
    toLevelSelect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is a static object that outlives the cases, so each one has to start from zero.
        moduleLog() = ModuleLog{};
        int calls = 0;
        c.run(calls);
        // Two seconds leave ample time for the slides of 400 ms, so a callback that runs late or
        // twice is counted too.
        loop.advance(2000);
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_EQ(moduleLog().levelsDisposed, c.levelsDisposed);
        EXPECT_EQ(moduleLog().minisDisposed, c.minisDisposed);
        EXPECT_EQ(moduleLog().results.size(), static_cast<std::size_t>(c.results));
        EXPECT_EQ(main->currentLevel(), nullptr);
        EXPECT_EQ(main->currentSmartGame(), nullptr);
        // This one is an ASSERT because the following lines read stackEntry(1), which needs both
        // entries to be there.
        ASSERT_EQ(stack(), (std::vector<rt::DisplayObject*>{startScreen.get(), selectScreen.get()}));
        EXPECT_TRUE(selectScreen->visible());
        EXPECT_EQ(main->stackEntry(1)->x(), 0);
        EXPECT_EQ(main->stackEntry(1)->parent(), main.get());
        // The level can be entered again: nothing is left current.
        main->enterLevel(LEVEL_1);
        main->exitLevel();
        // The next case relies on a stack at rest, so this slide is allowed to finish first.
        loop.advance(400);
    }
}

}  // namespace
