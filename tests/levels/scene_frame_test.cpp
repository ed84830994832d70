// The elements every scene builds: background, home and app-wall buttons, Next button.
#include <cmath>

#include "LevelFixture.h"
#include "design/LevelWork.h"
#include "design/SceneFrame.h"
#include "game/GameEvent.h"
#include "layout/LayoutUtils.h"

using level_test::standInPack;
using pramvale::SceneFrame;

// Runs the shared scene builders against a bare sprite on the stage and logs the events they
// cause. Listeners on the stage write type and time, while one on the sprite itself writes a plain
// "end", so the log tells a bubbling event from one that stays on the scene.
class SceneFrameTest : public LevelTest {
  protected:
    SceneFrameTest() {
        loadLevel(standInPack(1));
        scene = rt::make<rt::Sprite>();
        game.stage().addChild(scene);
        work = std::make_unique<pramvale::LevelWork>(*space);
        for (const char* type : {GameEvent::LEVEL_QUIT, "PV027_Pramvale_1_PartOneOver"})
            game.stage().on(type, [this](rt::Event& e) {
                // With the loop's time appended, one string checks both the event and its moment:
                // a quit at 700 ms ends in "@700".
                heard.push_back(e.type() + "@" + std::to_string(game.loop().now()));
            });
        scene->on("PV027_Pramvale_1_PartOneOver", [this](rt::Event&) { heard.push_back("end"); });
    }
    // Members die in reverse order, which would destroy `heard` before `work`; resetting here ends
    // the work while the log and the scene still exist.
    ~SceneFrameTest() override { work.reset(); }

    std::shared_ptr<rt::Sprite> scene;
    std::unique_ptr<pramvale::LevelWork> work;
    std::vector<std::string> heard;
};

TEST_F(SceneFrameTest, BackgroundIsTheFirstChildStretchedToTheDesignAreaAndDeafToThePointer) {
    // A child already in place makes the index check below meaningful: a background merely
    // appended would land at 1.
    scene->addChild(rt::make<rt::Sprite>());
    auto bg = SceneFrame::addBackground(*scene, *work, pramvale::symbol::BG);
    EXPECT_EQ(scene->childAt(0), bg.get());
    EXPECT_NEAR(bg->width(), 375, 1e-9);
    EXPECT_NEAR(bg->height(), 512, 1e-9);
    EXPECT_EQ(game.stage().objectUnder({100, 100}), &game.stage());
}

TEST_F(SceneFrameTest, EachHomeClickAsksForOneAdAndQuits700msLaterFromTheScene) {
    auto buttons = SceneFrame::addHomeButtons(*scene, *work);
    rt::DisplayObject& home = *buttons.homeBtn;
    // x is the button's middle, so 0.6 of its width leaves a margin of a tenth of the width at the
    // right edge.
    EXPECT_NEAR(home.x(), 375 - home.width() * 0.6, 1e-9);
    EXPECT_NEAR(home.y(), home.height() * 0.5 + LayoutUtils::screenHeightToFlashHeight(60), 1e-9);
    EXPECT_EQ(buttons.appStoreBtn->parent(), scene.get());
    EXPECT_EQ(buttons.appStoreBtn->x(), home.x());
    EXPECT_NEAR(buttons.appStoreBtn->y(),
                home.y() + home.height() + LayoutUtils::screenHeightToFlashHeight(10), 1e-9);
    EXPECT_EQ(buttons.appStoreBtn->iconSize(), SceneFrame::PHONE_ICON_SIZE);

    // Two quick clicks: two advertisements at once, two quits, each 700 ms after its click.
    tapOn(home);
    EXPECT_EQ(commands(), std::vector<std::string>{HostCommand::SHOW_SCENE_CHANGE_AD});
    wait(300);
    tapOn(home);
    EXPECT_EQ(commands().size(), 2u);
    EXPECT_TRUE(heard.empty());
    // 300 + 400 reaches 700 ms, when only the first click's quit is due; the second click at 300
    // neither cancels nor delays it.
    wait(400);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::string(GameEvent::LEVEL_QUIT) + "@700");
    wait(300);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], std::string(GameEvent::LEVEL_QUIT) + "@1000");
}

TEST_F(SceneFrameTest, HomeHookRunsAtTheClickAndAQuitOfAGoneSceneIsNeverSent) {
    int hooks = 0;
    SceneFrame::addHomeButtons(*scene, *work, [&] { ++hooks; });
    tapOn(*scene->childAt(0));
    EXPECT_EQ(hooks, 1);
    // The scene's owner goes away within the 700 ms: nothing of it runs afterwards.
    work.reset();
    // The wait below outlasts the 700 ms delay, so a quit still pending would show up in the log.
    scene->removeFromParent();
    scene.reset();
    wait(1000);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SceneFrameTest, NextIsRemovedAtItsFirstClickAndEndsTheSceneOnceBeforeItsSound) {
    int hooks = 0;
    // Declared before the assignment because the hook captures it by reference and reads it at the
    // click.
    std::shared_ptr<rt::DisplayObject> next;
    next = SceneFrame::addNextButton(*scene, *work, "PV027_Pramvale_1_PartOneOver", [&] {
        ++hooks;
        EXPECT_EQ(next->parent(), nullptr) << "removed before the hook";
        EXPECT_TRUE(heard.empty()) << "the hook runs before the end event";
    });
    EXPECT_EQ(scene->children().back(), next);
    EXPECT_NEAR(next->x(), 375 - next->width() * 0.6, 1e-9);
    EXPECT_NEAR(next->y(), 512 - next->height() * 0.6, 1e-9);
    // Taken while the button is still on the scene, since the second tap must hit the same spot
    // after its removal.
    const rt::Point at = level_test::centreOf(*next);
    scene->on("PV027_Pramvale_1_PartOneOver", [this](rt::Event&) {
        EXPECT_EQ(playCount(musics().FX_OVER), 0u) << "the sound comes after the end event";
    });
    tap(at);
    tap(at);
    EXPECT_EQ(next->parent(), nullptr);
    EXPECT_EQ(hooks, 1);
    // A second click getting through would add another "end", and a bubbling event an entry with a
    // time.
    EXPECT_EQ(heard, std::vector<std::string>{"end"}) << "plain: it does not bubble to the stage";
    EXPECT_EQ(played().back(), context().art().sound(musics().FX_OVER)->name);
}

TEST_F(SceneFrameTest, ButtonsKeepTheirDrawnProportionsOnAnUnequallyStretchedScreen) {
    const double drawnRatio = [&] {
        auto plain = context().create(pramvale::symbol::HOME_BTN);
        return plain->width() / plain->height();
    }();
    // A screen stretched more across than down: 900 x 1024 pixels for 375 x 512 units.
    GameInfo::reset();
    // The scales become 900 / 375 = 2.4 across and 1024 / 512 = 2 down, so a button drawn square
    // must be 5:6 in design units to look square.
    rt::SystemFacts facts = rt::systemFacts();
    facts.fullScreenWidth = 900;
    rt::setSystemFacts(facts);
    GameInfo::init(game.stage(), 375, 512, true);
    // With equal scales the ratio check below would pass without any correction.
    ASSERT_GT(GameInfo::stageScaleX, GameInfo::stageScaleY);

    auto home = SceneFrame::addHomeButtons(*scene, *work).homeBtn;
    auto next = SceneFrame::addNextButton(*scene, *work, "PV027_Pramvale_1_PartOneOver");
    for (auto* button : {home.get(), next.get()}) {
        const double onScreen =
            button->width() * GameInfo::stageScaleX / (button->height() * GameInfo::stageScaleY);
        EXPECT_NEAR(onScreen, drawnRatio, 1e-9);
        EXPECT_LT(button->x() + button->width() * 0.5, 375 + 1e-9) << "inside the right edge";
    }
}
