// The app-wall button: its set-up, the poll for the host's data, the icon rotation on the
// exact clock, its taps, debug mode, and that nothing runs once it is gone.
#include "modules/ad/AppStoreButton.h"

#include <map>

#include "PromotionFixture.h"
#include "layout/LayoutUtils.h"
#include "property/core/ClickSoundProperty.h"
#include "property/effect/BreatheProperty.h"
#include "property/utils/ExcludeSnapshotProperty.h"

namespace {

Value appWall(std::initializer_list<int> widths) {
    Value list = Value::list();
    for (int w : widths)
        list.push(Value::record({{"icon", std::string(PromotionTest::ICONS) + std::to_string(w)}}));
    return list;
}

struct Turn {
    std::string what;
    std::int64_t at;
    bool operator==(const Turn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Turn& t) {
    return out << t.what << " @" << t.at;
}

}  // namespace

class AppStoreButtonTest : public PromotionTest {
  protected:
    // A 45-point button at (100, 200) on the stage at 0 ms.
    std::shared_ptr<AppStoreButton> placed(int size = 45) {
        auto button = rt::make<AppStoreButton>(size);
        button->setPosition(100, 200);
        stage->addChild(button);
        return button;
    }

    // The icon on show: the child above the mask.
    static rt::PictureLoader* shownIcon(const AppStoreButton& b) {
        return b.numChildren() > 1 ? b.childAt(b.numChildren() - 1)->as<rt::PictureLoader>() : nullptr;
    }
    static std::string label(const rt::PictureLoader* icon) {
        return icon->content() ? std::to_string(icon->content()->image()->width) : "nothing";
    }

    // Steps the loop frame by frame up to the given time and notes when icons come and go (an
    // icon that leaves and comes back within one frame is told by its new arrival on the stage).
    std::vector<Turn> watch(const AppStoreButton& b, std::int64_t until) {
        std::vector<Turn> turns;
        std::map<const rt::PictureLoader*, int> arrivals;
        rt::ListenerGuard guard;
        auto count = [&](rt::PictureLoader* icon) {
            if (!icon || arrivals.count(icon)) return;
            arrivals[icon] = 0;
            guard.add(*icon, rt::events::ADDED_TO_STAGE, [&arrivals, icon](rt::Event&) { ++arrivals[icon]; });
        };
        rt::PictureLoader* shown = shownIcon(b);
        count(shown);
        int shownArrivals = shown ? arrivals[shown] : 0;
        while (loop.now() < until) {
            loop.advance(10);
            rt::PictureLoader* now = shownIcon(b);
            count(now);
            if (now == shown && (!now || arrivals[now] == shownArrivals)) continue;
            if (shown) turns.push_back({"out " + label(shown), loop.now()});
            if (now) turns.push_back({"in " + label(now), loop.now()});
            shown = now;
            shownArrivals = now ? arrivals[now] : 0;
        }
        return turns;
    }
};

struct SizeCase {
    int asked;
    bool pad;
    int points;
};

TEST_F(AppStoreButtonTest, IconSideInPointsAndDesignUnits) {
    const SizeCase cases[] = {{0, false, 50},  {-3, false, 50}, {0, true, 75}, {-3, true, 75},
                              {45, false, 45}, {45, true, 45},  {80, true, 80}};
    for (const auto& c : cases) {
        useScreen(c.pad);
        AppStoreButton button(c.asked);
        EXPECT_EQ(button.iconSize(), c.points) << c.asked << (c.pad ? " on a pad" : " on a phone");
        // Density 2 on a screen stretched x 2 across and x 3 down.
        EXPECT_DOUBLE_EQ(button.width(), c.points * 2 / 2.0);
        EXPECT_DOUBLE_EQ(button.height(), c.points * 2 / 3.0);
        button.setWidth(500);
        button.setHeight(500);
        button.setScale(3);
        EXPECT_DOUBLE_EQ(button.width(), c.points * 2 / 2.0);
        EXPECT_FALSE(button.visible());
    }
}

TEST_F(AppStoreButtonTest, SetUpOnTheNextFrame) {
    auto button = placed();
    EXPECT_FALSE(button->visible());
    EXPECT_TRUE(promotionCommands().empty());

    loop.advance(10);
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(promotionCommands(),
              (std::vector<std::string>{HostCommand::GOOGLE_ANALYTICS, HostCommand::HIDE_APP_STORE_LOGO}));
    EXPECT_EQ(tracked(), (std::vector<std::pair<std::string, Value>>{{"uappwall_init", Value()}}));
    // The rounded mask, centred: 45 points are 45 x 30 design units here.
    ASSERT_EQ(button->numChildren(), 1u);
    auto* mask = button->childAt(0)->as<rt::Shape>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(button->mask(), mask);
    ASSERT_EQ(mask->fills().size(), 1u);
    EXPECT_EQ(mask->fills()[0].kind, rt::Shape::Fill::Kind::RoundRect);
    EXPECT_DOUBLE_EQ(mask->fills()[0].cornerWidth, 15);
    EXPECT_NEAR(mask->width(), 45, 1e-9);
    EXPECT_NEAR(mask->height(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(mask->x(), -22.5);
    EXPECT_DOUBLE_EQ(mask->y(), -15);
    EXPECT_EQ(behavioursOf<ClickSoundProperty>(*button), 1);
    EXPECT_EQ(behavioursOf<BreatheProperty>(*button), 1);
    EXPECT_EQ(behavioursOf<ExcludeSnapshotProperty>(*button), 1);
}

TEST_F(AppStoreButtonTest, SetUpRunsOnceEvenWhenTheButtonLeftBeforeTheFrame) {
    auto first = placed();
    first->removeFromParent();
    stage->addChild(first);  // asked twice before the frame
    auto second = placed();  // and another button in the same frame
    first->removeFromParent();
    loop.advance(100);
    EXPECT_TRUE(first->visible());
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(tracked().size(), 2u);
    EXPECT_EQ(host.count(HostCommand::HIDE_APP_STORE_LOGO), 2u);
}

TEST_F(AppStoreButtonTest, RotationTimeline) {
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({1, 2, 3, 4, 5, 6, 7, 8}));
    auto button = placed();
    loop.advance(1000);
    EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), 0u);
    loop.advance(10);  // the first poll, a second after the set-up frame
    EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), 1u);
    // Five of the eight, in the host's order.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"http://icons.test/1", "http://icons.test/2", "http://icons.test/3",
                                        "http://icons.test/4", "http://icons.test/5"}));

    EXPECT_EQ(watch(*button, 24400), (std::vector<Turn>{{"in 1", 4000},
                                                        {"out 1", 8300},
                                                        {"in 2", 8300},
                                                        {"out 2", 12300},
                                                        {"in 3", 12300},
                                                        {"out 3", 16300},
                                                        {"in 4", 16300},
                                                        {"out 4", 20300},
                                                        {"in 5", 20300},
                                                        {"out 5", 24300},
                                                        {"in 1", 24300}}));
    // The poll stopped with the first list.
    EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), 1u);
}

TEST_F(AppStoreButtonTest, IconsFadeAndFillTheMask) {
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({20}));
    auto button = placed();
    runTo(4000);
    auto* icon = shownIcon(*button);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->alpha(), 0);
    runTo(4150);
    EXPECT_GT(icon->alpha(), 0);
    EXPECT_LT(icon->alpha(), 1);
    runTo(4300);
    EXPECT_EQ(icon->alpha(), 1);
    // Stretched into the mask's square, whatever the picture's own proportions (20 x 8).
    EXPECT_NEAR(icon->width(), 45, 1e-9);
    EXPECT_NEAR(icon->height(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(icon->x(), -22.5);
    EXPECT_DOUBLE_EQ(icon->y(), -15);
    EXPECT_TRUE(icon->content()->smoothing());

    // A new size lays the mask and the icon out again.
    button->setIconSize(60);
    EXPECT_NEAR(icon->width(), 60, 1e-9);
    EXPECT_NEAR(button->childAt(0)->height(), 40, 1e-9);
}

TEST_F(AppStoreButtonTest, OneIconGoesOutAndComesBackEveryTurn) {
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({7}));
    auto button = placed();
    EXPECT_EQ(watch(*button, 12400),
              (std::vector<Turn>{
                  {"in 7", 4000}, {"out 7", 8300}, {"in 7", 8300}, {"out 7", 12300}, {"in 7", 12300}}));
}

TEST_F(AppStoreButtonTest, WhatIsNotAListIsNoDataAndThePollGoesOn) {
    const Value answers[] = {Value(), Value::list(), Value::record({{"icon", "http://icons.test/1"}}),
                             Value("http://icons.test/1"), Value(3)};
    for (const Value& answer : answers) {
        SCOPED_TRACE(answer.debugText());
        host.answer(HostCommand::GET_APP_STORE_DATA, answer);
        host.forget();
        auto button = placed();
        runTo(loop.now() + 3010);
        button->removeFromParent();  // off the stage the poll still goes on
        runTo(loop.now() + 2000);
        EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), 5u);
        EXPECT_EQ(shownIcon(*button), nullptr);
        EXPECT_TRUE(asked.empty());
    }
}

TEST_F(AppStoreButtonTest, DataLateInTheHost) {
    host.answerWith(HostCommand::GET_APP_STORE_DATA,
                    [this](const Value&) { return loop.now() >= 4500 ? appWall({3}) : Value::list(); });
    auto button = placed();
    runTo(6000);
    EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), 5u);  // at 1010, 2010 ... 5010
    EXPECT_EQ(asked.size(), 1u);
    // The data comes without a turn of its own: the first icon waits for the next tick.
    EXPECT_EQ(watch(*button, 8010), (std::vector<Turn>{{"in 3", 8000}}));
}

TEST_F(AppStoreButtonTest, UnusableEntriesKeepTheirTurnAndShowNothing) {
    Value list = Value::list({Value::record({{"icon", "http://icons.test/1"}}), Value::record({{"icon", 5}}),
                              Value("not a record"), Value::record({{"icon", "http://elsewhere.test/4"}}),
                              Value::record({{"icon", "file:///etc/hostname"}}), Value::record({})});
    host.answer(HostCommand::GET_APP_STORE_DATA, list);
    auto button = placed();
    EXPECT_EQ(watch(*button, 20400), (std::vector<Turn>{{"in 1", 4000},
                                                        {"out 1", 8300},
                                                        {"in nothing", 8300},
                                                        {"out nothing", 12300},
                                                        {"in nothing", 12300},
                                                        {"out nothing", 16300},
                                                        {"in nothing", 16300},
                                                        {"out nothing", 20300},
                                                        {"in nothing", 20300}}));
    // Only the two web addresses went out; the file address was refused before any load.
    EXPECT_EQ(asked, (std::vector<std::string>{"http://icons.test/1", "http://elsewhere.test/4"}));
    EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), 1u);
}

TEST_F(AppStoreButtonTest, ComingBackWhileAnIconIsOnShow) {
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({1, 2, 3}));
    auto button = placed();
    runTo(5000);
    button->removeFromParent();
    EXPECT_TRUE(watch(*button, 9000).empty());  // the rotation rests off the stage
    stage->addChild(button);
    EXPECT_EQ(watch(*button, 13400),
              (std::vector<Turn>{{"out 1", 9300}, {"in 2", 9300}, {"out 2", 13300}, {"in 3", 13300}}));
}

TEST_F(AppStoreButtonTest, LeavingDuringAFadeOut) {
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({1, 2, 3}));
    auto button = placed();
    runTo(8100);
    button->removeFromParent();
    EXPECT_EQ(watch(*button, 20000), (std::vector<Turn>{{"out 1", 8300}, {"in 2", 8300}}));
    EXPECT_EQ(shownIcon(*button)->alpha(), 1);
}

TEST_F(AppStoreButtonTest, ATapTracksAndOpensTheAppWall) {
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({9}));
    auto button = placed();
    runTo(4300);  // a tap needs something drawn under it: the first icon
    host.forget();
    tap({100, 200});
    EXPECT_EQ(promotionCommands(),
              (std::vector<std::string>{HostCommand::GOOGLE_ANALYTICS, HostCommand::OPEN_APP_STORE}));
    EXPECT_EQ(tracked(), (std::vector<std::pair<std::string, Value>>{{"uappwall_click", Value()}}));
}

TEST_F(AppStoreButtonTest, DebugModeIsAGreySquareThatSendsNothing) {
    startDebugRun();
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({1, 2}));
    auto button = placed();
    loop.advance(10);
    EXPECT_TRUE(button->visible());
    ASSERT_EQ(button->numChildren(), 1u);
    auto* square = button->childAt(0)->as<rt::Shape>();
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->fills().size(), 1u);
    const auto& fill = square->fills()[0];
    EXPECT_EQ(fill.color, 0x999999u);
    EXPECT_DOUBLE_EQ(fill.alpha, 0.8);
    // 45 design units, not converted from points.
    EXPECT_EQ(fill.rect, (rt::Rect{-22.5, -22.5, 45, 45}));

    runTo(20000);
    tap({100, 200});
    button->setIconSize(60);
    EXPECT_TRUE(promotionCommands().empty());
    EXPECT_EQ(button->numChildren(), 1u);
    EXPECT_EQ(button->childAt(0), square);
    EXPECT_EQ(behavioursOf<BreatheProperty>(*button), 0);
    EXPECT_EQ(behavioursOf<ClickSoundProperty>(*button), 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(AppStoreButtonTest, NothingRunsOnceTheButtonIsGone) {
    host.answer(HostCommand::GET_APP_STORE_DATA, Value());
    {
        auto waiting = placed();  // still polling
        auto beforeSetUp = placed();
        runTo(2500);
        waiting->removeFromParent();
        beforeSetUp->removeFromParent();
    }
    const auto polls = host.count(HostCommand::GET_APP_STORE_DATA);
    {
        auto unborn = placed();  // destroyed before its set-up frame
        unborn->removeFromParent();
    }
    host.answer(HostCommand::GET_APP_STORE_DATA, appWall({1, 2}));
    {
        auto fading = placed();
        runTo(loop.now() + 8100);  // mid fade-out, with a load done and the timers running
        fading->removeFromParent();
    }
    runTo(loop.now() + 20000);
    EXPECT_EQ(host.count(HostCommand::GET_APP_STORE_DATA), polls + 1);  // the fading button's one poll
    EXPECT_EQ(tracked().size(), 3u);                                    // no set-up for the unborn one
    EXPECT_TRUE(errors.empty()) << errors.front();
}
