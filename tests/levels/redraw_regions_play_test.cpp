// Scene one played on the stand-in art and on level 1's own pack (the greeting's tween, the
// clothes pop-up opening and closing, foods dragged and eaten, the juicer's spinning blade, the
// scan): after every frame the frame redrawn where things changed equals the whole stage drawn
// afresh.
#include "PartOnePlay.h"
#include "RedrawCheck.h"

#include <cstdio>

namespace {

struct ArtCase {
    const char* name;
    std::string pack;
};

}  // namespace

class RedrawRegionsPlayTest : public PartOnePlayTest, public ::testing::WithParamInterface<ArtCase> {};

TEST_P(RedrawRegionsPlayTest, EveryFrameOfSceneOneEqualsAWholeRedraw) {
    loadLevel(GetParam().pack);
    redraw_check::EveryFrame check(game);
    openScene();
    greet();
    ASSERT_FALSE(HasFatalFailure());
    chooseOutfit("mc3");
    ASSERT_FALSE(HasFatalFailure());
    openFoodBar();
    ASSERT_FALSE(HasFatalFailure());
    feedThree();
    ASSERT_FALSE(HasFatalFailure());
    makeJuice();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return !juicerOpen(); }, 3000));
    applyJuice();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(check.frames(), 300);
    // Most frames change only a part of the screen, and some nothing at all.
    EXPECT_LT(check.framesDrawn(), check.frames());
    // Only now and then has a cache dropped a settled raster that a fresh drawing would need.
    EXPECT_LT(check.skipped(), check.frames() / 4);
    std::printf("%d frames, %d drawn, %ld pixels off by one shade, %d drawings not compared\n",
                check.frames(), check.framesDrawn(), check.oneShadePixels(), check.skipped());
}

INSTANTIATE_TEST_SUITE_P(Art, RedrawRegionsPlayTest,
                         ::testing::Values(ArtCase{"StandIn", level_test::standInPack(1)},
                                           ArtCase{"LevelOnesOwn", level_test::levelPack(1)}),
                         [](const auto& test) { return std::string(test.param.name); });
