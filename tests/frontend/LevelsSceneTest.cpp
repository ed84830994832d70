// The level-select screen: each level button, the transparent ones included, sends its own name
// with one advertisement request; home asks for an advertisement, hides the banner and goes
// back; the music switch silences every track until switched on again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FrontFixture.h"
#include "frontend/FrontendArt.h"
#include "frontend/GameCoreEvent.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/GameBackgroundSoundManager.h"
#include "game/SoundControllerButtonProperty.h"
#include "layout/GameInfo.h"
#include "rt/clip.h"

namespace {

class LevelsSceneTest : public FrontTest {
  protected:
    LevelsSceneTest() {
        toLevelSelect();
        wait(20);  // the promotion buttons set themselves up on the next frame
        forgetCommands();
        screen().on(GameCoreEvent::LEVEL_SELECTED, [this](rt::Event& e) {
            selected.push_back(dynamic_cast<GameCoreEvent&>(e).data().asText());
        });
    }
    LevelsScene& screen() { return *game->levelsScene(); }
    rt::DisplayObject* button(int n) { return find("level_" + std::to_string(n), &screen()); }
    rt::Clip* musicButton() { return findAs<rt::Clip>("AssetsSoundbtn", &screen()); }
    int clicks() {
        int n = 0;
        for (const auto& p : app.audio().plays) n += p.name == "Sound_Click1";
        return n;
    }
    std::vector<std::string> selected;
};

TEST_F(LevelsSceneTest, LevelsTwoToFourAreTransparentButTakeTaps) {
    EXPECT_EQ(button(1)->alpha(), 1);
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(button(n)->alpha(), 0) << n;
    // The selector is centred on the design area.
    const rt::Rect r = screen().levelSelector()->stageBounds();
    EXPECT_NEAR(r.center().x, W / 2, 0.5);
    EXPECT_NEAR(r.center().y, H / 2, 0.5);
}

class LevelButtons : public LevelsSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelButtons, SendTheirOwnNameAfterOneAdvertisementRequest) {
    const int n = GetParam();
    const int clicksBefore = clicks();
    tap(button(n));
    EXPECT_EQ(selected, std::vector<std::string>{"level_" + std::to_string(n)});
    EXPECT_EQ(newCommands(), std::vector<std::string>{"ad"});
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(game->currentLevel()->levelID(), "level_" + std::to_string(n));
}

INSTANTIATE_TEST_SUITE_P(OneToFour, LevelButtons, ::testing::Values(1, 2, 3, 4));

TEST_F(LevelsSceneTest, ATapOnSomethingInsideAButtonSendsTheButtonsName) {
    // Level one's number badge is a text field inside its button.
    rt::DisplayObject* badge = nullptr;
    for (const auto& child : button(1)->as<rt::Container>()->children())
        if (child->as<rt::TextField>()) badge = child.get();
    ASSERT_NE(badge, nullptr);
    ASSERT_EQ(stage.objectUnder(badge->stageBounds().center()), badge);
    tap(badge);
    EXPECT_EQ(selected, std::vector<std::string>{"level_1"});
}

TEST_F(LevelsSceneTest, ItsEventsDoNotBubbleToTheMainModule) {
    int heard = 0;
    game->on(GameCoreEvent::LEVEL_SELECTED, [&](rt::Event&) { ++heard; });
    stage.on(GameCoreEvent::GO_BACK, [&](rt::Event&) { ++heard; });
    tap(button(2));
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(heard, 0);
}

TEST_F(LevelsSceneTest, HomeAsksForAnAdvertisementHidesTheBannerAndGoesBack) {
    int backs = 0;
    screen().on(GameCoreEvent::GO_BACK, [&](rt::Event&) { ++backs; });
    tap(find("AssetshomeBtn", &screen()));
    EXPECT_EQ(newCommands(), (std::vector<std::string>{"ad", "banner(false)"}));
    EXPECT_EQ(backs, 1);
    wait(400);
    EXPECT_EQ(stack(), std::vector<rt::DisplayObject*>{game->startScene()});
}

TEST_F(LevelsSceneTest, EachNewArrivalMakesLevelsTwoToFourTransparentAgain) {
    tap(find("AssetshomeBtn", &screen()));
    wait(400);
    button(3)->setAlpha(1);
    tap(find("startBtn"));
    wait(410);
    EXPECT_EQ(game->stackElement(1), &screen());  // the same screen, pushed again
    EXPECT_EQ(button(3)->alpha(), 0);
    EXPECT_EQ(button(1)->alpha(), 1);
}

TEST_F(LevelsSceneTest, MusicSwitchSilencesEveryTrackButNotTheEffects) {
    ASSERT_NE(musicButton(), nullptr);
    EXPECT_EQ(musicButton()->currentFrame(), 1);
    tap(musicButton());
    wait(310);
    EXPECT_EQ(musicButton()->currentFrame(), 2);
    EXPECT_EQ(GameBackgroundSoundManager::volume(), 0);
    EXPECT_TRUE(newCommands().empty());
    // A level's track starts silent; the click of its button sounds as ever.
    const std::size_t before = app.audio().plays.size();
    enterLevel(1);
    std::vector<rt::RecordingAudio::Play> plays(app.audio().plays.begin() + long(before),
                                                app.audio().plays.end());
    ASSERT_GE(plays.size(), 2u);
    EXPECT_EQ(plays.front().name, "Sound_Click1");
    EXPECT_EQ(plays.front().volume, 1);
    EXPECT_EQ(plays.back().name, FrontTestLevel::TRACK);
    EXPECT_EQ(plays.back().volume, 0);
    // Back on level select the switch is as it was left; switched on, the music is back.
    tap(inLevel("homeBtn"));
    wait(FrontTestLevel::QUIT_DELAY_MS + 410);
    EXPECT_EQ(musicButton()->currentFrame(), 2);
    tap(musicButton());
    wait(310);
    EXPECT_EQ(musicButton()->currentFrame(), 1);
    EXPECT_EQ(GameBackgroundSoundManager::volume(), 1);
}

// A music switch that is not a clip of two frames stops the screen from being made.
TEST(LevelsSceneArt, AMusicSwitchOfThreeFramesRaisesItsErrorWhenTheScreenIsMade) {
    TempFolder folder;
    std::ofstream(folder.path() / "library.json") << R"({"format": 1, "symbols": {
      "Assets_selectPanel": {"kind": "sprite", "children": [
        {"name": "levelSelector", "symbol": "Selector"},
        {"name": "AssetshomeBtn", "marker": true, "box": [0, 0, 10, 10]},
        {"name": "AssetsSoundbtn", "symbol": "ThreeFrames"}]},
      "Selector": {"kind": "sprite", "children": [
        {"name": "level_1", "symbol": "ThreeFrames"}, {"name": "level_2", "symbol": "ThreeFrames"},
        {"name": "level_3", "symbol": "ThreeFrames"}, {"name": "level_4", "symbol": "ThreeFrames"}]},
      "ThreeFrames": {"kind": "clip", "frames": 3, "layers": [{"marker": true, "box": [0, 0, 10, 10]}]}},
      "sounds": {}})";
    rt::Loop loop;
    auto stage = rt::make<rt::Stage>(375, 512);
    GameInfo::init(*stage, 375, 512, false);
    FrontendArt::use(rt::ArtPack::fromDirectory(folder.path().string()));
    try {
        rt::make<LevelsScene>();
        ADD_FAILURE() << "made a screen with a three-frame music switch";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), SoundControllerButtonProperty::NOT_TWO_FRAMES_MESSAGE);
    }
    FrontendArt::use(nullptr);
    SoundControllerButtonProperty::resetForTests();
    GameInfo::reset();
}

}  // namespace
