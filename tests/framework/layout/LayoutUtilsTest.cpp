/*
 * Checks the conversions between design units and screen pixels, and the sizing, fitting and edge
 * helpers built on them. The fixture writes the static GameInfo values directly instead of calling
 * init(), so a test picks a screen with screen(w, h) and the helpers compute from it. The default
 * screen stretches the design unequally, by about 1.707 across and 1.875 down, and that difference
 * is what most size corrections here make visible.
 */
#include "layout/LayoutUtils.h"

#include <gtest/gtest.h>

#include "layout/GameInfo.h"
#include "rt/display.h"

namespace {

class LayoutUtilsTest : public ::testing::Test {
  protected:
    LayoutUtilsTest() { screen(640, 960); }
    // The values are static, so they are cleared for tests of other fixtures in the same program.
    ~LayoutUtilsTest() override { GameInfo::reset(); }

    // A 375 by 512 design shown on a screen of w by h pixels.
    static void screen(double w, double h) {
        GameInfo::stageOriginalWidth = 375;
        GameInfo::stageOriginalHeight = 512;
        GameInfo::screenWidth = w;
        GameInfo::screenHeight = h;
        // The scales must be recomputed along with the sizes, because the tests read them as well
        // as the helpers' results.
        GameInfo::stageScaleX = w / 375;
        GameInfo::stageScaleY = h / 512;
    }
    // The x and y arguments move the drawing inside the shape, not the shape itself, which gives a
    // box whose origin is not at its corner.
    static std::shared_ptr<rt::Shape> box(double w, double h, double x = 0, double y = 0) {
        auto s = rt::make<rt::Shape>();
        s->fillRect({x, y, w, h}, 0xff0000);
        return s;
    }
};

}  // namespace

TEST_F(LayoutUtilsTest, ConversionsOnATallPhone) {
    // 60 pixels x 375 / 640 = 35.15625 design units, a value a double holds exactly, hence the
    // plain comparison.
    EXPECT_EQ(LayoutUtils::screenWidthToFlashWidth(60), 35.15625);
    EXPECT_EQ(LayoutUtils::flashWidthToScreenWidth(375), 640);
    EXPECT_EQ(LayoutUtils::screenHeightToFlashHeight(960), 512);
    EXPECT_EQ(LayoutUtils::flashHeightToScreenHeight(256), 480);
    EXPECT_DOUBLE_EQ(LayoutUtils::screenXToFlashX(320), 187.5);
    EXPECT_DOUBLE_EQ(LayoutUtils::screenYToFlashY(480), 256);
    EXPECT_DOUBLE_EQ(LayoutUtils::flashXToScreenX(187.5), 320);
    EXPECT_DOUBLE_EQ(LayoutUtils::flashYToScreenY(256), 480);
}

TEST_F(LayoutUtilsTest, AdjustSizeKeepsTheDrawnProportions) {
    auto s = box(100, 100);
    LayoutUtils::adjustSize(*s);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    // The axis that is stretched less keeps its size and the other shrinks by the ratio: 100 x
    // 1.70667 / 1.875 = 91.022.
    EXPECT_NEAR(s->height(), 91.022, 1e-3);
    // On screen: both sides the same number of pixels.
    EXPECT_NEAR(s->width() * GameInfo::stageScaleX, 170.667, 1e-3);
    EXPECT_NEAR(s->height() * GameInfo::stageScaleY, 170.667, 1e-3);

    LayoutUtils::resetSize(*s);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    EXPECT_DOUBLE_EQ(s->height(), 100);

    // Now the width is stretched more, by 1024 / 375 = 2.731 against 1, so the width shrinks to
    // about 36.62 and the height stays at 50.
    screen(1024, 512);  // stretched more across
    auto wide = box(100, 50);
    LayoutUtils::adjustSize(*wide);
    EXPECT_DOUBLE_EQ(wide->width(), 100 * 1.0 / (1024.0 / 375));
    EXPECT_DOUBLE_EQ(wide->height(), 50);
    LayoutUtils::resetSize(*wide);
    EXPECT_DOUBLE_EQ(wide->width(), 100);
}

TEST_F(LayoutUtilsTest, AdjustToAWidthOrAHeight) {
    auto s = box(50, 20);
    // The earlier scale of 3 must not count. Width 100 needs a scale of 2 on the drawn 50, and the
    // height becomes 20 x 2 x 0.91022 = 36.409.
    s->setScale(3);
    LayoutUtils::adjustWidthTo(*s, 100);
    EXPECT_DOUBLE_EQ(s->width(), 100);
    EXPECT_NEAR(s->height(), 36.409, 1e-3);

    auto t = box(50, 20);
    LayoutUtils::adjustHeightTo(*t, 40);
    EXPECT_DOUBLE_EQ(t->height(), 40);
    EXPECT_NEAR(t->width(), 109.863, 1e-3);  // 100 widened by sy / sx
}

TEST_F(LayoutUtilsTest, EqualStretchesGivePlainResults) {
    screen(750, 1024);
    auto a = box(100, 40);
    LayoutUtils::adjustSize(*a);
    EXPECT_DOUBLE_EQ(a->width(), 100);
    EXPECT_DOUBLE_EQ(a->height(), 40);
    LayoutUtils::adjustWidthTo(*a, 50);
    EXPECT_DOUBLE_EQ(a->height(), 20);
    LayoutUtils::adjustHeightTo(*a, 80);
    EXPECT_DOUBLE_EQ(a->width(), 200);
}

TEST_F(LayoutUtilsTest, FitIntoARectangleCentred) {
    screen(750, 1024);  // equal stretch, so only the fit and the centring show
    // The origin lies in the middle of the drawing, so a helper that simply placed the origin at
    // the rectangle's corner would fail.
    auto s = box(40, 20, -20, -10);
    LayoutUtils::adjustSizeToRec(*s, {100, 100, 200, 200});
    // The smaller of 200 / 40 = 5 and 200 / 20 = 10 wins, so the whole drawing fits.
    EXPECT_DOUBLE_EQ(s->scaleX(), 5);
    // The bounds are in the shape's own coordinates and are mapped by position and scale here. The
    // result is 200 by 100, which leaves 100 free in height and puts the top at 100 + 50 = 150.
    rt::Rect placed = s->bounds(nullptr);
    placed = {s->x() + placed.x * s->scaleX(), s->y() + placed.y * s->scaleY(), placed.width * s->scaleX(),
              placed.height * s->scaleY()};
    EXPECT_DOUBLE_EQ(placed.x, 100);
    EXPECT_DOUBLE_EQ(placed.y, 150);
    EXPECT_DOUBLE_EQ(placed.width, 200);
    EXPECT_DOUBLE_EQ(placed.height, 100);
}

TEST_F(LayoutUtilsTest, NamedLayouts) {
    auto s = box(10, 10);
    s->setRotation(10);
    // An unknown name leaves the object untouched, and looking it up gives an empty result instead
    // of an error.
    LayoutUtils::setConfigInfo(*s, "missing");
    EXPECT_EQ(s->x(), 0);
    EXPECT_FALSE(LayoutUtils::getGameObjInfo("missing"));

    LayoutUtils::setGameObjInfo("badge", 5, 6);
    // Setting the same name again replaces the earlier entry.
    LayoutUtils::setGameObjInfo("badge", 7, 8, 2, 30);
    LayoutUtils::setConfigInfo(*s, "badge");
    EXPECT_EQ(s->x(), 7);
    EXPECT_EQ(s->y(), 8);
    EXPECT_EQ(s->scaleX(), 2);
    // The stored rotation is added to the one the object already has: 10 + 30 = 40. Applying a
    // layout twice would therefore turn it further.
    EXPECT_DOUBLE_EQ(s->rotation(), 40);
    EXPECT_EQ(LayoutUtils::getGameObjInfo("badge")->scale, 2);
}

TEST_F(LayoutUtilsTest, ScreenEdgesTruncateTowardZero) {
    screen(641, 961);
    // Half of 641 is 320.5 and becomes 320. Down the screen, 480.5 less the offset of 1 is 479.5
    // and becomes 479.
    EXPECT_EQ(LayoutUtils::getStateCenterX(), 320);
    EXPECT_EQ(LayoutUtils::getStateCenterY(1), 479);
    EXPECT_EQ(LayoutUtils::getStateRight(10), 631);
    EXPECT_EQ(LayoutUtils::getStateBottom(), 961);
    EXPECT_EQ(LayoutUtils::getStateTop(4), -4);
    EXPECT_EQ(LayoutUtils::getStateLeft(), 0);
}
