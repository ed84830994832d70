// Reading a packed module file: symbols with nested named children, clips with stops, loops,
// labels and actions, Chinese text, bitmaps, markers and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "art_test_support.h"
#include "rt/art_pack.h"
#include "rt/loop.h"
#include "rt/vector_graphic.h"

namespace {

using rt::ArtPack;

// The pack is opened once and shared by the tests of this suite. They reach it through a const
// reference and build their own trees from it, so a clip moved in one test cannot disturb another.
class ScenePack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { pack_ = ArtPack::open(arttest::testPack("scene_1.pack")); }
    static void TearDownTestSuite() { pack_.reset(); }
    static std::shared_ptr<ArtPack> pack_;
    const ArtPack& pack() { return *pack_; }
};
// Null until SetUpTestSuite fills it, so pack() may only be called from inside a test of this
// suite.
std::shared_ptr<ArtPack> ScenePack::pack_;

// Throws instead of returning null, so a child of the wrong type fails its own test with a name in
// the message and the callers can chain on the result.
rt::Container& container(rt::DisplayObject& o) {
    auto* c = o.as<rt::Container>();
    if (c == nullptr) throw std::runtime_error(o.name() + " is not a container");
    return *c;
}

TEST_F(ScenePack, NamesItsDocumentClassAndHoldsItsSymbolsAndSounds) {
    EXPECT_EQ(pack().name(), "scene_1.pack");
    EXPECT_EQ(pack().documentClass(), "FixtureScene_1");
    // The comparison is order-sensitive, so it also pins that names come back sorted.
    auto symbols = pack().symbolNames();
    EXPECT_EQ(symbols, (std::vector<std::string>{"Ball_C", "Door_C", "FixtureScene_1", "House_C", "Juicer_C",
                                                 "Spinner_C"}));
    EXPECT_EQ(pack().soundNames(), (std::vector<std::string>{"Fixture_1_pop", "Fixture_bg"}));
    EXPECT_TRUE(pack().hasSymbol("House_C"));
    // The placeholder has to be gone from the symbol's name once the pack is built, not kept
    // beside "FixtureScene_1".
    EXPECT_FALSE(pack().hasSymbol("FixtureScene_${MODULE_ID}"));
}

TEST_F(ScenePack, NestedChildrenCarryTheirInstanceNamesAndPlacements) {
    auto scene = pack().create("FixtureScene_1");
    ASSERT_NE(scene->as<rt::Sprite>(), nullptr);
    auto& root = container(*scene);
    auto* house = root.childByName("house");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->x(), 120);
    EXPECT_EQ(house->y(), 300);
    auto* door = container(*house).childAs<rt::Clip>("door");
    ASSERT_NE(door, nullptr);
    auto* knob = door->childAs<rt::VectorGraphic>("knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->origin(), (rt::Point{5, 5}));
    EXPECT_EQ(knob->x(), 10);
    EXPECT_EQ(knob->y(), -30);
    // The roof's origin sits at its bottom middle, 96 above the floor.
    auto* roof = container(*house).childAs<rt::VectorGraphic>("roof");
    ASSERT_NE(roof, nullptr);
    // Measured in the house's own coordinates, so the house's place at (120, 300) does not enter;
    // y grows downwards, which makes "above the floor" negative.
    rt::Rect r = roof->boundsIn(*house);
    EXPECT_NEAR(r.x, -85, 0.5);
    EXPECT_NEAR(r.bottom(), -96, 0.5);

    // An unnamed child gets a long default name, never one that passes for a short item name.
    auto star = std::find_if(root.children().begin(), root.children().end(),
                             [](auto& c) { return c->name().rfind("instance", 0) == 0; });
    ASSERT_NE(star, root.children().end());
    EXPECT_GT((*star)->name().size(), 4u);
    EXPECT_DOUBLE_EQ((*star)->alpha(), 0.8);
    EXPECT_NEAR((*star)->rotation(), 15, 1e-9);
}

TEST_F(ScenePack, EveryCallMakesAFreshTreeAndSharesTheGraphics) {
    auto a = pack().create("House_C");
    auto b = pack().create("House_C");
    ASSERT_NE(a, b);
    auto* doorA = container(*a).childAs<rt::Clip>("door");
    auto* doorB = container(*b).childAs<rt::Clip>("door");
    ASSERT_NE(doorA, doorB);
    // Moves only one of the two doors: if the trees shared playing state, doorB would leave frame
    // 1 as well.
    doorA->gotoAndStop("open");
    EXPECT_EQ(doorA->currentFrame(), 2);
    EXPECT_EQ(doorB->currentFrame(), 1);
    auto* roofA = container(*a).childAs<rt::VectorGraphic>("roof");
    auto* roofB = container(*b).childAs<rt::VectorGraphic>("roof");
    EXPECT_EQ(roofA->document(), roofB->document());  // parsed once per pack
}

TEST_F(ScenePack, TextFieldKeepsItsChineseTextAndStyle) {
    auto scene = pack().create("FixtureScene_1");
    auto* title = container(*scene).childAs<rt::TextField>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "你好，小朋友！");
    EXPECT_EQ(title->fontFamily, "WenQuanYi Micro Hei");
    EXPECT_EQ(title->fontSize, 28);
    EXPECT_EQ(title->color, 0x4a3f5cu);
    EXPECT_EQ(title->align, rt::TextField::Align::Center);
    EXPECT_EQ(title->box, (rt::Rect{0, 30, 375, 40}));
}

TEST_F(ScenePack, BitmapsAndMarkersKeepTheirOriginsAndBoxes) {
    auto scene = pack().create("FixtureScene_1");
    auto& root = container(*scene);
    auto* badge = root.childByName("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->boundsIn(root), (rt::Rect{332, 472, 16, 16}));  // origin (8, 8) at (340, 480)
    auto* bitmap = container(*badge).childAt(0)->as<rt::Bitmap>();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(bitmap->image());
    // Shifting right by 24 leaves the top eight bits of the pixel, its alpha; 0xff is fully
    // opaque.
    EXPECT_EQ(bitmap->image()->width, 16);
    // The PNG's middle is the pink dot, premultiplied and opaque.
    EXPECT_EQ(bitmap->image()->at(8, 8) >> 24, 0xffu);

    auto* eat = root.childAs<rt::ArtMarker>("eatFood");
    ASSERT_NE(eat, nullptr);
    EXPECT_EQ(eat->numChildren(), 0u);
    EXPECT_EQ(eat->x(), 60);
    auto* hit = root.childAs<rt::ArtMarker>("hit_mc");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->boundsIn(root), (rt::Rect{180, 460, 40, 20}));
    EXPECT_FALSE(hit->hitsContent({0, 0}));  // a box for the code's tests, not for the pointer
}

TEST_F(ScenePack, ClipRestsOnItsStopAndPlaysToItsEndWithItsEvent) {
    // The clip is never handed to the loop, yet stepping the loop moves it. Declared first, the
    // loop is also destroyed last, after the clip.
    rt::Loop loop;
    auto juicer = pack().createClip("Juicer_C");
    int overs = 0;
    // Attached before the first step, so an event sent too early, while the clip rests on frame 1,
    // would be counted and break the total of one below.
    juicer->on("over", [&](rt::Event&) { ++overs; });
    auto* cup = juicer->childByName("cup");
    ASSERT_NE(cup, nullptr);
    loop.step();
    loop.step();
    EXPECT_EQ(juicer->currentFrame(), 1);  // frame 1 stops it
    EXPECT_FALSE(juicer->isPlaying());
    EXPECT_EQ(cup->x(), 0);

    // Five steps take the clip from frame 1 to 6. The other five show that it stays there and does
    // not send "over" again.
    juicer->play();
    for (int i = 0; i < 10; ++i) loop.step();
    EXPECT_EQ(juicer->currentFrame(), 6);
    EXPECT_FALSE(juicer->isPlaying());
    EXPECT_EQ(overs, 1);
    EXPECT_DOUBLE_EQ(cup->x(), 50);  // the tween's end
    // Looked up again after the tween: the frames moved the same cup and did not replace it with a
    // new one.
    EXPECT_EQ(juicer->childByName("cup"), cup);
}

TEST_F(ScenePack, ClipLoopsBackToItsLabelAndKeepsEachChildOneObject) {
    rt::Loop loop;
    auto spinner = pack().createClip("Spinner_C");
    EXPECT_EQ(spinner->frameOfLabel("loop"), 3);
    auto* ball = spinner->childByName("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_DOUBLE_EQ(ball->scaleX(), 0.5);
    EXPECT_EQ(spinner->childByName("spark"), nullptr);  // not on frames 1..2

    // Holds the starting frame and then one entry for each step, 15 in all: 1 to 7, one full pass
    // of 3 to 7, and 3 to 5 of the next.
    std::vector<int> seen{spinner->currentFrame()};
    rt::DisplayObject* spark = nullptr;
    for (int i = 0; i < 14; ++i) {
        loop.step();
        seen.push_back(spinner->currentFrame());
        EXPECT_EQ(spinner->childByName("ball"), ball);
        if (auto* s = spinner->childByName("spark")) {
            // The first sighting is remembered and later ones are compared with it, so a spark
            // rebuilt on its return would fail.
            if (spark == nullptr) spark = s;
            EXPECT_EQ(s, spark);  // the same object each time it comes back
        }
    }
    // Frame 8's goto runs in the tick that enters it, so frame 8 itself is never left showing.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 3, 4, 5, 6, 7, 3, 4, 5}));
    // Without this, a spark that never appeared would pass the loop above unnoticed.
    EXPECT_NE(spark, nullptr);
    // The clip is on frame 5 by now while the label sits on frame 3, so a label stays current on
    // the frames after it.
    EXPECT_EQ(spinner->currentLabel(), "loop");
}

TEST_F(ScenePack, SoundsAreDecodedPcmAndTheLoopIsExact) {
    auto pop = pack().sound("Fixture_1_pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->sampleRate, 44100);
    EXPECT_EQ(pop->channels, 1);
    EXPECT_NEAR(pop->durationMs(), 90, 5);  // 50 ms held, 40 ms release

    // The loop is stored as Ogg Vorbis, the short pop as WAV; both decode to PCM.
    const std::string archive = arttest::readBytes(arttest::testPack("scene_1.pack"));
    // A zip keeps its entry names as plain text even where the data is compressed, so searching
    // the raw bytes finds them.
    EXPECT_NE(archive.find("sounds/Fixture_bg.ogg"), std::string::npos);
    EXPECT_NE(archive.find("sounds/Fixture_1_pop.wav"), std::string::npos);
    auto bg = pack().sound("Fixture_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->channels, 1);
    // Eight beats at 480 a minute last 8 / 480 * 60 = 1 second, which is 44100 mono samples at
    // 44100 Hz. A sample more or less would shift the beat at each repeat.
    EXPECT_EQ(bg->pcm().size(), 44100u);  // eight beats at 480 a minute
    int peak = 0;
    // Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits.
    for (auto s : bg->pcm()) peak = std::max(peak, std::abs(int(s)));
    // The target is about 13107 and the tolerance about 328, so peaks from roughly 12780 to 13434
    // pass.
    EXPECT_NEAR(peak, 0.4 * 32767, 0.01 * 32767);  // within what the lossy coding moves it
    // Across the seam the wave moves no more than it does between neighbours elsewhere.
    int steepest = 0;
    for (std::size_t i = 1; i < bg->pcm().size(); ++i)
        steepest = std::max(steepest, std::abs(bg->pcm()[i] - bg->pcm()[i - 1]));
    // The last and first samples are neighbours when the sound repeats; a larger jump here than
    // anywhere inside would be heard as a click.
    EXPECT_LE(std::abs(bg->pcm().front() - bg->pcm().back()), steepest);

    // An unknown sound gives null, where an unknown symbol makes create() throw.
    EXPECT_EQ(pack().sound("Nope"), nullptr);
    rt::SoundLibrary library;
    pack().addSoundsTo(library);
    // Equal pointers: the library hands out the very sound the pack decoded, not a second copy.
    EXPECT_EQ(library.get("Fixture_bg"), bg);
}

TEST_F(ScenePack, UnknownOrWrongKindSymbolsAreClearErrors) {
    try {
        pack().create("Missing_C");
        // Reached only if create() returns. FAIL records the failure and leaves the test, so the
        // checks in the catch block cannot be skipped silently.
        FAIL() << "no error";
    } catch (const rt::ArtError& e) {
        EXPECT_EQ(e.pack(), "scene_1.pack");
        EXPECT_EQ(e.symbol(), "Missing_C");
        EXPECT_NE(std::string(e.what()).find("no such symbol"), std::string::npos);
    }
    // House_C exists and create() accepts it, so what is refused here is its kind: it is not a
    // clip.
    EXPECT_THROW(pack().createClip("House_C"), rt::ArtError);
    EXPECT_EQ(pack().info("Missing_C"), nullptr);
    const rt::ArtSymbolInfo* spinner = pack().info("Spinner_C");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->frameCount, 8);
    ASSERT_EQ(spinner->children.size(), 2u);
    EXPECT_EQ(spinner->children[0].symbol, "Ball_C");
    // Each pair is a first and a last frame, both included: this child shows on 3, 4, 7 and 8 and
    // is away on 5 and 6, which is why it has two spans.
    EXPECT_EQ(spinner->children[1].frames, (std::vector<std::pair<int, int>>{{3, 4}, {7, 8}}));
}

TEST(ArtPackParams, OneSourceServesTwoModules) {
    auto one = ArtPack::open(arttest::testPack("scene_1.pack"));
    auto two = ArtPack::open(arttest::testPack("scene_2.pack"));
    EXPECT_EQ(two->documentClass(), "FixtureScene_2");
    EXPECT_TRUE(two->hasSymbol("FixtureScene_2"));
    // Checked both ways, here and with the sounds below: each pack has its own module's names and
    // none of the other's.
    EXPECT_FALSE(two->hasSymbol("FixtureScene_1"));
    EXPECT_TRUE(two->sound("Fixture_2_pop"));
    EXPECT_FALSE(two->sound("Fixture_1_pop"));
    auto scene = two->create("FixtureScene_2");
    auto* title = scene->as<rt::Container>()->childAs<rt::TextField>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "再见，小朋友！");
    // What no placeholder touches is the same in both.
    EXPECT_EQ(one->sound("Fixture_bg")->pcm(), two->sound("Fixture_bg")->pcm());
}

TEST(ArtPackFiles, MissingFileIsAnArtError) {
    try {
        ArtPack::open(arttest::testPack("no_such.pack"));
        FAIL() << "no error";
    } catch (const rt::ArtError& e) {
        // The error carries the file's name without its directory, as name() does for a pack that
        // opens.
        EXPECT_EQ(e.pack(), "no_such.pack");
        EXPECT_NE(std::string(e.what()).find("cannot be opened"), std::string::npos);
    }
}

}  // namespace
