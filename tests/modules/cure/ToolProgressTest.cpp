// What a tool shows and reports while the child works: the clip's frame for each status along a
// drag (frame 4 all the while it cleans), and its mean progress over several spots, with the
// rule that a resetting spot, once cleaned, counts as done while another spot cleans.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CareFixture.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/ToolItemStatus.h"

namespace {

using ToolFramesTest = CareTest;

TEST_F(ToolFramesTest, EachStatusHasItsFrameAndCleaningHoldsFrameFour) {
    addSpot("dirty1_1");  // ten frames at (60, 80)
    ToolItem* tool = addTool("tool1");
    rt::Clip* art = toolArt("tool1");
    struct Moment {
        const char* what;
        std::function<void()> act;
        int frames;  // frames after the act, each checked
        std::string status;
        int frame;
    };
    const std::string normal = ToolItemStatus::NORMAL, dragging = ToolItemStatus::DRAGGING,
                      cleaning = ToolItemStatus::CLEANING, unavailable = ToolItemStatus::UNAVAILABLE;
    const Moment moments[] = {
        {"at rest", [] {}, 1, normal, 1},
        {"picked up", [&] { grab(tool); }, 1, dragging, 3},
        {"moved beside the spot",
         [&] {
             moveTo({150, 200});
         },
         2, dragging, 3},
        {"over the spot, cleaning",
         [&] {
             moveTo({60, 80});
         },
         4, cleaning, 4},
        {"off the spot again",
         [&] {
             moveTo({150, 200});
         },
         2, dragging, 3},
        {"back over it until clean",
         [&] {
             moveTo({60, 80});
         },
         3, cleaning, 4},
        {"let go", [&] { release(); }, 1, normal, 1},
        {"switched off", [&] { tool->setAvailable(false); }, 1, unavailable, 2},
        {"switched on", [&] { tool->setAvailable(true); }, 1, normal, 1},
    };
    for (const Moment& m : moments) {
        m.act();
        for (int f = 0; f < m.frames; ++f) {
            frames(1);
            EXPECT_EQ(tool->status(), m.status) << m.what << ", frame " << f;
            EXPECT_EQ(art->currentFrame(), m.frame) << m.what << ", frame " << f;
            EXPECT_FALSE(art->isPlaying()) << m.what;
        }
    }
    EXPECT_TRUE(errors.empty());
}

// A tool's mean progress is the sum over its spots of each spot's progress (its frame over its
// frame count; a resetting spot cleaned before and not the one cleaning now counts 1), over the
// number of spots.
struct SpotAt {
    const char* symbol;
    const char* name;
    rt::Point at;
    int frames;  // the spot's frame count, held over it that long
};

struct MeanCase {
    const char* what;
    std::vector<SpotAt> spots;  // cleaned in this order
    std::vector<double> want;   // every TOOL_CLEANING_PROGRESS, in order
};

std::vector<double> means(std::initializer_list<double> sums, double count) {
    std::vector<double> out;
    for (double s : sums) out.push_back(s / count);
    return out;
}

class ToolMeanProgressTest : public CareTest, public ::testing::WithParamInterface<MeanCase> {};

TEST_P(ToolMeanProgressTest, IsTheMeanOfItsSpotsProgress) {
    const MeanCase& c = GetParam();
    std::vector<CureItem*> spots;
    for (const SpotAt& s : c.spots) {
        rt::Clip* clip = named(s.symbol, s.name, picture);
        clip->setPosition(s.at.x, s.at.y);
        spots.push_back(module->addCureItemUI(clip, 0));
    }
    ToolItem* tool = module->addToolItemUI(namedTool("tool8"), 0, {});
    ASSERT_EQ(tool->targetCureItems()->size(), c.spots.size());
    grab(tool);
    for (const SpotAt& s : c.spots) {
        moveTo(s.at);
        frames(s.frames);  // the catch, then one frame per step to the last
    }
    ASSERT_EQ(toolProgress.size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(toolProgress[i], c.want[i], 1e-12) << i;
    for (CureItem* spot : spots) EXPECT_EQ(spot->cleanedTimes(), 1) << spot->ui()->name();
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Spots, ToolMeanProgressTest,
    ::testing::Values(
        // The ten-frame spot first: 0.2 + 0.25 (the untouched four-frame spot on frame 1) over
        // two makes 0.225; then the four-frame spot with the first one done.
        MeanCase{"TenThenFourFrames",
                 {{"Spot10_C", "dirty8_1", {160, 180}, 10}, {"Spot4_C", "dirty8_2", {260, 180}, 4}},
                 means({0.45, 0.55, 0.65, 0.75, 0.85, 0.95, 1.05, 1.15, 1.25, 1.5, 1.75, 2.0}, 2)},
        // The resetting spot is back on frame 1 (a half) after its cleaning, yet counts 1 while
        // the ten-frame spot cleans.
        MeanCase{"AResetSpotCountsOnceCleaned",
                 {{"Spot2_C", "dirty8_1$0$1", {160, 180}, 2}, {"Spot10_C", "dirty8_2", {260, 180}, 10}},
                 means({1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9, 2.0}, 2)}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
