// The art-contract checker's verdicts on a fixture pack: what it meets and every way it falls short.
#include <gtest/gtest.h>

#include <algorithm>

#include "art_test_support.h"
#include "rt/art_contract.h"
#include "rt/art_pack.h"
#include "rt/vector_graphic.h"
// To see whether a graphic was parsed or picked.
#include "../../../runtime/media/vector_graphic_document.h"

namespace {

using rt::ArtContract;
using Kind = ArtContract::Symbol::Kind;

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The scene fixture against contracts that it meets and that it breaks in every way.
class SceneContract : public ::testing::Test {
  protected:
    void SetUp() override { pack_ = rt::ArtPack::open(arttest::testPack("scene_1.pack")); }
    std::vector<std::string> check(const ArtContract& c) { return rt::checkContract(*pack_, c); }
    std::shared_ptr<rt::ArtPack> pack_;
};

TEST_F(SceneContract, AContractTheArtMeetsHasNoProblems) {
    ArtContract c;
    c.documentClass = "FixtureScene_1";
    c.symbols = {
        {.className = "FixtureScene_1",
         .kind = Kind::Sprite,
         .children = {"house/door/knob", "eatFood"},
         .boxes = {"hit_mc", "house/roof"},
         .workingPoint = "hit_mc"},
        {.className = "House_C", .pressArea = {-60, -90, 120, 80}},
        {.className = "Ball_C", .pressArea = {-20, -20, 40, 40}},
        {.className = "Door_C",
         .kind = Kind::Clip,
         .frames = 2,
         .children = {"knob", "panel"},
         .stopsOn = {1}},
        {.className = "Juicer_C", .minFrames = 6, .children = {"cup"}, .stopsOn = {1, 6}},
        {.className = "Spinner_C", .children = {"ball"}, .neverStops = true},
    };
    c.sounds = {"Fixture_1_pop", "Fixture_bg"};
    auto problems = check(c);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(SceneContract, EachShortfallIsReported) {
    struct Case {
        const char* title;
        ArtContract contract;
        const char* says;
        bool onlyWhenDrawn = false;  // found by drawing the picture, which a loading's check does not
    };
    auto one = [](ArtContract::Symbol s) {
        ArtContract c;
        c.symbols.push_back(std::move(s));
        return c;
    };
    ArtContract sound;
    sound.sounds = {"Fixture_bg", "Sound_Gone"};
    ArtContract document;
    document.documentClass = "Other_C";
    const Case cases[] = {
        {"missing symbol", one({.className = "Gone_C"}), "symbol \"Gone_C\" is missing"},
        {"sprite wanted", one({.className = "Door_C", .kind = Kind::Sprite}), "must be a sprite"},
        {"clip wanted", one({.className = "House_C", .kind = Kind::Clip}), "must be a clip"},
        {"frame count", one({.className = "Door_C", .frames = 4}), "must have 4 frames, and it has 2"},
        {"too few frames", one({.className = "Door_C", .minFrames = 3}), "at least 3 frames"},
        {"renamed child", one({.className = "FixtureScene_1", .children = {"house/door/handle"}}),
         "symbol \"Door_C\" has no child \"handle\" (of path \"house/door/handle\")"},
        {"child not on every frame", one({.className = "Spinner_C", .children = {"spark"}}),
         "on frames 1..2, 5..6"},
        {"path through a graphic", one({.className = "House_C", .children = {"roof/tile"}}), "not a symbol"},
        {"empty box", one({.className = "FixtureScene_1", .boxes = {"eatFood"}}), "an empty box"},
        {"missing stop", one({.className = "Spinner_C", .stopsOn = {8}}), "must stop on frame 8"},
        {"stops before its end", one({.className = "Juicer_C", .playsToEnd = true}), "frame 1 stops it"},
        {"last frame drawn", one({.className = "Juicer_C", .lastFrameBlank = true}),
         "draw nothing on its last frame"},
        {"stops instead of looping", one({.className = "Juicer_C", .neverStops = true}), "must loop freely"},
        {"scripts of a sprite", one({.className = "House_C", .neverStops = true}), "must be a clip"},
        {"working point not a marker", one({.className = "FixtureScene_1", .workingPoint = "house"}),
         "has no marker box \"house\" on frame 1"},
        {"press area wider than the picture", one({.className = "House_C", .pressArea = {-90, -90, 180, 80}}),
         "lets a press at (88, -50), inside the slot it is drawn in, pass it by", true},
        {"missing sound", sound, "sound \"Sound_Gone\" is missing"},
        {"document class", document, "\"Other_C\", and it names \"FixtureScene_1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto problems = check(c.contract);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(joined(problems).find(c.says), std::string::npos) << joined(problems);
        EXPECT_EQ(problems.front().rfind("scene_1.pack: ", 0), 0u);
        // A module's loading refuses the same packs, bar those whose fault only drawing shows.
        const std::string structural =
            joined(rt::checkContract(*pack_, c.contract, rt::ContractCheck::Structure));
        if (c.onlyWhenDrawn)
            EXPECT_EQ(structural, "");
        else
            EXPECT_NE(structural.find(c.says), std::string::npos) << structural;
    }
}

// A tool whose working point sits over only its invisible touch area on frame 2 and over nothing
// on frame 3: an area drawn at alpha 0 is pressed, but it is not where a tool works.
std::shared_ptr<rt::ArtPack> toolPack() {
    const std::map<std::string, std::string> files = {{"library.json", R"({
  "format": 1,
  "documentClass": "Tool_C",
  "symbols": {
    "Tool_C": {"kind": "clip", "frames": 3, "actions": {"1": "stop", "2": "stop", "3": "stop"},
      "layers": [
        {"name": "touchArea", "graphic": "box.svg", "origin": [10, 5], "scale": 3, "alpha": 0},
        {"name": "art", "graphic": "box.svg", "origin": [10, 5]},
        {"name": "hit_mc", "marker": true, "box": [-9, -4, 6, 6],
         "spans": [{"frames": 1}, {"frames": 2, "x": 20}, {"frames": 3, "x": 40}]}
      ]}
  }
})"},
                                                      {"box.svg", arttest::kBoxSvg}};
    return rt::ArtPack::fromMemory(arttest::zipOf(files), "tool.pack");
}

TEST(ToolContract, WorkingPointMustLieOnTheDrawingAndTheTouchAreaOnTheSlot) {
    auto pack = toolPack();
    auto check = [&](int frames, rt::Rect slot) {
        ArtContract c;
        c.symbols = {{.className = "Tool_C", .kind = Kind::Clip, .minFrames = frames, .pressArea = slot}};
        return rt::checkContract(*pack, c);
    };
    // The touch area (60 x 30) answers over the whole of a slot that size, the drawing alone would not.
    EXPECT_TRUE(check(1, {-30, -15, 60, 30}).empty()) << joined(check(1, {-30, -15, 60, 30}));
    EXPECT_EQ(check(1, {-31, -16, 62, 32}).size(), 1u);

    ArtContract c;
    c.symbols = {{.className = "Tool_C", .kind = Kind::Clip, .workingPoint = "hit_mc"}};
    const auto problems = rt::checkContract(*pack, c);
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_EQ(problems[0],
              "tool.pack: symbol \"Tool_C\" has its working point \"hit_mc\" at (14, -1) on frame 2, "
              "where nothing of its picture is drawn");
}

// The check a module's loading makes holds the names, frames and markers but neither parses nor
// picks a picture: the tool above passes it, and its graphic is still unparsed afterwards.
TEST(ToolContract, TheStructureCheckLeavesThePicturesUnread) {
    auto pack = toolPack();
    auto graphic = [&] {
        auto tool = pack->create("Tool_C");
        return tool->as<rt::Container>()->childByName("art")->as<rt::VectorGraphic>()->document();
    };
    auto contract = [](const std::string& workingPoint) {
        ArtContract c;
        c.symbols = {{.className = "Tool_C",
                      .kind = Kind::Clip,
                      .frames = 3,
                      .workingPoint = workingPoint,
                      .pressArea = {-31, -16, 62, 32}}};
        return c;
    };
    const auto structure = rt::checkContract(*pack, contract("hit_mc"), rt::ContractCheck::Structure);
    EXPECT_TRUE(structure.empty()) << joined(structure);
    EXPECT_FALSE(graphic()->parsed());
    EXPECT_FALSE(graphic()->coverageDrawn());

    // A working point the code could not find is still refused.
    const auto noMarker = rt::checkContract(*pack, contract("art"), rt::ContractCheck::Structure);
    ASSERT_EQ(noMarker.size(), 1u) << joined(noMarker);
    EXPECT_NE(noMarker[0].find("has no marker box \"art\" on frame 1"), std::string::npos);

    // The whole check of the same contract draws the picture and finds both faults.
    EXPECT_EQ(rt::checkContract(*pack, contract("hit_mc")).size(), 2u);
    EXPECT_TRUE(graphic()->coverageDrawn());
}

}  // namespace
