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

// Every panel is shown whole: the pop-up fits it to a share of the design area by its width, so
// on a screen stretched more down than across it only gets shorter.
TEST_P(LR004LayoutTest, ThePanelsFitTheScreen) {
    auto expectInside = [this](const char* popupId) {
        ASSERT_NE(popupPanel(popupId), nullptr) << popupId;
        const rt::Rect r = popupPanel(popupId)->stageBounds();
        EXPECT_GE(r.left(), 0) << popupId;
        EXPECT_GE(r.top(), 0) << popupId;
        EXPECT_LE(r.right(), 375) << popupId;
        EXPECT_LE(r.bottom(), 512) << popupId;
    };
    startAlone();
    advance(600);
    expectInside(LR004::PROMPT_POPUP_ID);
    closePrompt();
    advance(300);
    tapWrongSide();
    advance(1600);
    expectInside(LR004::FAIL_POPUP_ID);
    tapPanelButton(LR004::FAIL_POPUP_ID, art::kDoneButton);
    advance(300);
    sortBlocks(40);
    advance(600);
    expectInside(LR004::SUCCESS_POPUP_ID);
}

// A plain screen, phones stretched more down than across, and a tablet stretched a little more
// across than down.
INSTANTIATE_TEST_SUITE_P(Screens, LR004LayoutTest,
                         ::testing::Values(Screen{"Even", 750, 1024}, Screen{"TallPhone", 1080, 1920},
                                           Screen{"LongPhone", 1080, 2400}, Screen{"Tablet", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

}  // namespace
