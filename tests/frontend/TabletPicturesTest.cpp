// The start screen, level select and level one's first scene on a tablet (1536 x 2048 at
// 264 dpi, as --device=tablet plays), compared with reference pictures kept beside the phone
// ones in tests/frontend/reference (UPDATE_REFERENCE_PICTURES=1 rewrites them). A pad takes the
// pad sizes of the promotion buttons: app-wall icons of 80 points, the link button of 90. The
// pictures are drawn at a quarter of the tablet's pixels, in its proportions.
#ifdef FRONTEND_WITH_BUILT_MODULES
#include <gtest/gtest.h>

#include <filesystem>

#include "FrontFixture.h"
#include "api/HostCommands.h"
#include "design/Level.h"
#include "design/PartOne.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/LoaderModule.h"
#include "layout/GameInfo.h"
#include "modules/ad/AppStoreButton.h"
#include "modules/ad/MiniGame.h"
#include "rt/device.h"
#include "rt/picture_loader.h"
#include "rt/render.h"
#include "support/ReferencePicture.h"

namespace {

constexpr int PICTURE_W = rt::TABLET_DEVICE.width / 4, PICTURE_H = rt::TABLET_DEVICE.height / 4;

template <class T>
T* firstOf(const rt::DisplayObject& root) {
    if (auto* found = dynamic_cast<T*>(const_cast<rt::DisplayObject*>(&root))) return found;
    if (const auto* c = root.as<rt::Container>())
        for (const auto& child : c->children())
            if (T* found = firstOf<T>(*child)) return found;
    return nullptr;
}

class TabletPicturesTest : public FrontTest {
  protected:
    TabletPicturesTest() {
        useBuiltModules();
        facts.fullScreenWidth = rt::TABLET_DEVICE.width;
        facts.fullScreenHeight = rt::TABLET_DEVICE.height;
        facts.dpi = rt::TABLET_DEVICE.dpi;
        applyFacts();
        // The host's app wall lists one game, whose icon is a plain rose square.
        host.answer(HostCommand::GET_APP_STORE_DATA,
                    Value(ValueList{Value::record({{"icon", "http://icons.test/rose.png"}})}));
        rt::setPictureSource([](const std::string&) -> std::shared_ptr<const rt::Image> {
            return std::make_shared<rt::Image>(64, 64, 0xFFE0607A);
        });
    }

    // The remote configuration brings a link, so level select shows its link button.
    void deliverLink() {
        Value handler = host.lastPayload(HostCommand::REMOTE_CONFIG_COMPLETE_CB).get("handler");
        ASSERT_TRUE(handler.isCallable());
        handler.asCallable()(Value::record({{"mgLink", "https://games.test/more"}}));
    }

    void expectLooksLike(const std::string& name) {
        const rt::Image got = rt::screenshot(stage, PICTURE_W, PICTURE_H);
        const auto temp = std::filesystem::temp_directory_path();
        reference_picture::expectLooksLike(
            got, std::filesystem::path(__FILE__).parent_path() / "reference" / ("tablet_" + name + ".png"),
            temp / ("frontend_tablet_" + name + "_actual.png"));
    }
};

TEST_F(TabletPicturesTest, StartScreenLevelSelectAndSceneOneTakeThePadSizes) {
    launch();
    ASSERT_TRUE(GameInfo::isPad);
    EXPECT_EQ(GameInfo::dpiScaleFactor, 1.5);
    // The first icon fades in at the first turn of the rotation.
    wait(AppStoreButton::ICON_TURN_MS + 500);
    auto* startWall = firstOf<AppStoreButton>(*game->startScene());
    ASSERT_NE(startWall, nullptr);
    EXPECT_EQ(startWall->iconSize(), 80);
    expectLooksLike("start_screen");

    tap(game->startScene()->startButton());
    wait(1000);
    ASSERT_NE(game->levelsScene(), nullptr);
    deliverLink();
    wait(AppStoreButton::ICON_TURN_MS + 500);
    auto* link = firstOf<MiniGame>(*game->levelsScene());
    auto* selectWall = firstOf<AppStoreButton>(*game->levelsScene());
    ASSERT_TRUE(link && selectWall);
    EXPECT_EQ(link->iconSize(), 90);
    EXPECT_EQ(selectWall->iconSize(), 80);
    EXPECT_TRUE(link->visible());
    // 90 points at 1.5 pixels a point, on a screen of 1536 pixels for 375 units.
    EXPECT_NEAR(link->width(), 90 * 1.5 * 375 / 1536, 1e-9);
    expectLooksLike("level_select");

    tap(find("level_1", game->levelsScene()));
    wait(LoaderModule::LOAD_DELAY_MS + 2500);
    auto* level =
        game->currentLevel() ? dynamic_cast<pramvale::Level*>(game->currentLevel()->content()) : nullptr;
    ASSERT_TRUE(level && level->partOne());
    auto* sceneWall = firstOf<AppStoreButton>(*level->partOne());
    ASSERT_NE(sceneWall, nullptr);
    EXPECT_EQ(sceneWall->iconSize(), 80);
    wait(AppStoreButton::ICON_TURN_MS);
    expectLooksLike("scene_one");
}

}  // namespace
#endif
