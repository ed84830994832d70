/*
 * Opens popups over a scene through PropertyManager, moves the loop on by set times and reads the
 * container and the cover. An opening has finished after 600 ms and a closing after 300 ms, so a
 * test that looks between those moments sees a size on its way. Once a closing ends the popup
 * gives null for both, so tests that check it fetch them before they remove the popup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BehaviourFixture.h"
#include "api/AdAPI.h"
#include "property/PropertyManager.h"
#include "property/core/PopupProperty.h"

namespace {

class PopupTest : public BehaviourTest {
  protected:
    // A panel in a scene, as the game's panels start out.
    std::shared_ptr<rt::Sprite> panel(double w = 300, double h = 100) {
        // Each call replaces the scene held by the fixture, so listeners added to an earlier scene
        // stay on that one.
        scene = box(375, 512);
        return box(w, h, 20, 30, scene.get());
    }
    std::shared_ptr<PopupProperty> open(const std::shared_ptr<rt::Sprite>& element, double scaleNum,
                                        const std::string& id = "gameOver",
                                        bool removeWhenClickOutside = false) {
        // No sound is given here. The attachment happens before the return, so the container and
        // the cover can be read straight away.
        auto popup = std::make_shared<PopupProperty>(removeWhenClickOutside, nullptr, scaleNum);
        PropertyManager::addProperty(element, popup, id);
        return popup;
    }
    std::shared_ptr<rt::Sprite> scene;
};

TEST_F(PopupTest, FitsCentresAndGrowsIn) {
    auto element = panel();
    auto popup = open(element, 0.68);
    auto container = popup->uiContainer();
    auto cover = popup->mask();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(element->parent(), container.get());
    EXPECT_EQ(stage->childAt(stage->numChildren() - 1), container.get());
    EXPECT_EQ(stage->childAt(stage->numChildren() - 2), cover.get());
    EXPECT_DOUBLE_EQ(cover->width(), 375);
    EXPECT_DOUBLE_EQ(cover->height(), 512);
    EXPECT_DOUBLE_EQ(container->alpha(), 0);
    EXPECT_DOUBLE_EQ(container->width(), 0);

    loop.advance(600);
    // The width is the tighter limit: 375 x 0.68 = 255, a factor of 0.85 on the 300 wide panel,
    // which makes the height 100 x 0.85 = 85.
    EXPECT_DOUBLE_EQ(container->width(), 255);
    EXPECT_DOUBLE_EQ(container->height(), 85);
    EXPECT_DOUBLE_EQ(container->alpha(), 1);
    // The container stands at the middle of the 375 x 512 stage, and the bounds below show the
    // panel centred on that point.
    EXPECT_DOUBLE_EQ(container->x(), 187.5);
    EXPECT_DOUBLE_EQ(container->y(), 256);
    const rt::Rect b = element->stageBounds();
    EXPECT_NEAR(b.center().x, 187.5, 1e-9);
    EXPECT_NEAR(b.center().y, 256, 1e-9);
}

// With the stage stretched 2 across and 1.5 down, the height is corrected so that the panel still
// looks 3 to 1: 255 x 2 = 510 across against 113.33 x 1.5 = 170 down.
TEST_F(PopupTest, FitCorrectsForAnUnequalStretchAndGrowsToWholeNumbers) {
    GameInfo::stageScaleX = 2;
    GameInfo::stageScaleY = 1.5;
    auto popup = open(panel(), 0.68);
    auto container = popup->uiContainer();
    loop.advance(600);
    EXPECT_DOUBLE_EQ(container->width(), 255);
    EXPECT_DOUBLE_EQ(container->height(), 113);  // 85 x 2 / 1.5 = 113.33, fraction dropped
}

// 75 / 102.4 equals 375 / 512, so neither side is the tighter one. The height is then the side
// left uncorrected, and the width takes the stretch correction.
TEST_F(PopupTest, APanelOfTheDesignProportionsIsFittedByHeight) {
    GameInfo::stageScaleX = 2;
    GameInfo::stageScaleY = 1.5;
    auto popup = open(panel(75, 102.4), 0.6);
    loop.advance(600);
    EXPECT_DOUBLE_EQ(popup->uiContainer()->height(), 307);  // 512 x 0.6 = 307.2
    EXPECT_DOUBLE_EQ(popup->uiContainer()->width(), 168);   // 225 x 1.5 / 2 = 168.75
}

TEST_F(PopupTest, ARemovalMidOpeningShrinksFromTheSizeReachedKeepingProportions) {
    auto element = panel();
    auto popup = open(element, 0.68);
    auto container = popup->uiContainer();
    auto cover = popup->mask();
    loop.advance(200);
    // The closing is measured from this size, not from the full 255, so it has to be read before
    // the removal.
    const double w = container->width();
    const double h = container->height();
    ASSERT_GT(w, 0);
    ASSERT_LT(w, 255);

    PropertyManager::removeProperty("gameOver");
    EXPECT_EQ(PropertyManager::getProperty("gameOver"), nullptr);  // forgotten as the closing starts
    EXPECT_EQ(popup->ui(), nullptr);
    // Half of the closing: the container is smaller and the cover fainter, yet both sides have
    // shrunk by the same factor.
    loop.advance(150);
    EXPECT_LT(container->width(), w);
    EXPECT_NEAR(container->width() / container->height(), w / h, 1e-9);
    EXPECT_LT(cover->alpha(), 1);
    EXPECT_TRUE(container->onStage());

    loop.advance(150);
    // The shrinking ends at three tenths of the size reached, so a container caught at a width of
    // 200 would end at 60.
    EXPECT_NEAR(container->width(), 0.3 * w, 1e-9);
    EXPECT_FALSE(container->onStage());
    EXPECT_FALSE(cover->onStage());
    EXPECT_FALSE(element->onStage());
    EXPECT_EQ(popup->uiContainer(), nullptr);
    EXPECT_EQ(popup->mask(), nullptr);
}

TEST_F(PopupTest, TheBannerComesBackOnlyIfThisPopupHidIt) {
    AdAPI::showBannerAd();
    auto first = open(panel(), 0.68, "first");
    EXPECT_TRUE(first->bannerAdVisible);
    EXPECT_FALSE(AdAPI::bannerAdIsVisible());
    auto second = open(box(100, 100), 0.8, "second");  // stacked above: found the banner hidden
    EXPECT_FALSE(second->bannerAdVisible);

    // The first popup found the banner showing, so its removal brings it back at once, even with
    // the second still open.
    PropertyManager::removeProperty("first");
    EXPECT_TRUE(AdAPI::bannerAdIsVisible());
    // Hidden by hand, so that a second popup that wrongly restored the banner would show up in the
    // last check.
    AdAPI::hideBannerAd();
    PropertyManager::removeProperty("second");
    EXPECT_FALSE(AdAPI::bannerAdIsVisible());
}

TEST_F(PopupTest, ACloseFromTheElementClosesItAndANewPopupOpensItAgain) {
    auto element = panel();
    auto popup = open(element, 0.68);
    loop.advance(600);
    // The event is sent from the element, not from the popup, and has the same effect as a removal
    // by id.
    element->dispatch(PopupProperty::CLOSE);
    EXPECT_EQ(PropertyManager::getProperty("gameOver"), nullptr);
    loop.advance(300);
    EXPECT_FALSE(element->onStage());
    EXPECT_TRUE(element->parent() == nullptr || !element->parent()->onStage());
    EXPECT_EQ(stage->numChildren(), 1u);  // only the scene is left

    auto again = open(element, 0.68);
    EXPECT_TRUE(element->onStage());
    EXPECT_EQ(element->parent(), again->uiContainer().get());
    loop.advance(600);
    EXPECT_DOUBLE_EQ(again->uiContainer()->width(), 255);
}

TEST_F(PopupTest, TheCoverTakesTapsAndClosesOnlyWhenAskedTo) {
    auto element = panel();
    int sceneTaps = 0;
    scene->on(rt::events::CLICK, [&](rt::Event&) { ++sceneTaps; });
    auto popup = open(element, 0.68);
    loop.advance(600);
    // The open panel covers x from 60 to 315 and y from 213.5 to 298.5. The scene lies under this
    // point and would count the tap if the cover let it through.
    tap({5, 5});  // on the cover, outside the panel
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_EQ(PropertyManager::getProperty("gameOver"), popup);

    auto other = panel();
    auto closing = open(other, 0.68, "outside", true);
    loop.advance(600);
    tap({5, 5});
    EXPECT_EQ(PropertyManager::getProperty("outside"), nullptr);
}

TEST_F(PopupTest, TapsReachTheElementWhileItIsStillGrowing) {
    auto element = panel();
    int presses = 0;
    element->on(rt::events::PRESS, [&](rt::Event&) { ++presses; });
    open(element, 0.68);
    loop.advance(100);
    // The panel grows out from the stage's middle, so this point is inside it at whatever size it
    // has reached.
    tap({187.5, 256});
    EXPECT_EQ(presses, 1);
}

TEST_F(PopupTest, OpeningUnderAHeldIdStartsClosingTheEarlierPopup) {
    auto first = open(panel(), 0.68);
    auto firstContainer = first->uiContainer();
    loop.advance(600);
    auto sound = soundNamed("whoosh");
    auto second = std::make_shared<PopupProperty>(false, sound, 0.68);
    PropertyManager::addProperty(box(100, 100), second, "gameOver");
    EXPECT_EQ(PropertyManager::getProperty("gameOver"), second);
    // The first popup has no sound, so the single entry comes from the second one opening.
    EXPECT_EQ(playedNames(), std::vector<std::string>{"whoosh"});
    loop.advance(300);
    EXPECT_FALSE(firstContainer->onStage());
    EXPECT_TRUE(second->uiContainer()->onStage());
}

TEST_F(PopupTest, AnEarlierClosingNeverTakesDownALaterOpeningOfTheSameBehaviour) {
    auto element = panel();
    auto popup = open(element, 0.68, "a");
    auto oldContainer = popup->uiContainer();
    loop.advance(600);
    PropertyManager::removeProperty("a");
    PropertyManager::addProperty(element, popup, "b");  // opened again while the first closing runs
    auto newContainer = popup->uiContainer();
    ASSERT_NE(newContainer, oldContainer);
    // Long enough for the old closing to end and the new opening to finish. If the end of the
    // closing acted on the popup's current container, the new one would be gone here.
    loop.advance(600);
    EXPECT_FALSE(oldContainer->onStage());
    EXPECT_TRUE(newContainer->onStage());
    EXPECT_EQ(popup->uiContainer(), newContainer);
    EXPECT_TRUE(element->onStage());
}

}  // namespace
