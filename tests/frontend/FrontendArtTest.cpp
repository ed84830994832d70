// The main module's pack holds what the screens' code relies on: the symbols, children, boxes and
// sound; the end panel's buttons are flat clips, so a tap on them lands on the button itself;
// buttons are centred on their origins and the pictures the code centres start at their origins.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/FrontendArt.h"
#include "rt/art_contract.h"
#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/render.h"

namespace {

class FrontendArtTest : public ::testing::Test {
  protected:
    std::shared_ptr<rt::ArtPack> pack =
        rt::ArtPack::open((std::filesystem::path(GAME_SWFS_DIR) / frontend_art::kPackFile).string());
    rt::Loop loop;

    std::shared_ptr<rt::Container> make(const char* className) {
        return std::dynamic_pointer_cast<rt::Container>(pack->create(className));
    }
    static rt::DisplayObject* child(rt::Container& parent, const std::string& path) {
        rt::DisplayObject* at = &parent;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            auto* c = at->as<rt::Container>();
            at = c ? c->childByName(path.substr(start, slash - start)) : nullptr;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    // Whether anything below the object could take a tap itself.
    static bool hasInteractiveInside(const rt::DisplayObject& o) {
        const auto* c = o.as<rt::Container>();
        if (!c) return false;
        for (const auto& kid : c->children())
            if (kid->interactive() || hasInteractiveInside(*kid)) return true;
        return false;
    }
};

TEST_F(FrontendArtTest, HoldsItsContract) {
    EXPECT_EQ(rt::checkContract(*pack, frontend_art::contract()), std::vector<std::string>{});
}

TEST_F(FrontendArtTest, EndPanelButtonsAreFlatClips) {
    auto panel = make(frontend_art::kEndPanel);
    for (const char* name : {frontend_art::kEndHome, frontend_art::kEndReplay, frontend_art::kEndNext}) {
        SCOPED_TRACE(name);
        rt::DisplayObject* button = child(*panel, name);
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->as<rt::Clip>(), nullptr);
        EXPECT_FALSE(hasInteractiveInside(*button));
    }
    // Nothing else of the panel is a clip, which would act as replay.
    int clips = 0;
    for (const auto& kid : panel->children()) clips += kid->as<rt::Clip>() != nullptr;
    EXPECT_EQ(clips, 3);
}

TEST_F(FrontendArtTest, ButtonsAreCentredOnTheirOriginsAndCentredPicturesStartAtTheirs) {
    auto buttons = make(frontend_art::kStartButtons);
    auto select = make(frontend_art::kSelectPanel);
    struct Centred {
        rt::Container* parent;
        const char* path;
    };
    for (const Centred& c :
         {Centred{buttons.get(), frontend_art::kStartButton},
          Centred{buttons.get(), frontend_art::kRateButton}, Centred{select.get(), frontend_art::kHomeButton},
          Centred{select.get(), frontend_art::kMusicButton}}) {
        SCOPED_TRACE(c.path);
        rt::DisplayObject* o = child(*c.parent, c.path);
        ASSERT_NE(o, nullptr);
        const rt::Rect own = o->bounds(nullptr);
        EXPECT_NEAR(own.center().x, 0, 1.5);
        EXPECT_NEAR(own.center().y, 0, 1.5);
    }
    EXPECT_NE(child(*buttons, frontend_art::kStartButton)->as<rt::Clip>(), nullptr);
    auto* music = child(*select, frontend_art::kMusicButton)->as<rt::Clip>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->totalFrames(), 2);
    EXPECT_EQ(music->currentFrame(), 1);
    // Placed by code from their top-left corners.
    for (const char* name : {frontend_art::kStartFigure, frontend_art::kStartTitle,
                             frontend_art::kStartBackground, frontend_art::kSelectPanel}) {
        SCOPED_TRACE(name);
        const rt::Rect r = pack->create(name)->bounds(nullptr);
        EXPECT_NEAR(r.left(), 0, 1e-9);
        EXPECT_NEAR(r.top(), 0, 1e-9);
    }
    const rt::Rect selector = child(*select, frontend_art::kLevelSelector)->bounds(nullptr);
    EXPECT_NEAR(selector.left(), 0, 1e-9);
    EXPECT_NEAR(selector.top(), 0, 1e-9);
    // The two screens are drawn at the design size.
    for (const char* name : {frontend_art::kStartBackground, frontend_art::kSelectPanel}) {
        const rt::Rect r = pack->create(name)->bounds(nullptr);
        EXPECT_NEAR(r.width, 375, 1e-9) << name;
        EXPECT_NEAR(r.height, 512, 1e-9) << name;
    }
}

TEST_F(FrontendArtTest, TheStartFigureEndsInsideItsPicture) {
    // The figure is narrower than the screen: whatever touched its side edges would end there in
    // a straight cut over the background.
    auto figure = pack->create(frontend_art::kStartFigure);
    const rt::Rect box = figure->bounds(nullptr);
    const int w = int(box.width), h = int(box.height);
    const auto image = rt::drawToImage(*figure, w, h);
    ASSERT_NE(image, nullptr);
    int touching = 0;
    for (int y = 0; y < h; ++y)
        for (const int x : {0, w - 1}) touching += (image->at(x, y) >> 24) > 8;
    EXPECT_EQ(touching, 0) << "pixels drawn on the side edges of the " << w << " x " << h << " picture";
}

}  // namespace
