// Damaged packs: each kind of damage is refused when the pack is opened, with an error that
// names the pack, the symbol and the field, and nothing crashes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "art_test_support.h"
#include "rt/art_pack.h"
#include "rt/event.h"
#include "rt/render.h"
#include "rt/stage.h"
#include "rt/vector_graphic.h"
#include "support/SilentTrack.h"
// To see when a graphic is parsed.
#include "../../../runtime/media/vector_graphic_document.h"

namespace {

using Files = std::map<std::string, std::string>;

// A small valid pack, to be damaged one way per case.
Files goodPack() {
    // The cases cut and replace exact pieces of this text, so changing its wording or spacing
    // means changing them too. In the field paths list items count from 0: children[1] is "inside"
    // and spans[1] is the span over frames 3 and 4.
    return {{"library.json", R"({
  "format": 1,
  "documentClass": "Box_C",
  "symbols": {
    "Box_C": {"kind": "sprite", "children": [
      {"name": "lid", "graphic": "box.svg", "origin": [10, 5]},
      {"name": "inside", "symbol": "Clip_C", "x": 4}
    ]},
    "Clip_C": {"kind": "clip", "frames": 4, "labels": {"loop": 2},
      "actions": {"4": {"gotoAndPlay": "loop"}},
      "layers": [{"name": "dot", "graphic": "box.svg", "origin": [0, 0],
                  "spans": [{"frames": [1, 2]}, {"frames": [3, 4], "x": 5, "tweenTo": {"x": 9}}]}]}
  },
  "sounds": {"Tick": {"wav": "sounds/tick.wav"}}
})"},
            {"box.svg", arttest::kBoxSvg},
            {"sounds/tick.wav", test_support::silentWav()}};
}

// Changes the first match only. A piece that is not found throws, so a case cannot go on with an
// undamaged pack after the fixture has been reworded.
void replace(Files& f, const std::string& from, const std::string& to) {
    auto& text = f["library.json"];
    auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("fixture text not found: " + from);
    text.replace(at, from.size(), to);
}

// One way to damage the good pack and the error it must lead to. Symbol and field are compared
// whole, while the phrase only has to occur in the problem text.
struct Damage {
    const char* title;
    std::function<void(Files&)> damage;
    const char* symbol;  // the symbol the error names ("" for none)
    const char* field;   // the field it names
    const char* says;    // a phrase of the problem
};

// Each case makes one fault, so the expected place is unambiguous. For a damaged sound, the symbol
// named is the sound's own name, Tick.
const Damage kDamages[] = {
    {"bad JSON", [](Files& f) { replace(f, "\"format\": 1,", "\"format\": 1"); }, "", "library.json",
     "not valid JSON"},
    {"key given twice", [](Files& f) { replace(f, "\"Clip_C\": {", "\"Box_C\": {}, \"Clip_C\": {"); },
     "Box_C", "symbols.Box_C", "given twice"},
    {"no library", [](Files& f) { f.erase("library.json"); }, "", "library.json", "missing"},
    {"other format", [](Files& f) { replace(f, "\"format\": 1", "\"format\": 2"); }, "", "format",
     "is not 1"},
    {"missing symbol", [](Files& f) { replace(f, "\"symbol\": \"Clip_C\"", "\"symbol\": \"Lost_C\""); },
     "Box_C", "symbols.Box_C.children[1].symbol", "Lost_C"},
    {"symbol holding itself", [](Files& f) { replace(f, "\"symbol\": \"Clip_C\"", "\"symbol\": \"Box_C\""); },
     "Box_C", "symbols.Box_C", "holds itself"},
    {"bad SVG", [](Files& f) { f["box.svg"] = "<svg xmlns='http://www.w3.org/2000/svg'><rect"; }, "Box_C",
     "symbols.Box_C.children[0].graphic", "SVG is broken"},
    {"missing graphic file", [](Files& f) { f.erase("box.svg"); }, "Box_C",
     "symbols.Box_C.children[0].graphic", "not in the pack"},
    {"path out of the pack",
     [](Files& f) {
         // The match runs on into the origin to tell the lid's graphic from the dot's, which uses
         // the same file with the origin [0, 0].
         replace(f, "\"graphic\": \"box.svg\", \"origin\": [10",
                 "\"graphic\": \"../box.svg\", \"origin\": [10");
     },
     "Box_C", "symbols.Box_C.children[0].graphic", "plain relative path"},
    {"bad frame number", [](Files& f) { replace(f, "\"4\": {\"gotoAndPlay\"", "\"9\": {\"gotoAndPlay\""); },
     "Clip_C", "symbols.Clip_C.actions.9", "not a frame number"},
    {"goto outside the clip",
     [](Files& f) { replace(f, "{\"gotoAndPlay\": \"loop\"}", "{\"gotoAndPlay\": 0}"); }, "Clip_C",
     "symbols.Clip_C.actions.4.gotoAndPlay", "outside 1..4"},
    {"unknown label",
     [](Files& f) { replace(f, "{\"gotoAndPlay\": \"loop\"}", "{\"gotoAndPlay\": \"lop\"}"); }, "Clip_C",
     "symbols.Clip_C.actions.4.gotoAndPlay", "not a frame label"},
    {"span past the end", [](Files& f) { replace(f, "[3, 4]", "[3, 7]"); }, "Clip_C",
     "symbols.Clip_C.layers[0].spans[1].frames[1]", "outside 1..4"},
    {"overlapping spans", [](Files& f) { replace(f, "[3, 4]", "[2, 4]"); }, "Clip_C",
     "symbols.Clip_C.layers[0].spans[1].frames", "overlaps"},
    {"misspelt key", [](Files& f) { replace(f, "\"x\": 4", "\"xx\": 4"); }, "Box_C",
     "symbols.Box_C.children[1].xx", "not a known key"},
    {"skewed matrix", [](Files& f) { replace(f, "\"x\": 4", "\"matrix\": [1, 0, 0.5, 1, 0, 0]"); }, "Box_C",
     "symbols.Box_C.children[1].matrix", "skew"},
    {"name used twice", [](Files& f) { replace(f, "\"name\": \"inside\"", "\"name\": \"lid\""); }, "Box_C",
     "symbols.Box_C.children[1].name", "used twice"},
    {"bad PNG",
     [](Files& f) {
         // Swaps the lid's graphic for a bitmap; box.svg is still used by the dot in Clip_C.
         replace(f, "{\"name\": \"lid\", \"graphic\": \"box.svg\", \"origin\": [10, 5]}",
                 "{\"name\": \"lid\", \"bitmap\": \"lid.png\", \"origin\": [0, 0]}");
         // The file is put in the pack, so it is refused for its bytes and not for being absent.
         f["lid.png"] = "GIF89a, not a PNG at all";
     },
     "Box_C", "symbols.Box_C.children[0].bitmap", "not a PNG"},
    {"bad WAV", [](Files& f) { f["sounds/tick.wav"] = "RIFF....WAVEjunk"; }, "Tick", "sounds.Tick.wav",
     "not a usable sound"},
    {"WAV named as Ogg Vorbis",
     [](Files& f) { replace(f, "{\"wav\": \"sounds/tick.wav\"}", "{\"ogg\": \"sounds/tick.wav\"}"); }, "Tick",
     "sounds.Tick.ogg", "not an Ogg Vorbis stream"},
    {"both WAV and Ogg Vorbis",
     [](Files& f) {
         // No tick.ogg is added: having both keys is the fault to be reported, not the file that
         // is absent.
         replace(f, "{\"wav\": \"sounds/tick.wav\"}",
                 "{\"wav\": \"sounds/tick.wav\", \"ogg\": \"sounds/tick.ogg\"}");
     },
     "Tick", "sounds.Tick.ogg", "not both"},
    {"unrendered recipe",
     [](Files& f) { replace(f, "{\"wav\": \"sounds/tick.wav\"}", "{\"recipe\": \"tick.json\"}"); }, "Tick",
     "sounds.Tick.recipe", "artpack"},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Damage. Failures
// then show the title instead of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.title;
}

// The cases run under the name Kinds/DamagedPack, which keeps them apart from the plain tests
// below that use the same suite name.
class DamagedPack : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPack, IsRefusedWithAnErrorNamingWhere) {
    const Damage& d = GetParam();
    Files files = goodPack();
    // Applied outside the try block, so a piece of fixture text that is not found fails the test
    // and is not taken for a refusal.
    d.damage(files);
    try {
        rt::ArtPack::fromMemory(arttest::zipOf(files), "damaged.pack");
        FAIL() << "opened without an error";
    } catch (const rt::ArtError& e) {
        // Only an ArtError counts as a refusal; any other exception leaves the test and fails it.
        // The parts are checked one by one, then again in the full text that a reader of the error
        // sees.
        EXPECT_EQ(e.pack(), "damaged.pack");
        EXPECT_EQ(e.symbol(), d.symbol);
        EXPECT_EQ(e.field(), d.field);
        EXPECT_NE(e.problem().find(d.says), std::string::npos) << e.what();
        std::string what = e.what();
        EXPECT_NE(what.find("damaged.pack"), std::string::npos);
        if (*d.symbol != '\0') {
            EXPECT_NE(what.find(d.symbol), std::string::npos);
        }
    }
}

// Test names may hold only letters, digits and underscores, so "bad PNG" becomes bad_PNG. Titles
// must still differ after that change, because names within a suite have to be unique.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPack, ::testing::ValuesIn(kDamages), [](const auto& test) {
    std::string name;
    for (const char* c = test.param.title; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// The control for the cases above: since the untouched pack opens, each refusal comes from its
// edit. Creating Box_C also builds the Clip_C inside it.
TEST(DamagedPack, TheUndamagedPackOpens) {
    auto pack = rt::ArtPack::fromMemory(arttest::zipOf(goodPack()), "good.pack");
    EXPECT_EQ(pack->documentClass(), "Box_C");
    EXPECT_TRUE(pack->create("Box_C"));
}

// Archive-level damage: cut short, bytes flipped, not a zip at all.
TEST(DamagedArchive, IsRefusedNamingTheArchive) {
    const std::string good = arttest::readBytes(arttest::testPack("scene_1.pack"));
    std::string flipped = good;
    // Flip bytes inside the stored data of the largest entry (the background loop's Ogg Vorbis).
    auto at = flipped.find("sounds/Fixture_bg.ogg");
    // Without this check a name that is not found would send the offsets below to a meaningless
    // place.
    ASSERT_NE(at, std::string::npos);
    // Inverting all bits changes each of the 20 bytes for certain. The length and the directory at
    // the end of the zip stay as they were, so only the contents of the entry give the damage
    // away.
    for (std::size_t i = at + 400; i < at + 420; ++i) flipped[i] = char(~flipped[i]);
    // A zip is read from the record at its very end, so losing even the last byte counts as
    // damage.
    const std::pair<const char*, std::string> cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"flipped bytes", flipped},
        {"empty", ""},
        {"not a zip", "library.json says hello"},
    };
    for (const auto& [title, bytes] : cases) {
        SCOPED_TRACE(title);
        try {
            rt::ArtPack::fromMemory(bytes, "scene_1.pack");
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "opened without an error";
        } catch (const rt::ArtError& e) {
            EXPECT_EQ(e.pack(), "scene_1.pack");
            // Damage at this level comes before any library entry can be read, so the field speaks
            // of the archive and not of a path in library.json.
            EXPECT_NE(e.field().find("archive"), std::string::npos) << e.what();
        }
    }
}

TEST(FolderPack, OpensLikeAPackedFile) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("art_folder_pack_" + std::to_string(::getpid()));
    for (const auto& [path, data] : goodPack()) {
        // For library.json this makes the pack folder itself, for sounds/tick.wav the folder
        // sounds within it.
        fs::create_directories((folder / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the pack is opened. Binary mode keeps the bytes of the WAV as they are.
        std::ofstream(folder / path, std::ios::binary) << data;
    }
    auto pack = rt::ArtPack::fromDirectory(folder.string());
    // A folder pack is named after the last part of its path, which is the name its errors carry
    // too.
    EXPECT_EQ(pack->name(), folder.filename().string());
    EXPECT_TRUE(pack->createClip("Clip_C")->childByName("dot"));
    EXPECT_TRUE(pack->sound("Tick"));
    fs::remove_all(folder);
}

TEST(DamagedArchive, AFolderPackCannotReachOutsideItsFolder) {
    // The same rule holds for a folder: a path climbing out is refused before anything is read.
    const std::string folder = std::string(ART_FIXTURES_DIR) + "/climbing";
    try {
        rt::ArtPack::fromDirectory(folder);
        FAIL() << "opened without an error";
    } catch (const rt::ArtError& e) {
        EXPECT_EQ(e.pack(), "climbing");
        // The error points at the child's graphic field, just as for the pack in memory whose path
        // climbs out.
        EXPECT_EQ(e.field(), "symbols.Climber_C.children[0].graphic");
    }
}

}  // namespace

namespace {

// Whatever one edit does to the library, opening gives a pack or an ArtError: never a crash,
// never another kind of failure.
TEST(DamagedPack, AnyOneEditOfTheLibraryOpensOrIsRefused) {
    const Files good = goodPack();
    const std::string text = good.at("library.json");
    // Characters that close, quote or open something, change a number or misspell a word, so edits
    // hit both the JSON syntax and the values in it.
    const char edits[] = {'}', '"', '0', '-', '[', 'x'};
    int refused = 0, opened = 0;
    // Every third position is tried with each of the six characters. Each try zips and opens a
    // whole pack, so a smaller step makes the test slower in proportion.
    for (std::size_t at = 0; at < text.size(); at += 3) {
        for (char c : edits) {
            Files files = good;
            files["library.json"][at] = c;
            try {
                auto pack = rt::ArtPack::fromMemory(arttest::zipOf(files), "edited.pack");
                // Opening is not enough: each symbol the edited library still lists is also built.
                // An ArtError thrown here counts as refused as well.
                for (const auto& name : pack->symbolNames()) pack->create(name);
                ++opened;
            } catch (const rt::ArtError&) {
                ++refused;
            } catch (const std::exception& e) {
                // The character and its offset are enough to repeat the failing edit.
                ADD_FAILURE() << "edit '" << c << "' at " << at << ": " << e.what();
            }
        }
    }
    // Both outcomes must occur, or the loop would prove nothing about one of them. An edit can
    // leave the library valid, for instance by changing one digit of a coordinate.
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}

}  // namespace

namespace {

// A graphic whose root is whole but whose inside is damaged opens (only its root is read then);
// its first drawing and its first pick report the damage once, naming the pack, the symbol and
// the file, and it shows nothing and is never hit.
TEST(DamagedPack, AGraphicDamagedInsideShowsNothingAndSaysWhere) {
    Files files = goodPack();
    // The root tag with its width and height is intact; the damage starts inside the rect.
    files["box.svg"] =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='20' <<< "
        "height='10'/></svg>";
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    });
    auto pack = rt::ArtPack::fromMemory(arttest::zipOf(files), "damaged.pack");
    auto stage = rt::make<rt::Stage>(60, 40);
    auto box = pack->create("Box_C");
    stage->addChild(box);
    auto* lid = box->as<rt::Container>()->childAs<rt::VectorGraphic>("lid");
    ASSERT_NE(lid, nullptr);
    // The root gives 20 x 10, and the origin [10, 5] is moved to the lid's zero point, so the box
    // starts at (-10, -5).
    EXPECT_EQ(lid->contentBounds(), (rt::Rect{-10, -5, 20, 10}));  // from the root, unparsed
    EXPECT_TRUE(errors.empty());

    // The first drawing, and so the first time the inside of the graphic is read. The top byte of
    // a pixel is its alpha: 0 everywhere means that neither the lid nor the dot, which shares the
    // file, left a mark.
    const auto image = rt::drawToImage(*stage, 60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(image->pixels[std::size_t(y) * 60 + x] >> 24, 0u);
    // The point (2, 2) lies within the lid's bounds, which reach to (10, 5), yet the pick falls
    // through to the stage.
    EXPECT_EQ(stage->objectUnder({2, 2}), stage.get());
    rt::setErrorSink(nullptr);
    // One report in all, although two objects use the file and it was both drawn and picked.
    ASSERT_EQ(errors.size(), 1u);
    for (const char* named : {"damaged.pack", "Box_C", "box.svg", "broken"})
        EXPECT_NE(errors[0].find(named), std::string::npos) << errors[0];
}

// Opening a pack reads every graphic's root, not the graphic: each is parsed when first drawn.
TEST(FolderPack, GraphicsAreParsedWhenFirstDrawn) {
    auto pack = rt::ArtPack::fromMemory(arttest::zipOf(goodPack()), "good.pack");
    auto box = pack->create("Box_C");
    auto* lid = box->as<rt::Container>()->childAs<rt::VectorGraphic>("lid");
    ASSERT_NE(lid, nullptr);
    // Creating the objects has not parsed the graphic; the drawing below is what does it.
    EXPECT_FALSE(lid->document()->parsed());
    // The shift by (10, 5) brings the lid's corner from (-10, -5) to the corner of the image, so
    // the lid covers x 0 to 19 and y 0 to 9.
    const auto image = rt::drawToImage(*box, 40, 20, rt::Matrix::translation(10, 5));
    EXPECT_TRUE(lid->document()->parsed());
    // Index 5 * 40 + 10 = 210 is the pixel (10, 5), the middle of the lid. The dot starts only at
    // x = 14, so it cannot be what is seen here.
    EXPECT_EQ(image->pixels[std::size_t(5) * 40 + 10] >> 24, 0xFFu);  // the box is drawn
}

}  // namespace
