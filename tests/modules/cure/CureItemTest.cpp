// Spots under scripted drags: progress by frames, the cleaned moment, releases with and without
// auto-cleaning, resetting, the stay check, switching a spot off, and the pairing's errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "CareFixture.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/ToolItemStatus.h"

namespace {

using CureItemTest = CareTest;

TEST_F(CureItemTest, ATenFrameSpotReportsATenthMoreEachFrameAndIsCleanedInTheFrameOfItsLast) {
    CureItem* spot = addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    std::vector<std::int64_t> progressFrames;
    std::int64_t cleanedFrame = -1;
    module->on(CureEvent::DIRTY_CLEANING_PROGRESS,
               [&](rt::Event&) { progressFrames.push_back(loop.frameCount()); });
    module->on(CureEvent::DIRTY_CLEANED, [&](rt::Event&) {
        cleanedFrame = loop.frameCount();
        EXPECT_EQ(progress.size(), 9u);  // the last progress came first
    });

    grab(tool);
    moveTo({60, 80});
    frames(1);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANING);
    EXPECT_EQ(tool->status(), ToolItemStatus::CLEANING);
    EXPECT_TRUE(progress.empty());  // the first progress comes with the next frame
    frames(9);

    ASSERT_EQ(progress.size(), 9u);
    for (std::size_t i = 0; i < progress.size(); ++i) EXPECT_DOUBLE_EQ(progress[i], 0.2 + 0.1 * double(i));
    EXPECT_EQ(toolProgress, progress);  // its only spot
    EXPECT_EQ(cleanedFrame, progressFrames.back());
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANED);
    EXPECT_EQ(spot->cleanedTimes(), 1);
    EXPECT_EQ(spot->ui()->currentFrame(), 10);
    EXPECT_TRUE(spot->cleaned());
    frames(5);
    EXPECT_EQ(progress.size(), 9u);  // a cleaned spot stays on its last frame
    EXPECT_EQ(played(), (std::vector<std::string>{"Sound_Click1", "Sound_Effect1"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(CureItemTest, TheCleanedSpotFlashesOnceOverItself) {
    CureItem* spot = addSpot("dirty5_1");
    grab(addTool("tool5"));
    moveTo({60, 300});
    frames(2);
    ASSERT_EQ(spot->status(), CureItemStatus::CLEANED);
    std::shared_ptr<rt::Clip> flash;
    for (auto& child : stage->children())
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(child); clip && clip->totalFrames() == 3)
            flash = clip;
    ASSERT_NE(flash, nullptr);
    EXPECT_DOUBLE_EQ(flash->x(), 60);
    EXPECT_DOUBLE_EQ(flash->y(), 300);
    frames(3);
    EXPECT_EQ(flash->parent(), nullptr);
}

TEST_F(CureItemTest, ASpotLeftByItsToolPausesWhereItIsAndGoesOnFromThereWhenCaughtAgain) {
    CureItem* spot = addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    grab(tool);
    moveTo({60, 80});
    frames(4);
    moveTo({200, 300});
    frames(1);
    const int reached = spot->ui()->currentFrame();
    EXPECT_GT(reached, 1);
    EXPECT_EQ(spot->status(), CureItemStatus::NORMAL);
    EXPECT_FALSE(spot->ui()->isPlaying());
    EXPECT_EQ(tool->status(), ToolItemStatus::DRAGGING);
    EXPECT_EQ(tool->currentCureItem(), nullptr);
    const auto reports = progress.size();
    frames(5);
    EXPECT_EQ(spot->ui()->currentFrame(), reached);
    EXPECT_EQ(progress.size(), reports);

    moveTo({60, 80});
    frames(1);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANING);
    EXPECT_EQ(spot->ui()->currentFrame(), reached);
    frames(1);
    EXPECT_EQ(spot->ui()->currentFrame(), reached + 1);
}

TEST_F(CureItemTest, AnAutoCleaningSpotLeftByItsToolPlaysToItsEndAloneAndIgnoresANewCatch) {
    CureItem* spot = addSpot("dirty1_1", CureItemProperty::AUTO_CLEAN_WHEN_CATCHED);
    ToolItem* tool = addTool("tool1");
    grab(tool);
    moveTo({60, 80});
    frames(3);
    moveTo({200, 300});
    frames(1);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANING);
    EXPECT_TRUE(spot->ui()->isPlaying());
    const int frame = spot->ui()->currentFrame();
    EXPECT_EQ(frame, 4);

    // Caught again while cleaning: the clip goes on from where it is, at its one pace.
    moveTo({60, 80});
    frames(1);
    EXPECT_EQ(spot->ui()->currentFrame(), frame + 1);
    moveTo({200, 300});
    frames(10);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANED);
    EXPECT_EQ(spot->ui()->currentFrame(), 10);
    EXPECT_EQ(spot->cleanedTimes(), 1);
    // One cleaning from frame 1 to 10: each progress once, a tenth apart, never back.
    std::vector<double> want;
    for (int f = 2; f <= 10; ++f) want.push_back(f / 10.0);
    ASSERT_EQ(progress.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(progress[i], want[i]) << i;
    EXPECT_EQ(std::count(log.begin(), log.end(), "dirtyCleaned dirty1_1"), 1);
    const auto sounds = played();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sound_Effect1"), 1);
}

TEST_F(CureItemTest, AResettingSpotRestsOnFrameOneAfterEachCleaningAndCountsThem) {
    CureItem* spot = addSpot("dirty2_1$0$1");
    ToolItem* tool = addTool("tool2$0$1");  // goes home when a spot it holds is cleaned
    ASSERT_EQ(spot->propertyValue(), CureItemProperty::RESET_WHEN_CLEANED);
    for (int round = 1; round <= 2; ++round) {
        grab(tool);
        moveTo({60, 180});
        frames(2);
        EXPECT_EQ(spot->status(), CureItemStatus::NORMAL) << round;
        EXPECT_EQ(spot->ui()->currentFrame(), 1) << round;
        EXPECT_FALSE(spot->ui()->isPlaying()) << round;
        EXPECT_EQ(spot->cleanedTimes(), round);
        EXPECT_TRUE(spot->cleaned()) << round;
        EXPECT_EQ(tool->status(), ToolItemStatus::NORMAL) << round;
        EXPECT_TRUE(near(tool->ui()->localToStage({0, 0}), {70, 450})) << round;
        release();
    }
    const auto sounds = played();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Sound_Effect1"), 2);
}

TEST_F(CureItemTest, ASpotSwitchedOffHidesOnFrameOneCountsAsDoneAndIsNotCaught) {
    CureItem* spot = addSpot("dirty1_1");
    ToolItem* tool = addTool("tool1");
    grab(tool);
    moveTo({60, 80});
    frames(4);
    moveTo({200, 300});
    frames(1);
    ASSERT_GT(spot->ui()->currentFrame(), 1);

    spot->setAvailable(false);
    EXPECT_FALSE(spot->ui()->visible());
    EXPECT_EQ(spot->ui()->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(spot->cleanedProgress(), 1);
    EXPECT_EQ(spot->status(), CureItemStatus::NORMAL);
    EXPECT_EQ(spot->cleanedTimes(), 0);
    moveTo({60, 80});
    frames(2);
    EXPECT_EQ(tool->currentCureItem(), nullptr);
    EXPECT_EQ(spot->status(), CureItemStatus::NORMAL);
}

class StayTest : public CareTest {
  protected:
    // A frame every 100 ms, so that the clip is still cleaning at the 500 ms checks.
    StayTest() { loop.setFrameRate(10); }
    void step(std::int64_t ms) { loop.advance(ms); }
};

TEST_F(StayTest, AHeldStillPointerPausesTheSpotAndAMoveOfFiveUnitsResumesIt) {
    CureItem* spot = addSpot("dirty1_1", CureItemProperty::STOP_CLEAN_WHEN_STAY);
    grab(addTool("tool1"));
    moveTo({60, 80});
    step(100);  // caught
    ASSERT_EQ(spot->status(), CureItemStatus::CLEANING);
    step(500);  // the first check: the pointer has not moved
    EXPECT_FALSE(spot->ui()->isPlaying());
    const int paused = spot->ui()->currentFrame();
    EXPECT_LT(paused, 10);
    moveTo({64, 80});
    step(500);  // 4 units: still paused
    EXPECT_FALSE(spot->ui()->isPlaying());
    EXPECT_EQ(spot->ui()->currentFrame(), paused);
    const auto reports = progress.size();
    moveTo({64, 85});
    step(500);  // 5 units since the last check: going on
    EXPECT_TRUE(spot->ui()->isPlaying());
    step(100);
    EXPECT_EQ(spot->ui()->currentFrame(), paused + 1);
    EXPECT_EQ(progress.size(), reports + 1);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANING);
}

TEST_F(StayTest, AnAutoCleaningSpotPausedByTheStayCheckGoesOnWhenReleased) {
    CureItem* spot = addSpot(
        "dirty1_1", CureItemProperty::STOP_CLEAN_WHEN_STAY | CureItemProperty::AUTO_CLEAN_WHEN_CATCHED);
    grab(addTool("tool1"));
    moveTo({60, 80});
    step(100);
    step(500);
    ASSERT_FALSE(spot->ui()->isPlaying());
    moveTo({200, 300});  // off the spot: released
    step(100);
    EXPECT_TRUE(spot->ui()->isPlaying());
    step(1000);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANED);
}

// A spot already cleaning ignores a new catch, so no new stay check starts: held still on it,
// it plays on to its end.
TEST_F(StayTest, ACatchWhileAutoCleaningStartsNoStayCheck) {
    CureItem* spot = addSpot(
        "dirty1_1", CureItemProperty::STOP_CLEAN_WHEN_STAY | CureItemProperty::AUTO_CLEAN_WHEN_CATCHED);
    grab(addTool("tool1"));
    moveTo({60, 80});
    step(100);
    moveTo({200, 300});  // released: it plays on alone, its stay check stopped
    step(100);
    moveTo({60, 80});  // caught again, then held still past a whole check
    step(600);
    EXPECT_TRUE(spot->ui()->isPlaying());
    step(300);
    EXPECT_EQ(spot->status(), CureItemStatus::CLEANED);
}

TEST_F(CureItemTest, PairingRefusesNothingAndASecondPairing) {
    CureItem* first = addSpot("dirty5_1");
    CureItem* second = addSpot("dirty6_1");
    CureItem* third = addSpot("dirty7_1");
    try {
        second->setAvailableAfter(nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "不可以为空");
    }
    EXPECT_TRUE(second->available());
    second->setAvailableAfter(first);
    EXPECT_FALSE(second->available());  // hidden until the first stage is clean
    try {
        second->setAvailableAfter(third);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You can not reset this value!");
    }
    EXPECT_FALSE(second->available());
}

}  // namespace
