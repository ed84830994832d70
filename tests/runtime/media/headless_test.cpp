// The headless back-end: a packed scene (nested named children, a clip resting on a stop, a
// looping clip, Chinese text, a sound) played on the exact clock and compared against a
// reference picture; scripted pointer input.
#include <gtest/gtest.h>

#include <filesystem>

#include "media_test_support.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/headless.h"
#include "rt/render.h"
#include "support/ReferencePicture.h"

using namespace mediatest;
using rt::Point;

namespace {

// Compares a picture with its reference; with UPDATE_REFERENCE_PICTURES set, rewrites the
// reference instead (for a deliberate change of the art or the renderer).
void expectLooksLike(const rt::Image& got, const std::string& name) {
    reference_picture::expectLooksLike(
        got, std::filesystem::path(__FILE__).parent_path() / "reference" / (name + ".png"),
        std::filesystem::temp_directory_path() / (name + "_actual.png"));
}

rt::Container& containerOf(rt::DisplayObject* o) {
    EXPECT_NE(o, nullptr);
    auto* c = o->as<rt::Container>();
    if (c == nullptr) throw std::runtime_error("not a container");
    return *c;
}

}  // namespace

class PackedScene : public ::testing::Test {
  protected:
    PackedScene() {
        pack = rt::ArtPack::open(std::string(GAME_TEST_PACKS_DIR) + "/scene_1.pack");
        scene = pack->create(pack->documentClass());
        app.stage().addChild(scene);
    }
    rt::Headless app{{375, 512, 30, 375, 512}};
    std::shared_ptr<rt::ArtPack> pack;
    std::shared_ptr<rt::DisplayObject> scene;
};

TEST_F(PackedScene, PlaysAndLooksLikeItsReference) {
    auto& root = containerOf(scene.get());
    auto* door = containerOf(root.childByName("house")).childAs<rt::Clip>("door");
    auto* spinner = root.childAs<rt::Clip>("spinner");
    auto* juicer = root.childAs<rt::Clip>("juicer");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(juicer, nullptr);

    // Ten frames on: the door rests on its stop, the spinner has run its intro and loops 3..8
    // (frame 8's loop back runs in the tick that enters it, so frame 8 is never shown).
    std::vector<int> spinnerFrames;
    for (int i = 0; i < 10; ++i) {
        app.step();
        spinnerFrames.push_back(spinner->currentFrame());
    }
    EXPECT_EQ(spinnerFrames, (std::vector<int>{2, 3, 4, 5, 6, 7, 3, 4, 5, 6}));
    EXPECT_EQ(door->currentFrame(), 1);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_EQ(app.loop().now(), 333);

    // The juicer, played, runs to its last frame, stops there and says so.
    int overs = 0;
    juicer->on("over", [&](rt::Event&) { ++overs; });
    juicer->play();
    app.step(8);
    EXPECT_EQ(juicer->currentFrame(), 6);
    EXPECT_EQ(overs, 1);
    door->gotoAndStop("open");

    expectLooksLike(app.screenshot(), "packed_scene");

    // The pack's sounds play by name through the recording back-end.
    auto& library = rt::SoundLibrary::instance();
    pack->addSoundsTo(library);
    ASSERT_NE(library.playEffect("Fixture_1_pop"), nullptr);
    EXPECT_EQ(app.audio().playingNames(), std::vector<std::string>{"Fixture_1_pop"});
    app.advance(1000);
    EXPECT_TRUE(app.audio().playingNames().empty());
    library.clear();
}

TEST_F(PackedScene, ScriptedTapsAndDragsReachThePickedObjects) {
    auto& root = containerOf(scene.get());
    auto* house = root.childByName("house");
    std::vector<std::string> heard;
    for (const char* type : {rt::events::PRESS, rt::events::RELEASE, rt::events::CLICK})
        house->on(type, [&heard, type](rt::Event&) { heard.push_back(type); });

    app.tap({120, 280});  // the house's walls
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "release", "click"}));

    house->on(rt::events::PRESS, [&](rt::Event&) { app.stage().startDrag(*house); });
    house->on(rt::events::RELEASE, [&](rt::Event&) { app.stage().stopDrag(); });
    const std::int64_t before = app.loop().now();
    app.drag({120, 280}, {150, 250}, 3);
    EXPECT_DOUBLE_EQ(house->x(), 150);
    EXPECT_DOUBLE_EQ(house->y(), 270);
    EXPECT_EQ(app.loop().now() - before, 100);  // a frame after each of the three moves
}

TEST(Headless, WantsItsDesignAreaFromTheProgram) {
    EXPECT_THROW(rt::Headless(rt::Headless::Options{}), std::invalid_argument);
    EXPECT_THROW(rt::Headless({.designWidth = 375}), std::invalid_argument);
}

TEST(Headless, PutsBackTheSoundBackEndItReplaced) {
    auto mine = std::make_shared<rt::RecordingAudio>();
    rt::setAudio(mine);
    {
        rt::Headless app{{.designWidth = 375, .designHeight = 512}};
        EXPECT_EQ(&rt::audio(), &app.audio());
        EXPECT_EQ(app.screenshot().width, 750);
        EXPECT_EQ(app.screenshot().height, 1024);
    }
    EXPECT_EQ(rt::currentAudio(), mine);
    rt::setAudio(nullptr);
}
