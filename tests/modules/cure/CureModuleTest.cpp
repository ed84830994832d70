// Registration: keys and flags from instance names, which spots a tool serves, relinking after
// every registration, the duplicate-key error and the module-wide report.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "CareFixture.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/ToolItemProperty.h"
#include "modules/cure/ToolItemStatus.h"

namespace {

using CureModuleTest = CareTest;

// One row for both name tables: name is the full instance name, passed holds the flags handed to
// the registration call, key is what the lookup must find and flags what propertyValue() must then
// give.
struct NameCase {
    std::string name;
    int passed;
    std::string key;
    int flags;
};

// Segments are the parts of the name after each "$", read by position: the first adds AUTO, the
// second RESET. An empty segment still takes its place, so "dirty3_8$$1" has nothing in the first
// and "1" in the second and ends with RESET alone. The comparison is with the exact text "1";
// "01", "true" and " 1" add nothing. Flags from the name are added to the passed ones.
TEST_F(CureModuleTest, SpotNameSegmentsOnlyAddFlagsWhenExactlyOne) {
    const int AUTO = CureItemProperty::AUTO_CLEAN_WHEN_CATCHED, RESET = CureItemProperty::RESET_WHEN_CLEANED;
    const std::vector<NameCase> cases = {
        {"dirty3_1", 0, "dirty3_1", 0},
        {"dirty3_2$1$0", 0, "dirty3_2", AUTO},
        {"dirty3_3$0$1", 0, "dirty3_3", RESET},
        {"dirty3_4$1$1$1", 0, "dirty3_4", AUTO | RESET},  // a third segment means nothing
        {"dirty3_5$01", 0, "dirty3_5", 0},
        {"dirty3_6$true", 0, "dirty3_6", 0},
        {"dirty3_7$ 1", 0, "dirty3_7", 0},
        {"dirty3_8$$1", 0, "dirty3_8", RESET},
        {"dirty3_9$0$0", RESET, "dirty3_9", RESET},  // a segment never clears a passed flag
        {"dirty3_10$0", CureItemProperty::STOP_CLEAN_WHEN_STAY, "dirty3_10",
         CureItemProperty::STOP_CLEAN_WHEN_STAY},
    };
    // Every row goes into the same module, so each row needs a key of its own: a repeated one
    // would throw at registration.
    for (const auto& c : cases) {
        CureItem* spot = module->addCureItemUI(namedSpot(c.name), c.passed);
        ASSERT_NE(spot, nullptr) << c.name;
        EXPECT_EQ(module->getCureItemByName(c.key), spot) << c.name;
        EXPECT_EQ(spot->propertyValue(), c.flags) << c.name;
    }
    EXPECT_EQ(module->getCureItemByName("dirty3_2$1$0"), nullptr);  // found by key only
}

// Five positions carry a flag for a tool, one per row in the first five rows. The 31 of tool6 is
// those five flags together, so its sixth "1" has added no further bit. The tool7 row shows a flag
// passed by the caller surviving a "0" in the name.
TEST_F(CureModuleTest, ToolNameSegmentsAddTheirFlagsInOrder) {
    const std::vector<NameCase> cases = {
        {"tool1$1", 0, "tool1", ToolItemProperty::DISAPEAR_WHEN_CATCHED},
        {"tool2$0$1", 0, "tool2", ToolItemProperty::GO_BACK_WHEN_CLEANED},
        {"tool3$0$0$1", 0, "tool3", ToolItemProperty::GO_BACK_WHEN_CATCHED},
        {"tool4$0$0$0$1", 0, "tool4", ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED},
        {"tool5$0$0$0$0$1", 0, "tool5", ToolItemProperty::ZOOM_OUT_WHEN_CATCHED},
        {"tool6$1$1$1$1$1$1", 0, "tool6", 31},  // the sixth segment means nothing
        {"tool7$0", ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED, "tool7",
         ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED},
        {"tool8$01$true", 0, "tool8", 0},
    };
    for (const auto& c : cases) {
        ToolItem* tool = module->addToolItemUI(namedTool(c.name), c.passed);
        ASSERT_NE(tool, nullptr) << c.name;
        EXPECT_EQ(module->getToolItemByName(c.key), tool) << c.name;
        EXPECT_EQ(tool->propertyValue(), c.flags) << c.name;
    }
}

// To find its spots, the key has the first "tool" in it, in any letter case and at any place,
// turned into "dirty", and "_" put at the end. So "myTool4" looks for "mydirty4_", and "tool5tool"
// for "dirty5tool_" with its second "tool" kept. The underscore keeps "tool1" from taking
// "dirty10_1". A key without "tool" is used as it is: "brush" looks for "brush_". Spot keys are
// matched with their case, so "Dirty1_1" is not served.
TEST_F(CureModuleTest, AToolServesTheSpotsWhoseKeysBeginWithItsKeyReadAsDirtyAndAnUnderscore) {
    struct Case {
        std::string tool;
        std::string spot;
        bool served;
    };
    const std::vector<Case> cases = {
        {"tool1", "dirty1_1", true},     {"tool1", "dirty1_10", true},    {"tool1", "dirty10_1", false},
        {"tool1", "dirty11_1", false},   {"tool1", "Dirty1_1", false},    {"tool1", "dirty1", false},
        {"Tool2$0$1", "dirty2_4", true}, {"TOOL3", "dirty3_1", true},     {"brush", "brush_1", true},
        {"brush", "dirty_1", false},     {"myTool4", "mydirty4_1", true}, {"tool5tool", "dirty5tool_1", true},
    };
    for (const auto& c : cases) {
        // A module per row leaves one spot at most in the tool's list, so looking at the front of
        // the list is enough.
        CureModule fresh;
        CureItem* spot = fresh.addCureItemUI(namedSpot(c.spot));
        ToolItem* tool = fresh.addToolItemUI(namedTool(c.tool));
        ASSERT_NE(tool->targetCureItems(), nullptr);
        // The list is tested for being empty first, because front() on an empty vector is
        // undefined.
        const bool served = !tool->targetCureItems()->empty() && tool->targetCureItems()->front() == spot;
        EXPECT_EQ(served, c.served) << c.tool << " / " << c.spot;
    }
    // The letter case is ignored only when looking for spots. The key itself keeps it, so the tool
    // is found as "Tool2", and the segments of the name are still read.
    CureModule fresh;
    ToolItem* tool = fresh.addToolItemUI(namedTool("Tool2$0$1"));
    EXPECT_EQ(fresh.getToolItemByName("Tool2"), tool);
    EXPECT_EQ(tool->propertyValue(), ToolItemProperty::GO_BACK_WHEN_CLEANED);
}

// The clash is between keys, not full names: "dirty1_1$1" is cut to "dirty1_1", which is taken.
TEST_F(CureModuleTest, ASecondSpotUnderATakenKeyIsRefusedWithItsMessageAndLeftAlone) {
    CureItem* first = addSpot("dirty1_1");
    rt::Clip* second = namedSpot("dirty1_1$1");
    // Parked off its first frame beforehand, so that a registration which touched the clip before
    // throwing would show in the frame check below.
    second->gotoAndStop(2);
    try {
        module->addCureItemUI(second);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "存在相同命名的护理元素:dirty1_1");
    }
    EXPECT_EQ(module->getCureItemByName("dirty1_1"), first);
    EXPECT_EQ(second->currentFrame(), 2);
    // A null clip is no error: nothing is registered and null comes back.
    EXPECT_EQ(module->addCureItemUI(nullptr), nullptr);
    EXPECT_EQ(module->addToolItemUI(static_cast<rt::Container*>(nullptr)), nullptr);
}

TEST_F(CureModuleTest, LinksDoNotDependOnTheOrderOfRegistration) {
    // A tool before its spots gets them appended, in order, by each spot's registration.
    ToolItem* tool1 = addTool("tool1");
    ASSERT_NE(tool1->targetCureItems(), nullptr);
    EXPECT_TRUE(tool1->targetCureItems()->empty());
    CureItem* second = addSpot("dirty1_2$1");
    CureItem* first = addSpot("dirty1_1");
    // The order is that of registration, not of the keys: dirty1_2 came first and stays in front.
    // Which spot is caught first depends on this order.
    EXPECT_EQ(*tool1->targetCureItems(), (std::vector<CureItem*>{second, first}));

    // A tool before the tool it waits for is normal until that one comes, then unavailable.
    addSpot("dirty6_1");
    // The last argument names the keys of the tools to wait for. A key that is not registered yet
    // holds nothing back, so tool6 starts as normal.
    ToolItem* tool6 = addTool("tool6", 0, {"tool5"});
    EXPECT_EQ(tool6->status(), ToolItemStatus::NORMAL);
    addSpot("dirty5_1");
    ToolItem* tool5 = addTool("tool5");
    EXPECT_EQ(tool6->status(), ToolItemStatus::UNAVAILABLE);
    EXPECT_EQ(*tool6->dependToolItems(), (std::vector<ToolItem*>{tool5}));

    // Every registration sets tools back to what their dependencies give.
    tool1->setAvailable(false);
    EXPECT_EQ(tool1->status(), ToolItemStatus::UNAVAILABLE);
    addSpot("dirty7_1");
    EXPECT_EQ(tool1->status(), ToolItemStatus::NORMAL);
}

// Unlike a spot, a tool may take a key in use: the lookup then gives the new one. The old ToolItem
// has to stay alive and linked to its spots, since it is still used through its pointer below.
TEST_F(CureModuleTest, ATakenToolKeyPassesToTheNewToolAndTheOldOneKeepsWorking) {
    addSpot("dirty1_1");
    ToolItem* old = addTool("tool1");
    rt::Clip* other = namedTool("tool1");
    other->setPosition(340, 50);
    ToolItem* replacement = module->addToolItemUI(other);
    EXPECT_EQ(module->getToolItemByName("tool1"), replacement);

    grab(old);
    moveTo({60, 80});
    frames(1);
    EXPECT_EQ(old->status(), ToolItemStatus::CLEANING);
    EXPECT_FALSE(logFrom("dirtyCatched dirty1_1 tool1").empty());
}

// What counts is that each spot has been cleaned at least once, not its present status: dirty2_1
// goes back to normal after every cleaning. With dirty5_1 done first, the count is 0, then 1 at
// the first cleaning of dirty2_1 and 2 at its second.
TEST_F(CureModuleTest, TheModuleReportsOnceEverySpotIsCleanAndAgainAtEachLaterCleaning) {
    addSpot("dirty5_1");
    addSpot("dirty2_1$0$1");  // cleaned again and again
    ToolItem* tool5 = addTool("tool5");
    ToolItem* tool2 = addTool("tool2$0$1");
    // Counts afresh at every call, so the same lambda serves before and after each drag.
    auto count = [this] { return std::count(log.begin(), log.end(), "moduleAllDirtyCleaned"); };

    grab(tool5);
    moveTo({60, 300});
    frames(3);
    release();
    EXPECT_EQ(count(), 0);

    grab(tool2);
    moveTo({60, 180});
    frames(3);
    EXPECT_EQ(count(), 1);
    // After the second spot's copy of "dirtyCleaned", before any tool reacts.
    auto tail = logFrom("dirtyCleaned dirty2_1$0$1");
    ASSERT_GE(tail.size(), 2u);
    EXPECT_EQ(tail[1], "moduleAllDirtyCleaned");

    // tool2 went home at the cleaning; held over the spot again, it cleans it once more.
    EXPECT_EQ(tool2->status(), ToolItemStatus::NORMAL);
    // The pointer is still down although the tool has gone home, so it is let go before the next
    // grab.
    release();
    grab(tool2);
    moveTo({60, 180});
    frames(3);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(module->getCureItemByName("dirty2_1")->cleanedTimes(), 2);
}

TEST_F(CureModuleTest, AModuleWithoutSpotsOrWithASpotNeverCleanedNeverReports) {
    addTool("tool1");
    addSpot("dirty5_1");
    // No tool here serves dirty6_1, so it stays uncleaned, and that one spot is enough to hold
    // back the report when dirty5_1 is clean.
    addSpot("dirty6_1");
    ToolItem* tool5 = addTool("tool5");
    grab(tool5);
    moveTo({60, 300});
    frames(5);
    EXPECT_EQ(module->getCureItemByName("dirty5_1")->status(), CureItemStatus::CLEANED);
    EXPECT_EQ(std::count(log.begin(), log.end(), "moduleAllDirtyCleaned"), 0);
}

// The aim is heard on the spot itself and has no entry in the log, while a catch reaches the
// module's listeners as an event of the module's own.
TEST_F(CureModuleTest, TheModulePassesOnCopiesButNeverTheAim) {
    CureItem* spot = addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    int aimedOnSpot = 0;
    spot->on(CureEvent::DIRTY_AIMED, [&](rt::Event& e) {
        ++aimedOnSpot;
        EXPECT_EQ(static_cast<CureEvent&>(e).toolItem(), tool);
    });
    // Collects the sender of each catch. The single entry must be the module: the spot's own event
    // sent on unchanged would show the spot as its target.
    std::vector<const rt::EventSource*> senders;
    module->on(CureEvent::DIRTY_CATCHED, [&](rt::Event& e) {
        senders.push_back(e.target());
        auto& cure = static_cast<CureEvent&>(e);
        EXPECT_EQ(cure.cureItem(), spot);
        EXPECT_EQ(cure.toolItem(), tool);
        EXPECT_FALSE(e.bubbles());
        EXPECT_FALSE(e.cancelable());
    });
    grab(tool);
    moveTo({60, 80});
    frames(1);
    EXPECT_EQ(aimedOnSpot, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dirtyAimed dirty1_1 tool1"), 0);
    EXPECT_EQ(senders, (std::vector<const rt::EventSource*>{module.get()}));

    // clone() returns the base event type. The cast proves that the copy is still a CureEvent,
    // which the static_cast in the listeners above relies on; a copy of the base part alone would
    // lose spot, tool and data.
    CureEvent original(CureEvent::TOOL_CLEANING_PROGRESS, spot, tool, 0.5);
    auto copy = original.clone();
    auto* cureCopy = dynamic_cast<CureEvent*>(copy.get());
    ASSERT_NE(cureCopy, nullptr);
    EXPECT_EQ(cureCopy->type(), CureEvent::TOOL_CLEANING_PROGRESS);
    EXPECT_EQ(cureCopy->cureItem(), spot);
    EXPECT_EQ(cureCopy->toolItem(), tool);
    EXPECT_EQ(cureCopy->data(), Value(0.5));
}

}  // namespace
