// The start screen: its building (commands, layout on a phone, a tall phone and a PC) and its
// start button, which answers only once the host is ready or 3 s have passed.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "frontend/GameCoreEvent.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "layout/GameInfo.h"
#include "modules/ad/AppStoreButton.h"
#include "modules/ad/ShortcutButton.h"

namespace {

class StartScreenTest : public FrontTest {
  protected:
    StartGameScene& start() { return *game->startScene(); }
    rt::DisplayObject* startButton() { return find("startBtn"); }
    int starts = 0;
    void countStarts() {
        start().on(GameCoreEvent::START_GAME, [this](rt::Event&) { ++starts; });
    }
};

TEST_F(StartScreenTest, IsTheBottomOfTheStackShownAtOnceWithTheBannerAndLogoHidden) {
    launch();
    ASSERT_EQ(stack(), std::vector<rt::DisplayObject*>{game->startScene()});
    EXPECT_EQ(game->stackEntry(0)->x(), 0);
    EXPECT_EQ(game->stackEntry(0)->stillPicture(), nullptr);
    EXPECT_EQ(commands(), (std::vector<std::string>{"TALLOMIR_HIDE_APP_STORE_LOGO", "banner(false)"}));
    // Bottom to top: background, figure, title, shortcut, app-wall button, buttons art.
    ASSERT_EQ(start().numChildren(), 6u);
    EXPECT_NE(start().childAt(3)->as<ShortcutButton>(), nullptr);
    EXPECT_NE(start().childAt(4)->as<AppStoreButton>(), nullptr);
    EXPECT_NE(find("startBtn", start().childAt(5)), nullptr);
}

struct Readiness {
    const char* name;
    int installAfterMs;        // 0: there from the start; -1: no host
    std::int64_t silentUntil;  // a tap at this time does nothing
    std::int64_t answersAt;    // a tap from this time on starts the game
};

class StartButtonReadiness : public StartScreenTest, public ::testing::WithParamInterface<Readiness> {};

TEST_P(StartButtonReadiness, AnswersOnlyOnceTheHostIsReadyOrThreeSecondsHavePassed) {
    const Readiness r = GetParam();
    HostSlot::clear();
    RecordingHost late;
    if (r.installAfterMs == 0) late.install();
    if (r.installAfterMs > 0) late.installAfter(r.installAfterMs);
    launch();
    countStarts();
    wait(r.silentUntil);
    tap(startButton());
    wait(10);
    EXPECT_EQ(starts, 0) << "an early tap";
    EXPECT_FALSE(start().startEnabled());
    // The early tap is not remembered when the button starts to answer.
    wait(r.answersAt - r.silentUntil - 10);
    EXPECT_TRUE(start().startEnabled());
    EXPECT_EQ(starts, 0);
    tap(startButton());
    EXPECT_EQ(starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, StartButtonReadiness,
                         ::testing::Values(Readiness{"ReadyAtOnce", 0, 50, 100},
                                           Readiness{"ReadyAfterTheFirstSecond", 1000, 950, 1100},
                                           Readiness{"NoHost", -1, 2950, 3000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartScreenTest, EachStartShowsTheBannerThenStartsAndAfterGoingBackAnswersAtOnce) {
    launch();
    countStarts();
    wait(100);
    forgetCommands();
    tap(startButton());
    EXPECT_EQ(newCommands(), std::vector<std::string>{"banner(true)"});
    EXPECT_EQ(starts, 1);
    wait(400);
    // Back from the level-select screen: the same start screen, answering at once.
    tap(find("AssetshomeBtn", game->levelsScene()));
    wait(400);
    EXPECT_EQ(stack(), std::vector<rt::DisplayObject*>{game->startScene()});
    forgetCommands();
    tap(startButton());
    EXPECT_EQ(newCommands(), std::vector<std::string>{"banner(true)"});
    EXPECT_EQ(starts, 2);
}

TEST_F(StartScreenTest, RateButtonOpensTheRatingPageOnceTheHostIsReady) {
    launch();
    wait(100);
    forgetCommands();
    tap(find("rateBtn"));
    EXPECT_EQ(newCommands(), std::vector<std::string>{"TALLOMIR_RATE_ME"});
}

TEST_F(StartScreenTest, LaysOutFigureTitleAndButtonsOnAPhone) {
    launch();
    const double sh = GameInfo::stageScaleY;  // device pixels per design unit
    const double d = GameInfo::dpiScaleFactor;
    rt::DisplayObject* figure = start().childAt(1);
    EXPECT_NEAR(figure->height(), 0.8 * H, 1e-9);
    EXPECT_NEAR(figure->x() + figure->width() / 2, W / 2, 1e-9);
    EXPECT_NEAR(figure->y() + figure->height(), H, 1e-9);
    rt::DisplayObject* title = start().childAt(2);
    EXPECT_NEAR(title->width(), 0.9 * W, 1e-9);
    EXPECT_NEAR(title->x() + title->width() / 2, W / 2, 1e-9);
    EXPECT_NEAR(title->y(), 20 * d / sh, 1e-9);
    rt::DisplayObject* shortcut = start().childAt(3);
    EXPECT_NEAR(shortcut->x(), W - 60 * d / sh, 1e-9);
    EXPECT_NEAR(shortcut->y(), H - 50 * d / sh * 2.6, 1e-9);
    rt::DisplayObject* appWall = start().childAt(4);
    EXPECT_NEAR(appWall->x(), W - 60 * d / sh, 1e-9);
    EXPECT_NEAR(appWall->y(), H - 50 * d / sh, 1e-9);
    // Off a PC the rate button stands 20 units from the left edge, level with the shortcut.
    rt::DisplayObject* rate = find("rateBtn");
    EXPECT_NEAR(rate->stageBounds().left(), 20, 0.5);
    EXPECT_NEAR(rate->y(), shortcut->y(), 1e-9);
}

TEST_F(StartScreenTest, OnAPcTheRateButtonKeepsItsPlaceInTheArt) {
    facts.osName = "windows 11";
    applyFacts();
    launch();
    rt::DisplayObject* rate = find("rateBtn");
    EXPECT_EQ(rate->x(), 48);
    EXPECT_EQ(rate->y(), 447);
}

TEST_F(StartScreenTest, OnATallPhoneTheFigureIsCappedToTheDesignWidthKeepingItsShape) {
    facts.fullScreenWidth = 720;
    facts.fullScreenHeight = 1600;
    applyFacts();
    launch();
    rt::DisplayObject* figure = start().childAt(1);
    // Fitted to 0.8 of the height it would be wider than the design area, so it is scaled down.
    const double shapeOnScreen =
        (figure->width() * GameInfo::stageScaleX) / (figure->height() * GameInfo::stageScaleY);
    EXPECT_NEAR(figure->width(), W, 1e-9);
    EXPECT_LT(figure->height(), 0.8 * H);
    EXPECT_NEAR(shapeOnScreen, 300.0 / 400.0, 1e-9);  // the art's own proportions
    EXPECT_NEAR(figure->y() + figure->height(), H, 1e-9);
}

}  // namespace
