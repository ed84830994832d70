// Tools under scripted drags: catching by boxes, what each flag does at a catch and at a
// cleaning, dependencies, the order of events at the last spot, and tip markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CareFixture.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/ToolItemProperty.h"
#include "modules/cure/ToolItemStatus.h"
#include "property/PropertyManager.h"

namespace {

using ToolItemTest = CareTest;
using TP = ToolItemProperty;

// Searches the properties registered with PropertyManager for one whose ui is this art. The
// pointer is only compared, not followed. A match means that the art can be dragged.
bool hasDragBehaviour(const rt::DisplayObject* art) {
    for (auto& property : PropertyManager::registered())
        if (property->ui().get() == art) return true;
    return false;
}

// The tool holds one spot at a time and tries its spots in the order of registration. It does not
// take the next one in the frame of a cleaning but in the frame after, hence firstCleaned + 1.
TEST_F(ToolItemTest, OfTwoOverlappingSpotsTheFirstIsCaughtAndTheSecondInTheFrameAfterItIsClean) {
    CureItem* first = addSpot("dirty3_1");
    CureItem* second = addSpot("dirty3_2");
    ToolItem* tool = addTool("tool3");
    std::int64_t firstCleaned = -1, secondCaught = -1;
    // Takes the cleaning of any spot, so the run has to end before the second spot is clean, or
    // firstCleaned would move on to that later frame.
    module->on(CureEvent::DIRTY_CLEANED, [&](rt::Event&) { firstCleaned = loop.frameCount(); });
    module->on(CureEvent::DIRTY_CATCHED, [&](rt::Event& e) {
        if (static_cast<CureEvent&>(e).cureItem() == second) secondCaught = loop.frameCount();
    });
    grab(tool);
    moveTo({265, 85});  // inside both boxes
    frames(1);
    EXPECT_EQ(tool->currentCureItem(), first);
    EXPECT_EQ(second->status(), CureItemStatus::NORMAL);
    frames(4);
    EXPECT_EQ(first->status(), CureItemStatus::CLEANED);
    EXPECT_EQ(tool->currentCureItem(), second);
    EXPECT_EQ(secondCaught, firstCleaned + 1);
}

// With its origin at (210, 290), tool4 has its hit box at 230..240 x 240..250, whose right edge
// meets the spot's left edge at 240: touching counts. At 209.5 it ends at 239.5 and misses. At
// (260, 250) it lies at 200..210 in height, above the spot's 230, and the origin inside the spot
// does not help, because a tool with a hit area is judged by that area alone.
TEST_F(ToolItemTest, AHitAreaCatchesWhenBoxesTouchAndOtherwiseTheOriginMustBeInTheSpotsBox) {
    struct Case {
        const char* tool;
        const char* spot;
        rt::Point origin;
        bool caught;
    };
    const std::vector<Case> cases = {
        // tool4's hit_mc is 20..30 right of and 50..40 above its origin; dirty4_1 is 240..280 x 230..270.
        {"tool4", "dirty4_1", {210, 290}, true},     // hit box touches the left edge, origin far away
        {"tool4", "dirty4_1", {209.5, 290}, false},  // half a unit short
        {"tool4", "dirty4_1", {260, 250}, false},    // origin inside, hit box above the spot
        {"tool1", "dirty1_1", {80, 100}, true},      // an origin on the corner of 40..80 x 60..100
        {"tool1", "dirty1_1", {80.5, 100}, false},   // the brush's body overlaps, its origin does not
    };
    for (const auto& c : cases) {
        // The same art serves several rows. Each row's module goes at the end of its turn and
        // takes its drag behaviour along, so the art can be registered afresh.
        CureModule fresh;
        fresh.addCureItemUI(spotArt(c.spot));
        ToolItem* tool = fresh.addToolItemUI(toolArt(c.tool));
        grab(tool);
        moveTo(c.origin);
        frames(1);
        EXPECT_EQ(tool->currentCureItem() != nullptr, c.caught)
            << c.tool << " at " << c.origin.x << "," << c.origin.y;
        release();
    }
}

// Three frames bring the ten-frame clip to frame 3, so the ten that follow are more than the seven
// it still needs.
TEST_F(ToolItemTest, ReleasedOverAnUnfinishedSpotTheToolGoesHomeAndTheSpotCleansOnAtRest) {
    CureItem* spot = addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    grab(tool);
    moveTo({60, 80});
    frames(3);
    release();
    EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL);
    EXPECT_TRUE(near(tool->ui()->localToStage({0, 0}), {25, 450}));
    // The tool must keep its spot after the release, or it would not learn of the cleaning that
    // ends while it rests at home.
    EXPECT_EQ(tool->currentCureItem(), spot);  // a release keeps the spot
    EXPECT_TRUE(spot->ui()->isPlaying());
    frames(10);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANED);
    EXPECT_EQ(tool->currentCureItem(), nullptr);
    EXPECT_TRUE(tool->allTargetCureItemCleaned());
    EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL);
    // Size 1 means that this is the last entry of the log: the tool was normal already, so no
    // status change follows the cleaning.
    EXPECT_EQ(logFrom("toolAllDirtyCleaned dirty1_1 tool1").size(), 1u);
}

// The release at home leaves the spot held and playing. It is the new drag away from it that lets
// it go: the next frame finds the tool off the spot and pauses the clip, which is around its
// fourth frame of ten.
TEST_F(ToolItemTest, PickingTheToolUpAgainAndMovingOffReleasesAndPausesItsSpot) {
    CureItem* spot = addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    grab(tool);
    moveTo({60, 80});
    frames(2);
    release();
    frames(2);
    grab(tool);
    moveTo({200, 300});
    frames(1);
    EXPECT_EQ(tool->currentCureItem(), nullptr);
    EXPECT_EQ(spot->status(), CureItemStatus::NORMAL);
    EXPECT_FALSE(spot->ui()->isPlaying());
    EXPECT_FALSE(logFrom("dirtyReleased dirty1_1 tool1").empty());
}

// At the catch the tool goes home and is hidden while the spot cleans on. At the cleaning it is
// made visible with alpha 0 and fades in: part way after 15 more frames, full by the 31st. Being
// unavailable does not stop the fade, as the first row shows.
TEST_F(ToolItemTest, AHidingToolGoesHomeHiddenAtTheCatchAndFadesInAtTheCleaning) {
    struct Case {
        const char* tool;
        const char* spot;
        rt::Point over;
        int flags;
        const char* statusAfter;
    };
    const std::vector<Case> cases = {
        {"tool5",
         "dirty5_1",
         {60, 300},
         TP::HIDE_UNTILL_CLEANED_WHEN_CATCHED | TP::UNAVAILABLE_WHEN_ALL_CLEANED,
         ToolItemStatus::UNAVAILABLE},
        // Going back when cleaned as well (from its name): it still shows again.
        {"tool2$0$1",
         "dirty2_1$0$1",
         {60, 180},
         TP::HIDE_UNTILL_CLEANED_WHEN_CATCHED,
         ToolItemStatus::NORMAL},
    };
    for (const auto& c : cases) {
        CureModule fresh;
        CureItem* spot = fresh.addCureItemUI(spotArt(c.spot));
        ToolItem* tool = fresh.addToolItemUI(toolArt(c.tool), c.flags);
        // Taken in stage coordinates before the drag, so it can be compared whatever the tray's
        // own position is.
        const rt::Point home = tool->ui()->localToStage({0, 0});
        grab(tool);
        moveTo(c.over);
        frames(1);
        EXPECT_FALSE(tool->ui()->visible()) << c.tool;
        EXPECT_TRUE(near(tool->ui()->localToStage({0, 0}), home)) << c.tool;
        EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL) << c.tool;
        EXPECT_EQ(spot->status(), CureItemStatus::CLEANING) << c.tool;
        frames(1);
        // The count is checked rather than the status, since the two spots end differently:
        // dirty5_1 stays cleaned, while dirty2_1 resets to normal.
        EXPECT_EQ(spot->cleanedTimes(), 1) << c.tool;
        EXPECT_TRUE(tool->ui()->visible()) << c.tool;
        EXPECT_DOUBLE_EQ(tool->ui()->alpha(), 0) << c.tool;
        EXPECT_EQ(tool->status(), c.statusAfter) << c.tool;
        frames(15);
        EXPECT_GT(tool->ui()->alpha(), 0) << c.tool;
        EXPECT_LT(tool->ui()->alpha(), 1) << c.tool;
        frames(16);
        EXPECT_DOUBLE_EQ(tool->ui()->alpha(), 1) << c.tool;
        release();
    }
}

// The art's frames follow the status: 1 for normal, 2 for unavailable, 3 for dragging. Becoming
// unavailable also takes away the drag behaviour and the pointer, and setAvailable(true) has to
// give both back, even though the tool's only spot is already clean.
TEST_F(ToolItemTest, AToolHeldOverItsLastSpotGoesHomeUnavailableUntilSwitchedOnAgain) {
    addSpot("dirty5_1");
    ToolItem* tool = addTool("tool5", TP::UNAVAILABLE_WHEN_ALL_CLEANED);
    auto* art = toolArt("tool5");
    grab(tool);
    moveTo({60, 300});
    frames(2);
    EXPECT_EQ(tool->status(), ToolItemStatus::UNAVAILABLE);
    EXPECT_TRUE(near(art->localToStage({0, 0}), {205, 450}));
    EXPECT_EQ(art->currentFrame(), 2);
    EXPECT_FALSE(art->takesPointer());
    EXPECT_FALSE(hasDragBehaviour(art));
    grab(tool);  // nothing to pick up
    EXPECT_EQ(tool->status(), ToolItemStatus::UNAVAILABLE);
    release();

    tool->setAvailable(true);
    EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL);
    EXPECT_EQ(art->currentFrame(), 1);
    EXPECT_TRUE(art->takesPointer());
    grab(tool);
    EXPECT_EQ(tool->status(), ToolItemStatus::DRAGGING);
    EXPECT_EQ(art->currentFrame(), 3);
    // The request is dropped, not kept for later: after the release the tool is normal.
    tool->setAvailable(false);  // changes nothing while dragging
    EXPECT_EQ(tool->status(), ToolItemStatus::DRAGGING);
    release();
    tool->setAvailable(true);  // nor on a normal tool
    EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL);
}

// At the catch the tool loses its drag behaviour and starts its flight, with its status already
// normal. The spot needs no tool over it, since the "$1" in its name makes it clean by itself, so
// it is clean by the fifth frame while the flight goes on.
TEST_F(ToolItemTest, AZoomingToolFliesOntoTheSpotsOriginAndLeavesWhileTheSpotCleansAlone) {
    CureItem* spot = addSpot("dirty1_2$1");
    ToolItem* tool = addTool("tool1", TP::ZOOM_OUT_WHEN_CATCHED);
    auto* art = toolArt("tool1");
    grab(tool);
    moveTo({150, 90});
    frames(1);
    EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL);
    EXPECT_FALSE(hasDragBehaviour(art));
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANING);
    frames(4);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANED);
    EXPECT_FALSE(logFrom("toolAllDirtyCleaned dirty1_2$1 tool1").empty());
    EXPECT_NE(art->parent(), nullptr);  // still on its way
    frames(46);
    // The art is a raw pointer that is still read after leaving the tray, so the clip must be kept
    // alive by more than its parent.
    EXPECT_EQ(art->parent(), nullptr);
    // The tray lies 400 below the top of the stage, so the spot's origin at (160, 80) on the stage
    // is (160, 80 - 400) = (160, -320) in the tray.
    EXPECT_DOUBLE_EQ(art->x(), 160);  // the spot's origin in the tray
    EXPECT_DOUBLE_EQ(art->y(), -320);
    EXPECT_DOUBLE_EQ(art->alpha(), 0);
    EXPECT_DOUBLE_EQ(art->width(), 0);
    EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL);
}

// The flags do not add up at a catch. Disappearing wins over zooming, and zooming over going back:
// the second row is neither home nor draggable although it has the go-back flag. Going back alone
// leaves the tool draggable. In all three rows the spot stays held and the status is normal.
TEST_F(ToolItemTest, AtACatchTheFirstOfDisappearZoomAndGoBackActs) {
    struct Case {
        int flags;
        bool leftAtOnce;
        bool backHome;
        bool draggable;
    };
    const std::vector<Case> cases = {
        {TP::DISAPEAR_WHEN_CATCHED | TP::ZOOM_OUT_WHEN_CATCHED, true, false, false},
        {TP::ZOOM_OUT_WHEN_CATCHED | TP::GO_BACK_WHEN_CATCHED, false, false, false},
        {TP::GO_BACK_WHEN_CATCHED, false, true, true},
    };
    for (const auto& c : cases) {
        // Each row makes its own clip, because disappearing and zooming take the art out of the
        // tray for good. Declared before the module, it is also destroyed after it.
        auto art = carePack->createClip("Brush_C");
        art->setName("tool1");
        art->setPosition(25, 50);
        tray->addChild(art);
        CureModule fresh;
        fresh.addCureItemUI(spotArt("dirty1_1"));
        ToolItem* tool = fresh.addToolItemUI(art.get(), c.flags);
        grab(tool);
        moveTo({60, 80});
        frames(1);
        EXPECT_EQ(tool->currentCureItem(), fresh.getCureItemByName("dirty1_1")) << c.flags;
        EXPECT_EQ(art->parent() == nullptr, c.leftAtOnce) << c.flags;
        EXPECT_EQ(near(art->localToStage({0, 0}), {25, 450}), c.backHome) << c.flags;
        EXPECT_EQ(hasDragBehaviour(art.get()), c.draggable) << c.flags;
        EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL) << c.flags;
        release();
        art->removeFromParent();
    }
}

// Each tool waits only for the one before it, and for that one's spots to be clean, not for it to
// become available: tool7 stays shut when tool6 opens.
TEST_F(ToolItemTest, AChainOfWaitingToolsOpensOneByOne) {
    addSpot("dirty5_1");
    addSpot("dirty6_1");
    addSpot("dirty7_1");
    ToolItem* t1 = addTool("tool5");
    ToolItem* t2 = addTool("tool6", 0, {"tool5"});
    ToolItem* t3 = addTool("tool7", 0, {"tool6"});
    EXPECT_EQ(t2->status(), ToolItemStatus::UNAVAILABLE);
    EXPECT_EQ(t3->status(), ToolItemStatus::UNAVAILABLE);

    grab(t1);
    moveTo({60, 300});
    frames(2);
    // These tools have no flag that sends them home at a cleaning, so each one stays in hand until
    // it is released.
    release();
    EXPECT_EQ(t2->status(), ToolItemStatus::NORMAL);
    EXPECT_EQ(t3->status(), ToolItemStatus::UNAVAILABLE);

    grab(t2);
    moveTo({160, 300});
    frames(2);
    release();
    EXPECT_EQ(t3->status(), ToolItemStatus::NORMAL);
    grab(t3);
    moveTo({260, 330});
    frames(2);
    EXPECT_EQ(module->getCureItemByName("dirty7_1")->status(), CureItemStatus::CLEANED);
    EXPECT_EQ(std::count(log.begin(), log.end(), "moduleAllDirtyCleaned"), 1);
}

// The tool steps down through dragging and normal before unavailable, and announces its last spot
// only when its own status has settled. The waiting tool opens after that. The whole rest of the
// log is compared, so an extra event fails the test as much as a wrong order does.
TEST_F(ToolItemTest, AtTheLastSpotTheSceneHearsTheCleaningThenTheModuleThenTheToolThenTheWaitingTool) {
    addSpot("dirty5_1");
    ToolItem* tool = addTool("tool5", TP::UNAVAILABLE_WHEN_ALL_CLEANED);
    ToolItem* waiting = addTool("tool6", 0, {"tool5"});
    ASSERT_EQ(waiting->status(), ToolItemStatus::UNAVAILABLE);
    grab(tool);
    moveTo({60, 300});
    frames(2);
    EXPECT_EQ(logFrom("dirtyCleaned dirty5_1"), (std::vector<std::string>{
                                                    "dirtyCleaned dirty5_1",
                                                    "moduleAllDirtyCleaned",
                                                    "dirtyReleased dirty5_1 tool5",
                                                    "toolCurrentDirtyChange tool5",
                                                    "toolStatusChange tool5 dragging",
                                                    "toolStatusChange tool5 normal",  // home first
                                                    "toolStatusChange tool5 unavailable",
                                                    "toolAllDirtyCleaned dirty5_1 tool5",
                                                    "toolStatusChange tool6 normal",
                                                }));
}

// The two children change places: the former top one takes the tool's old index. Taking the tool
// out and adding it at the end would shift all those above it down by one instead.
TEST_F(ToolItemTest, ADragStartBringsTheToolToTheTopOfItsTray) {
    addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    rt::DisplayObject* top = tray->childAt(tray->numChildren() - 1);
    const int index = tray->indexOf(tool->ui());
    grab(tool);
    EXPECT_EQ(tray->childAt(tray->numChildren() - 1), tool->ui());
    EXPECT_EQ(tray->indexOf(top), index);
}

TEST_F(ToolItemTest, AClipToolAskedForItsPresentStatusShowsItsFrameAgain) {
    addSpot("dirty1_1");
    addTool("tool1");
    auto* art = toolArt("tool1");
    // Changes the art behind the tool's back: its status is still normal while its clip shows
    // another frame and takes no pointer.
    art->gotoAndStop(3);
    art->setTakesPointer(false);
    log.clear();
    addSpot("dirty1_2$1");  // the rebuild asks every tool for "normal" again
    EXPECT_EQ(art->currentFrame(), 1);
    EXPECT_TRUE(art->takesPointer());
    // Asking for the status it already has puts frame and pointer right but announces nothing.
    EXPECT_TRUE(log.empty());
}

// A frame lasts 10 ms here, so the 300 ms end with the 30th. The marker sits on the centre of the
// spot's box of 40..80 x 60..100, which is (60, 80). The tip goes to the first spot not yet
// cleaned, so the second drag points at x = 160.
TEST_F(ToolItemTest, TheTipShowsOverTheNextSpotAfter300MsAndFadesAwayAtTheCatch) {
    addSpot("dirty1_1");
    addSpot("dirty1_2$1");
    ToolItem* tool = addTool("tool1");
    grab(tool);
    frames(29);
    EXPECT_TRUE(markers().empty());
    frames(1);
    ASSERT_EQ(markers().size(), 1u);
    rt::DisplayObject* marker = markers().front();
    EXPECT_DOUBLE_EQ(marker->x(), 60);
    EXPECT_DOUBLE_EQ(marker->y(), 80);
    EXPECT_DOUBLE_EQ(marker->width(), 40);
    EXPECT_DOUBLE_EQ(marker->height(), 40);
    EXPECT_DOUBLE_EQ(marker->alpha(), 1);  // not dimmed
    EXPECT_FALSE(marker->takesPointer());

    moveTo({60, 80});
    // The first of these frames makes the catch, which starts the fade; the marker is read while
    // it is still on the stage.
    frames(2);
    EXPECT_LT(marker->alpha(), 1);
    frames(50);
    EXPECT_TRUE(markers().empty());

    // Once dirty1_1 has been cleaned, the next drag points at dirty1_2.
    frames(10);
    release();
    ASSERT_EQ(module->getCureItemByName("dirty1_1")->cleanedTimes(), 1);
    grab(tool);
    frames(30);
    ASSERT_EQ(markers().size(), 1u);
    EXPECT_DOUBLE_EQ(markers().front()->x(), 160);
}

// The release after 200 ms must cancel the pending tip, and the 100 frames after it run well past
// the time it was due. In the second drag a spot switched off is no target, so no tip is due at
// all.
TEST_F(ToolItemTest, NoTipForAReleaseWithin300MsNorWithoutASpotToPointAtButTheClickPlays) {
    addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    grab(tool);
    frames(20);
    release();
    frames(100);
    EXPECT_TRUE(markers().empty());

    module->getCureItemByName("dirty1_1")->setAvailable(false);
    audio->plays.clear();
    grab(tool);
    frames(40);
    EXPECT_TRUE(markers().empty());
    EXPECT_EQ(played(), (std::vector<std::string>{"Sound_Click1"}));
}

// The name joins the tool's key and the spot's key with a colon. The store is asked at every drag,
// so a row that is not barred shows its tip even after a barred one. The text "true" is not the
// boolean and bars nothing.
TEST_F(ToolItemTest, OnlyAStoredTrueUnderTheTipsNameBarsIt) {
    struct Case {
        Value stored;
        bool shown;
    };
    const std::vector<Case> cases = {
        {Value(true), false}, {Value("true"), true}, {Value(false), true}, {Value(), true}};
    addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    for (const auto& c : cases) {
        IO::writeData("TIP__tool1:dirty1_1", c.stored);
        grab(tool);
        frames(30);
        EXPECT_EQ(markers().size(), c.shown ? 1u : 0u) << c.stored.debugText();
        release();
        // Lets the marker fade away completely, so that the next row counts only its own.
        frames(60);
    }
}

// The tip is asked for while another module is in front, but it must be filed under the load that
// the tool was made in. Filed under the one in front, it would be dropped by front->end() before
// its 300 ms are over.
TEST_F(ToolItemTest, ATipBelongsToTheLoadOfItsToolsModuleWhateverIsInFront) {
    addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    auto front = ModuleSpace::create("Front", carePack);
    grab(tool);
    front->end();  // the module in front goes; the level's pending tip does not
    frames(30);
    EXPECT_EQ(markers().size(), 1u);
}

TEST_F(ToolItemTest, AModuleGoneMidDragLeavesItsToolHomeUndraggableAndNoTipBehind) {
    addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    auto* art = toolArt("tool1");
    grab(tool);
    moveTo({200, 300});
    frames(10);
    // 100 ms into the drag, so the tip is still pending. From here on only the art is used, which
    // the tray holds; the tool came from the module that is now gone.
    module.reset();
    frames(50);
    EXPECT_TRUE(markers().empty());
    EXPECT_TRUE(near(art->localToStage({0, 0}), {25, 450}));
    EXPECT_FALSE(hasDragBehaviour(art));
}

// The 100 frames make a full second, longer than the tip's delay and the tool's flight, so
// whatever was left running would have had its turn before the checks.
TEST_F(ToolItemTest, NothingOfAModuleRunsAfterItIsGone) {
    addSpot("dirty1_1", CureItemProperty::STOP_CLEAN_WHEN_STAY);
    addSpot("dirty1_2$1");
    ToolItem* tool = addTool("tool1", TP::ZOOM_OUT_WHEN_CATCHED);
    auto* art = toolArt("tool1");
    grab(tool);
    moveTo({160, 80});
    frames(1);  // flying, a spot auto-cleaning, a tip pending
    module.reset();
    frames(100);
    EXPECT_TRUE(markers().empty());
    EXPECT_FALSE(hasDragBehaviour(art));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
