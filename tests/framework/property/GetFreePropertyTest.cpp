#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BehaviourFixture.h"
#include "api/AdAPI.h"
#include "api/HostCommands.h"
#include "host/RecordingHost.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/DragableProperty.h"
#include "property/core/GetFreeProperty.h"

namespace {

// An item at (10, 10) of 100 x 50 with a badge beside it on top (overlapping its right end).
class BadgeTest : public BehaviourTest {
  protected:
    BadgeTest() {
        item = box(100, 50, 10, 10);
        badge = box(30, 30, 90, 0);
        item->on(rt::events::CLICK, [this](rt::Event&) { ++itemClicks; });
    }
    std::shared_ptr<GetFreeProperty> attachBadge(const std::string& id = "", bool oneTime = false) {
        auto property = std::make_shared<GetFreeProperty>(badge, id, false, oneTime);
        PropertyManager::addProperty(item, property);
        return property;
    }
    std::size_t adRequests() const { return host.count(HostCommand::SHOW_EMBED_UI_AD); }

    RecordingHost host;
    std::shared_ptr<rt::Sprite> item;
    std::shared_ptr<rt::Sprite> badge;
    int itemClicks = 0;
};

TEST_F(BadgeTest, TheFirstTapAsksForAnAdAndTheItemStillActsWithoutPressFeel) {
    host.install();
    auto button = std::make_shared<ButtonProperty>(soundNamed("tap"));
    PropertyManager::addProperty(item, button);
    attachBadge();

    tap({100, 20});  // on the badge, which lets the pointer through to the item
    EXPECT_EQ(adRequests(), 1u);
    EXPECT_FALSE(badge->visible());
    EXPECT_EQ(itemClicks, 1);
    loop.advance(300);
    EXPECT_DOUBLE_EQ(item->width(), 100);  // the button never heard the press
    EXPECT_TRUE(audio->plays.empty());
    EXPECT_EQ(PropertyManager::size(), 1u);  // only the button is left

    stage->pointerDown({20, 20});
    loop.advance(200);
    EXPECT_DOUBLE_EQ(item->width(), 80);
    stage->pointerUp({20, 20});
    EXPECT_EQ(playedNames(), std::vector<std::string>{"tap"});
    EXPECT_EQ(adRequests(), 1u);
}

TEST_F(BadgeTest, ADraggedItemMovesOnlyFromTheSecondPress) {
    host.install();
    auto drag = std::make_shared<DragableProperty>(false, true);
    PropertyManager::addProperty(item, drag);
    attachBadge();

    stage->pointerDown({20, 20});
    EXPECT_FALSE(drag->isDragging());
    stage->pointerMove({200, 200});
    EXPECT_DOUBLE_EQ(item->x(), 10);
    stage->pointerUp({200, 200});
    EXPECT_EQ(adRequests(), 1u);
    EXPECT_FALSE(badge->visible());

    stage->pointerDown({20, 20});
    EXPECT_TRUE(drag->isDragging());
    stage->pointerUp({20, 20});
}

// A press that began on another item ends over the badged item, which is drawn above it: the
// release belongs to that other item's behaviour, and the badge lets it pass untouched.
TEST_F(BadgeTest, AReleaseEndingAnotherItemsPressOrDragReachesThatItem) {
    host.install();
    auto tool = box(40, 40, 200, 200);
    auto drag = std::make_shared<DragableProperty>(false, true);
    PropertyManager::addProperty(tool, drag);
    auto button = box(40, 40, 300, 200);
    auto buttonFeel = std::make_shared<ButtonProperty>(soundNamed("tap"));
    PropertyManager::addProperty(button, buttonFeel);
    stage->addChild(item);  // the badged item above them both
    stage->addChild(badge);
    attachBadge();

    stage->pointerDown({210, 210});
    ASSERT_TRUE(drag->isDragging());
    stage->pointerMove({30, 30});
    stage->pointerUp({30, 30});  // over the badged item
    EXPECT_FALSE(drag->isDragging());
    EXPECT_DOUBLE_EQ(tool->x(), 200);  // back in its slot
    EXPECT_DOUBLE_EQ(tool->y(), 200);
    stage->pointerMove({60, 400});
    EXPECT_DOUBLE_EQ(tool->x(), 200);  // no longer following the pointer
    tap({210, 210});
    EXPECT_DOUBLE_EQ(tool->x(), 200);
    EXPECT_DOUBLE_EQ(tool->y(), 200);

    stage->pointerDown({310, 210});
    loop.advance(200);
    EXPECT_DOUBLE_EQ(button->width(), 32);
    stage->pointerUp({30, 30});  // over the badged item
    loop.advance(300);
    EXPECT_DOUBLE_EQ(button->width(), 40);  // sprung back, with its sound
    EXPECT_EQ(playedNames(), std::vector<std::string>{"tap"});

    // None of that was the badge's own tap: it still waits for its press.
    EXPECT_EQ(itemClicks, 0);
    EXPECT_EQ(adRequests(), 0u);
    EXPECT_TRUE(badge->visible());
    tap({20, 20});
    EXPECT_EQ(adRequests(), 1u);
}

TEST_F(BadgeTest, WithTheHostNotReadyTheBadgeGoesAwayWithoutARequest) {
    auto property = attachBadge();
    tap({20, 20});
    EXPECT_FALSE(badge->visible());
    EXPECT_EQ(property->ui(), nullptr);
    host.install();
    loop.advance(200);  // the bridge finds the host; nothing about an ad was waiting
    EXPECT_EQ(adRequests(), 0u);
    EXPECT_TRUE(host.installed());
}

TEST_F(BadgeTest, AdvertisingTurnedOffBeforeTheAttachHidesTheBadgeAtOnce) {
    AdAPI::noMoreAds();
    auto property = attachBadge();
    EXPECT_FALSE(badge->visible());
    EXPECT_EQ(property->ui(), nullptr);
    EXPECT_EQ(PropertyManager::size(), 0u);
    tap({20, 20});
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(BadgeTest, TheNoMoreAdsCommandTakesEveryBadgeAwayAtOnce) {
    auto other = box(50, 50, 200, 200);
    auto otherBadge = box(20, 20, 200, 200);
    attachBadge();
    PropertyManager::addProperty(other, std::make_shared<GetFreeProperty>(otherBadge));
    ASSERT_EQ(PropertyManager::size(), 2u);

    AdAPI::noMoreAds();  // the host is not even there yet
    EXPECT_FALSE(badge->visible());
    EXPECT_FALSE(otherBadge->visible());
    EXPECT_EQ(PropertyManager::size(), 0u);
}

TEST_F(BadgeTest, ABadgeIdUsedBeforeInThisRunDoesNotComeBack) {
    host.install();
    attachBadge("clothes3");
    tap({20, 20});

    auto again = box(30, 30, 90, 0);
    auto property = std::make_shared<GetFreeProperty>(again, "clothes3");
    PropertyManager::addProperty(item, property);
    EXPECT_FALSE(again->visible());
    EXPECT_EQ(property->ui(), nullptr);

    GetFreeProperty::resetShownIdsForTests();  // a new run
    auto fresh = box(30, 30, 90, 0);
    auto property2 = std::make_shared<GetFreeProperty>(fresh, "clothes3");
    PropertyManager::addProperty(item, property2);
    EXPECT_TRUE(fresh->visible());
    EXPECT_NE(property2->ui(), nullptr);
}

TEST_F(BadgeTest, WithoutABadgeThePressIsHandledTheSameWay) {
    host.install();
    auto property = std::make_shared<GetFreeProperty>();
    PropertyManager::addProperty(item, property);
    int presses = 0;
    item->on(rt::events::PRESS, [&](rt::Event&) { ++presses; });
    tap({20, 20});
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(adRequests(), 1u);
    tap({20, 20});
    EXPECT_EQ(presses, 1);
}

TEST_F(BadgeTest, ARemovalBeforeUseLeavesTheBadgeShownAndTheItemFree) {
    host.install();
    attachBadge();
    PropertyManager::removeProperty(item.get());
    EXPECT_TRUE(badge->visible());
    tap({20, 20});
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(adRequests(), 0u);
}

TEST_F(BadgeTest, OneTimeModeAlternatesAdTapsAndFreeTaps) {
    host.install();
    auto property = attachBadge("", true);
    tap({20, 20});
    EXPECT_EQ(adRequests(), 1u);
    EXPECT_EQ(itemClicks, 0);  // the whole tap was stopped
    EXPECT_FALSE(badge->visible());
    tap({20, 20});
    EXPECT_EQ(itemClicks, 1);
    EXPECT_TRUE(badge->visible());
    tap({20, 20});
    EXPECT_EQ(adRequests(), 2u);
    EXPECT_EQ(itemClicks, 1);
    EXPECT_NE(property->ui(), nullptr);
}

TEST_F(BadgeTest, OnTheStageOnlyPressesWithinTheItemCount) {
    host.install();
    auto property = std::make_shared<GetFreeProperty>(badge, "", true);
    PropertyManager::addProperty(item, property);
    int stagePresses = 0;
    stage->on(rt::events::PRESS, [&](rt::Event&) { ++stagePresses; });

    tap({300, 300});  // outside the item: passes untouched
    EXPECT_EQ(stagePresses, 1);
    EXPECT_TRUE(badge->visible());
    tap({20, 20});  // the item's own listeners heard it first; the stage's others do not
    EXPECT_EQ(itemClicks, 1);
    EXPECT_EQ(stagePresses, 1);
    EXPECT_EQ(adRequests(), 1u);
    EXPECT_FALSE(badge->visible());
    EXPECT_EQ(property->ui(), nullptr);
}

}  // namespace
