// The whole game with the stand-in host, as the desktop program runs it: the app-wall icons of
// the start and level-select screens and the link button's logo come from the host's HTTP server
// on 127.0.0.1 through the real picture loader, and are the very pictures the host serves.
#ifdef HOST_SOURCE_DIR
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>

#include "ConfigData.h"
#include "FrontFixture.h"
#include "api/HostSlot.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "host/StandInHost.h"
#include "modules/ad/AppStoreButton.h"
#include "modules/ad/MiniGame.h"
#include "rt/frame_registry.h"
#include "rt/picture_loader.h"

namespace {

namespace fs = std::filesystem;

const fs::path SHIPPED = HOST_SOURCE_DIR;

// A picture as the game decodes it from the file the host serves.
std::shared_ptr<const rt::Image> served(const std::string& file) {
    std::ifstream in(SHIPPED / "assets" / "web" / file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return rt::decodePicture(bytes, 1024);
}

bool samePicture(const rt::Image* a, const rt::Image* b) {
    return a && b && a->width == b->width && a->height == b->height && a->pixels == b->pixels;
}

template <class T>
T* firstOf(const rt::DisplayObject& root) {
    if (auto* found = dynamic_cast<T*>(const_cast<rt::DisplayObject*>(&root))) return found;
    if (const auto* c = root.as<rt::Container>())
        for (const auto& child : c->children())
            if (T* found = firstOf<T>(*child)) return found;
    return nullptr;
}

// The picture an app-wall button shows now: its icon that has faded in, if any.
const rt::Image* iconShown(const AppStoreButton& button) {
    for (const auto& child : button.children())
        if (auto* icon = child->as<rt::PictureLoader>(); icon && icon->content() && icon->alpha() > 0)
            return icon->content()->image().get();
    return nullptr;
}

const rt::Image* linkPicture(const MiniGame& link) {
    for (const auto& child : link.children())
        if (auto* bitmap = child->as<rt::Bitmap>()) return bitmap->image().get();
    return nullptr;
}

class StandInPicturesTest : public FrontTest {
  protected:
    StandInPicturesTest() : FrontTest(30) {
        // The stand-in takes the bridge's slot in place of the recording host, and pictures
        // come from the network again: the host's loopback server.
        HostSlot::clear();
        rt::setPictureSource(nullptr);
        HostSettings settings = HostSettings::load(SHIPPED / "settings.json");
        settings.assetsFolder = SHIPPED / "assets";
        standIn = std::make_unique<StandInHost>(settings, StandInHost::folderIn(storage.path()), W, H);
        stage.addChild(standIn->overlay());
        standIn->start();
    }

    // Frames pass until the condition holds, at most maxMs of game time. Before each frame the
    // picture loads under way finish on their worker threads, so each frame sees the outcome of
    // every load started before it, however long the network took, and no one sleeps.
    bool waitWithPictures(const std::function<bool()>& condition, std::int64_t maxMs) {
        const std::int64_t deadline = app.loop().now() + maxMs;
        while (!condition()) {
            if (app.loop().now() > deadline) return false;
            for (const auto& listener : rt::detail::frameListeners()) {
                auto* loader = dynamic_cast<rt::PictureLoader*>(listener.get());
                if (loader && !loader->waitForWorker(std::chrono::seconds(10)))
                    ADD_FAILURE() << "a load hangs";
            }
            app.step();
        }
        return true;
    }

    std::unique_ptr<StandInHost> standIn;
};

TEST_F(StandInPicturesTest, TheAppWallIconsAndTheLinkLogoArriveFromTheHostsServer) {
    ASSERT_FALSE(standIn->assetBaseUrl().empty()) << "the host's server did not start";
    launch();
    auto* startWall = firstOf<AppStoreButton>(*game->startScene());
    ASSERT_NE(startWall, nullptr);
    // The host's list arrives at the first poll, its icons are fetched, and the first fades in
    // at the first turn of the rotation.
    const auto star = served("icons/star.png");
    ASSERT_NE(star, nullptr);
    ASSERT_TRUE(waitWithPictures([&] { return iconShown(*startWall) != nullptr; }, 6000));
    EXPECT_TRUE(samePicture(iconShown(*startWall), star.get()));

    ASSERT_TRUE(waitWithPictures([&] { return game->startScene()->startEnabled(); }, 1000));
    tap(game->startScene()->startButton());
    ASSERT_TRUE(waitWithPictures([&] { return game->levelsScene() != nullptr; }, 100));
    auto* link = firstOf<MiniGame>(*game->levelsScene());
    auto* selectWall = firstOf<AppStoreButton>(*game->levelsScene());
    ASSERT_NE(link, nullptr);
    ASSERT_NE(selectWall, nullptr);

    // The link shows its own picture once the configuration has come, then the host's logo.
    const auto logo = served("logo.png");
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(waitWithPictures([&] { return samePicture(linkPicture(*link), logo.get()); }, 3000));
    EXPECT_TRUE(link->visible());
    ASSERT_TRUE(ConfigData::instance().miniGameLogo);
    EXPECT_EQ(*ConfigData::instance().miniGameLogo, standIn->assetBaseUrl() + "logo.png");
    EXPECT_EQ(standIn->assetBaseUrl().rfind("http://127.0.0.1:", 0), 0u);

    ASSERT_TRUE(waitWithPictures([&] { return iconShown(*selectWall) != nullptr; }, 6000));
    EXPECT_TRUE(samePicture(iconShown(*selectWall), star.get()));
    // The next turn brings the catalogue's second game.
    const auto heart = served("icons/heart.png");
    ASSERT_TRUE(waitWithPictures([&] { return samePicture(iconShown(*selectWall), heart.get()); },
                                 AppStoreButton::ICON_TURN_MS + 1000));
}

}  // namespace
#endif
