// The four levels look like four levels: at every moment the picture tests hold to reference
// pictures, each level's reference differs from every other level's in most of its pixels, so
// no level can quietly fall back to another's art.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "rt/render.h"
#include "support/ReferencePicture.h"

namespace {

// The moments of the picture tests, in the order the levels are played.
const char* const kMoments[] = {
    "part_one_mother_arrived", "part_one_clothes_popup", "part_one_food_bar",    "part_one_juicer",
    "part_one_scan",           "part_two_arrived",       "part_two_chain",       "part_two_tip",
    "part_two_bone_panel",     "part_two_next",          "part_three_left_tray", "part_three_bottom_tray",
    "part_three_tray_back",    "part_three_game_icon",   "part_three_end",
};

// A shade anyone sees: more than this on some channel counts as a different pixel.
constexpr int kVisibleShade = 8;

std::filesystem::path referenceOf(int level, const std::string& moment) {
    return std::filesystem::path(__FILE__).parent_path() / "reference" / ("level" + std::to_string(level)) /
           (moment + ".png");
}

class LevelLooksTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelLooksTest, EveryTwoLevelsDifferInMostPixels) {
    const std::string moment = GetParam();
    rt::Image pictures[4];
    for (int level = 1; level <= 4; ++level) {
        auto picture = rt::readPng(referenceOf(level, moment).string());
        ASSERT_TRUE(picture.has_value()) << "no reference picture " << referenceOf(level, moment);
        pictures[level - 1] = std::move(*picture);
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            const int total = pictures[a].width * pictures[a].height;
            const int differing = reference_picture::differingPixels(pictures[a], pictures[b], kVisibleShade);
            EXPECT_GT(differing, total / 2)
                << moment << ": level " << a + 1 << " and level " << b + 1 << " differ in only " << differing
                << " of " << total << " pixels";
        }
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, LevelLooksTest, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
