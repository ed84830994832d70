// The end panel, opened 2000 ms after a level's third scene ends: home goes back to level select
// with one advertisement and one tracking record; replay and next play the same level again from
// scene one; a text does nothing and any other clip acts as replay. A level that leaves takes an
// open panel with it.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "frontend/EndPanel.h"
#include "frontend/FrontendArt.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/GameEvent.h"
#include "game/LoaderModule.h"
#include "property/PropertyManager.h"
#include "property/core/PopupProperty.h"
#include "rt/clip.h"

namespace {

class EndPanelTest : public FrontTest {
  protected:
    EndPanelTest() {
        toLevelSelect();
        enterLevel(1);
        shownAt = app.loop().now();
        toSceneThree();
        playMiniGame(true);
        forgetCommands();
        for (const char* type : {GameEvent::LEVEL_COMPLETE, GameEvent::LEVEL_RESET, GameEvent::NEXT_LEVEL})
            game->on(type, [this](rt::Event& e) { heard.push_back(e.type()); });
    }
    rt::DisplayObject* panelArt() const { return game->endPanel() ? game->endPanel()->art() : nullptr; }
    rt::DisplayObject* panelPart(const char* name) const { return find(name, panelArt()); }
    bool popupOpen() const { return PropertyManager::getProperty(EndPanel::POPUP_ID) != nullptr; }

    std::int64_t shownAt = 0;
    std::vector<std::string> heard;
};

TEST_F(EndPanelTest, OpensAsAPopUpWithItsSoundInsideTheLevel) {
    const std::size_t plays = app.audio().plays.size();
    finishLevel();
    ASSERT_NE(game->endPanel(), nullptr);
    EXPECT_EQ(game->endPanel()->parent(), game->currentLevel()->content());
    EXPECT_TRUE(popupOpen());
    EXPECT_TRUE(panelArt()->onStage());
    EXPECT_EQ(newCommands(), std::vector<std::string>{"banner(false)"});
    bool sounded = false;
    for (std::size_t i = plays; i < app.audio().plays.size(); ++i)
        sounded = sounded || app.audio().plays[i].name == frontend_art::kEndPanelSound;
    EXPECT_TRUE(sounded);
    // Fitted to 0.68 of the design width, centred.
    const rt::Rect r = panelArt()->stageBounds();
    EXPECT_NEAR(r.width, std::trunc(0.68 * W), 1);
    EXPECT_NEAR(r.center().x, W / 2, 1);
    EXPECT_NEAR(r.center().y, H / 2, 1);
}

TEST_F(EndPanelTest, HomeTracksTheLevelAndGoesBackToLevelSelect) {
    finishLevel();
    const std::int64_t played = app.loop().now() - shownAt;
    forgetCommands();
    tap(panelPart("home_btn"));
    EXPECT_EQ(newCommands(), (std::vector<std::string>{"ad", "banner(true)", "track(ulevelcomp_time)"}));
    EXPECT_EQ(heard, std::vector<std::string>{GameEvent::LEVEL_COMPLETE});
    ASSERT_EQ(levelTracks().size(), 2u);  // the mini game's, then the level's
    EXPECT_EQ(levelTracks()[1], Value::record({{"id", "PV027_Pramvale_1"},
                                               {"value", std::to_string((played + 999) / 1000) + "s"}}));
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(game->endPanel(), nullptr);
    wait(400);
    EXPECT_EQ(stack(), (std::vector<rt::DisplayObject*>{game->startScene(), game->levelsScene()}));
    EXPECT_EQ(game->currentLevel(), nullptr);
}

class ReplayButtons : public EndPanelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReplayButtons, PlayTheSameLevelAgainFromSceneOneWithoutTracking) {
    finishLevel();
    LevelModule* loader = game->currentLevel();
    const int made = frontModuleLog().levelsMade;
    forgetCommands();
    tap(panelPart(GetParam()));
    EXPECT_EQ(newCommands(), (std::vector<std::string>{"ad", "banner(true)"}));
    EXPECT_EQ(heard, std::vector<std::string>{GameEvent::LEVEL_RESET});
    EXPECT_FALSE(popupOpen());
    // No slide: the same entry shows its loading screen, then scene one of a fresh load.
    EXPECT_EQ(game->currentLevel(), loader);
    EXPECT_EQ(stack().back(), loader);
    EXPECT_EQ(game->stackEntry(2)->x(), 0);
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(LoaderModule::loadingBackground()->parent(), loader);
    wait(LoaderModule::LOAD_DELAY_MS + 20);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->sceneNumber(), 1);
    EXPECT_EQ(frontModuleLog().levelsMade, made + 1);
    EXPECT_EQ(levelTracks().size(), 1u);  // the mini game's only
}

INSTANTIATE_TEST_SUITE_P(ReplayAndNext, ReplayButtons, ::testing::Values("replay_btn", "next_btn"));

TEST_F(EndPanelTest, ATextDoesNothingAndAnyOtherClipActsAsReplay) {
    finishLevel();
    forgetCommands();
    rt::DisplayObject* text = nullptr;
    for (const auto& child : panelArt()->as<rt::Container>()->children())
        if (child->as<rt::TextField>()) text = child.get();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(stage.objectUnder(text->stageBounds().center()), text);
    tap(text);
    // The panel's own picture is no clip either.
    tapAt(panelArt()->stageBounds().center());
    EXPECT_TRUE(newCommands().empty());
    EXPECT_TRUE(popupOpen());
    EXPECT_TRUE(heard.empty());

    auto other = rt::make<rt::Clip>();
    auto drawn = rt::make<rt::Shape>();
    drawn->fillRect({0, 0, 30, 30}, 0xFFC94D);
    other->addChild(drawn);
    panelArt()->as<rt::Container>()->addChild(other);
    tap(other.get());
    EXPECT_EQ(newCommands(), (std::vector<std::string>{"ad", "banner(true)"}));
    EXPECT_EQ(heard, std::vector<std::string>{GameEvent::LEVEL_RESET});
}

TEST_F(EndPanelTest, AnswersOnlyItsFirstChoice) {
    finishLevel();
    rt::DisplayObject* home = panelPart("home_btn");
    rt::DisplayObject* replay = panelPart("replay_btn");
    const rt::Point replayAt = replay->stageBounds().center();
    tap(home);
    tapAt(replayAt);  // where replay was, during the slide back
    EXPECT_EQ(heard, std::vector<std::string>{GameEvent::LEVEL_COMPLETE});
    wait(400);
    EXPECT_EQ(game->currentLevel(), nullptr);
}

TEST_F(EndPanelTest, ALevelLeavingBeforeItsEndOpensNoPanel) {
    // Home tapped just after the last care: the level slides out as its end comes due.
    tap(inLevel("finishBtn"));
    wait(1100);
    tap(inLevel("homeBtn"));
    wait(FrontTestLevel::QUIT_DELAY_MS);  // the level starts to leave...
    EXPECT_EQ(stack().size(), 2u);
    wait(250);  // ...and its end comes due during the slide
    EXPECT_EQ(game->endPanel(), nullptr);
    EXPECT_FALSE(popupOpen());
    wait(200);
    EXPECT_EQ(game->currentLevel(), nullptr);
    EXPECT_FALSE(popupOpen());
}

TEST_F(EndPanelTest, AnOpenPanelGoesWithItsLevelWhenTheLevelLeaves) {
    // Home tapped just before the end: the panel opens, then the level's quit comes.
    tap(inLevel("finishBtn"));
    wait(1500);
    tap(inLevel("homeBtn"));
    wait(510);
    ASSERT_NE(game->endPanel(), nullptr);
    rt::DisplayObject* art = panelArt();
    ASSERT_TRUE(art->onStage());
    wait(FrontTestLevel::QUIT_DELAY_MS - 500);
    EXPECT_EQ(stack().size(), 2u);
    EXPECT_FALSE(popupOpen());
    EXPECT_EQ(game->endPanel(), nullptr);
    wait(410);
    EXPECT_EQ(game->currentLevel(), nullptr);
    // Nothing of it is left over the level-select screen: the next tap reaches a level button.
    forgetCommands();
    tap(find("level_2", game->levelsScene()));
    EXPECT_EQ(game->currentLevel()->levelID(), "level_2");
}

TEST_F(EndPanelTest, APreCompleteWithNoLevelOnTopAddsNothing) {
    tap(inLevel("homeBtn"));
    wait(FrontTestLevel::QUIT_DELAY_MS + 410);
    ASSERT_EQ(game->currentLevel(), nullptr);
    // As a late report would arrive from a module that is gone.
    game->dispatch(GameEvent(GameEvent::LEVEL_PRE_COMPLETE));
    EXPECT_EQ(game->endPanel(), nullptr);
    EXPECT_FALSE(popupOpen());
}

}  // namespace
