// The four levels look like four levels: at every moment the picture tests hold to reference
// pictures, each level's reference differs from every other level's in most of its pixels, so
// no level can quietly fall back to another's art; and no level's colours hide a spot the child
// has to find.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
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

namespace {

// The patches that mark a spot on her nightgown in scenes two and three show because they are
// another colour than the gown: a patch the gown's own colour vanishes, and the child sees only
// the dots or the star on it. Read from the shipped art: each level's theme and the spot's SVG.
const std::filesystem::path kArt =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "art" / "level";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Colour {
    double r, g, b;
};

Colour parseHex(const std::string& hex) {
    return {double(std::stoi(hex.substr(0, 2), nullptr, 16)),
            double(std::stoi(hex.substr(2, 2), nullptr, 16)),
            double(std::stoi(hex.substr(4, 2), nullptr, 16))};
}

// The value of a colour placeholder in a level's theme.
std::optional<Colour> themeColour(int level, const std::string& name) {
    const std::string theme = readFile(kArt / "themes" / ("level" + std::to_string(level) + ".json"));
    std::smatch m;
    if (!std::regex_search(theme, m, std::regex("\"" + name + "\"\\s*:\\s*\"#([0-9A-Fa-f]{6})\""))) return {};
    return parseHex(m[1]);
}

// The patch of a spot: the first shape of its SVG, with its fill and its opacity.
struct Patch {
    Colour colour;
    double opacity;
};
std::optional<Patch> patchOf(const std::string& svg) {
    const std::string text = readFile(kArt / svg);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("<(?:ellipse|circle)[^>]*fill=\"#([0-9A-Fa-f]{6})\"([^>]*)>")))
        return {};
    Patch patch{parseHex(m[1]), 1};
    const std::string rest = m[2];
    std::smatch o;
    if (std::regex_search(rest, o, std::regex("fill-opacity=\"([0-9.]+)\""))) patch.opacity = std::stod(o[1]);
    return patch;
}

// How far the patch, laid over the gown, stands off from the bare gown on its strongest channel.
double standOff(const Patch& patch, const Colour& gown) {
    auto over = [&](double p, double g) { return std::abs(patch.opacity * p + (1 - patch.opacity) * g - g); };
    return std::max(
        {over(patch.colour.r, gown.r), over(patch.colour.g, gown.g), over(patch.colour.b, gown.b)});
}

// At least this many shades on one channel, as between a rose patch and a lilac gown.
constexpr double kPatchStandOff = 24;

struct SpotOnGown {
    const char* svg;
    const char* where;
};
const SpotOnGown kSpotsOnGown[] = {
    {"two/spot_itchy.svg", "scene two's itchy patch on her belly"},
    {"three/spot_glow.svg", "scene three's golden glow on her belly"},
};

TEST(LevelLooks, SpotPatchesStandOffTheNightgownInEveryLevel) {
    for (const SpotOnGown& spot : kSpotsOnGown) {
        const auto patch = patchOf(spot.svg);
        ASSERT_TRUE(patch.has_value()) << "no patch in " << spot.svg;
        for (int level = 1; level <= 4; ++level)
            for (const char* part : {"GOWN", "GOWN_SHADE"}) {
                const auto gown = themeColour(level, part);
                ASSERT_TRUE(gown.has_value()) << "level " << level << " sets no " << part;
                EXPECT_GE(standOff(*patch, *gown), kPatchStandOff)
                    << "level " << level << ": " << spot.where << " vanishes into the " << part << " colour";
            }
    }
}

}  // namespace
