// The play screen on screens stretched equally and unequally: the blocks and buttons keep their
// drawn shape, and after every right tap the next block comes to stand exactly where the sorted
// one stood, half a block lower each time, however many blocks are hidden by then.
#include <gtest/gtest.h>

#include <cmath>

#include "LR004Art.h"
#include "MiniGameFixture.h"
#include "layout/GameInfo.h"

namespace {

namespace art = lr004_art;

struct Screen {
    const char* name;
    int width, height;
};

class LR004LayoutTest : public MiniGameTest, public ::testing::WithParamInterface<Screen> {
  protected:
    LR004LayoutTest() : MiniGameTest(GetParam().width, GetParam().height) {}

    // The shape as the player sees it: stage units times the stretch of each axis.
    static double shownProportion(const rt::DisplayObject& o) {
        const rt::Rect r = o.stageBounds();
        return (r.width * GameInfo::stageScaleX) / (r.height * GameInfo::stageScaleY);
    }
    static void expectSameBox(const rt::Rect& a, const rt::Rect& b) {
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
        EXPECT_NEAR(a.width, b.width, 1e-6);
        EXPECT_NEAR(a.height, b.height, 1e-6);
    }
};

TEST_P(LR004LayoutTest, BlocksKeepTheirShapeAndComeDownToTheSamePlace) {
    startAlone();
    closePrompt();
    advance(300);

    const rt::Rect lowestPlace = lowestBlock()->stageBounds();
    const double drawn = 116.0 / 56.0;
    EXPECT_NEAR(shownProportion(*lowestBlock()), drawn, 1e-9);
    EXPECT_NEAR(shownProportion(control(art::kLeftButton)), 88.0 / 92.0, 1e-9);
    EXPECT_NEAR(shownProportion(control(art::kCloseButton)), 44.0 / 48.0, 1e-9);
    // The lowest block stands on the cart.
    EXPECT_NEAR(lowestPlace.bottom(), control(art::kTray).stageBounds().top(), 1e-9);

    for (int sorted : {1, 2, 20, 39}) {
        while (std::stoi(countText()) < sorted) sortBlocks(1);
        advance(200);  // the holder's step is over
        SCOPED_TRACE(sorted);
        expectSameBox(lowestBlock()->stageBounds(), lowestPlace);
        // Each step is half a block as shown.
        const double step = stackHolder().y() - control(art::kTray).y();
        EXPECT_NEAR(step, sorted * lowestPlace.height / 2, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LR004LayoutTest,
                         ::testing::Values(Screen{"Even", 750, 1024}, Screen{"TallPhone", 1080, 1920},
                                           Screen{"WideTablet", 1536, 1536}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

}  // namespace
