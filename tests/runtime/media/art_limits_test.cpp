// Crafted packs that would exhaust the stack or memory: each is refused with an error naming the
// pack, the symbol and the field, at a small cost.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "art_test_support.h"
#include "crafted_files.h"
#include "rt/art_pack.h"

namespace {

using crafted::MiB;

// Reading any of these packs costs far less than this at its peak (the old reader took over a
// gigabyte for some of them).
constexpr std::uint64_t kPeakBudget = 300 * MiB;

struct Refusal {
    std::string symbol, field, problem;
};

// Opens the pack and returns what refused it, checking that the refusal stayed within budget.
Refusal refusalOf(const std::string& bytes, std::uint64_t peakBudget = kPeakBudget) {
    Refusal refusal;
    bool refused = false;
    auto peak = crafted::peakGrowth([&] {
        try {
            rt::ArtPack::fromMemory(bytes, "crafted.pack");
        } catch (const rt::ArtError& e) {
            EXPECT_EQ(e.pack(), "crafted.pack");
            refusal = {e.symbol(), e.field(), e.problem()};
            refused = true;
        }
    });
    EXPECT_TRUE(refused) << "opened without an error";
    if (peak) {
        EXPECT_LT(*peak, peakBudget) << "peak growth " << (*peak / MiB) << " MiB";
    }
    return refusal;
}

std::string libraryWith(const std::string& symbols) {
    return R"({"format": 1, "symbols": {)" + symbols + "}}";
}

// Symbols S0 > S1 > ... > S(n-1), each holding the next; sprites and clips take turns, so both
// ways of holding a child are walked.
std::string chainLibrary(int n) {
    std::string symbols;
    for (int i = 0; i < n; ++i) {
        const std::string name = "S" + std::to_string(i);
        const std::string child =
            i + 1 < n ? R"({"symbol": "S)" + std::to_string(i + 1) + R"("})" : R"({"marker": true})";
        if (!symbols.empty()) symbols += ",";
        if (i % 2 == 0)
            symbols += "\"" + name + R"(": {"kind": "sprite", "children": [)" + child + "]}";
        else
            symbols += "\"" + name + R"(": {"kind": "clip", "frames": 1, "layers": [)" + child + "]}";
    }
    return libraryWith(symbols);
}

TEST(CraftedPack, DeepSymbolChainsAreRefusedNamingWhereTheyGoTooDeep) {
    for (int depth : {10000, 100000}) {
        SCOPED_TRACE(depth);
        Refusal r = refusalOf(arttest::zipOf({{"library.json", chainLibrary(depth)}}));
        // Symbols are built in name order, so the chain is entered at S0.
        EXPECT_EQ(r.symbol, "S64");
        EXPECT_EQ(r.field, "symbols.S64");
        EXPECT_NE(r.problem.find("nested more than 64 symbols deep"), std::string::npos) << r.problem;
        EXPECT_NE(r.problem.find("S0 > S1 > S2 > ... > S61 > S62 > S63 > S64"), std::string::npos)
            << r.problem;
    }
}

TEST(CraftedPack, DeeplyNestedJsonIsRefusedBeforeItIsRead) {
    // A million levels of lists: two megabytes of text, hundreds of megabytes as a document.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    struct Case {
        const char* title;
        std::string library;
        const char* symbol;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"as a child", libraryWith(R"("A": {"kind": "sprite", "children": [)" + deep + "]}"), "A",
         "symbols.A.children[0][0][0][0][0]..."},
        {"as the symbols", R"({"format": 1, "symbols": )" + deep + "}", "",
         "symbols[0][0][0][0][0][0][0]..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Refusal r = refusalOf(arttest::zipOf({{"library.json", c.library}}), 64 * MiB);
        EXPECT_EQ(r.symbol, c.symbol);
        EXPECT_EQ(r.field, c.field);
        EXPECT_EQ(r.problem, "is nested more than 64 deep");
    }
}

TEST(CraftedPack, ChainsAsDeepAsTheLimitStillOpen) {
    auto pack = rt::ArtPack::fromMemory(arttest::zipOf({{"library.json", chainLibrary(64)}}), "deep.pack");
    EXPECT_TRUE(pack->create("S0"));
}

TEST(CraftedPack, SymbolsThatMultiplyIntoTooManyObjectsAreRefused) {
    // Each level holds the one below ten times: a hundred thousand objects by the fifth.
    std::string symbols = R"("L0": {"kind": "sprite", "children": [{"marker": true}]})";
    for (int i = 1; i <= 6; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k)
            children += std::string(k ? "," : "") + R"({"symbol": "L)" + std::to_string(i - 1) + "\"}";
        symbols += ",\"L" + std::to_string(i) + R"(": {"kind": "sprite", "children": [)" + children + "]}";
    }
    Refusal r = refusalOf(arttest::zipOf({{"library.json", libraryWith(symbols)}}));
    EXPECT_EQ(r.symbol, "L5");
    EXPECT_NE(r.problem.find("more than 100000 display objects"), std::string::npos) << r.problem;
}

TEST(CraftedPack, ArchivesThatInflateTooFarAreRefusedBeforeOrWhileInflating) {
    struct Case {
        const char* title;
        std::vector<crafted::ZeroEntry> entries;
        const char* field;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"one entry declaring 500 MiB",
         {{"big.bin", 500, {}}},
         "archive entry \"big.bin\"",
         "declares 500 MiB"},
        {"six entries of 500 MiB",
         {{"a.bin", 500, {}},
          {"b.bin", 500, {}},
          {"c.bin", 500, {}},
          {"d.bin", 500, {}},
          {"e.bin", 500, {}},
          {"f.bin", 500, {}}},
         "archive entry \"a.bin\"",
         "declares 500 MiB"},
        {"five entries of 30 MiB, together past the pack's bound",
         {{"a.bin", 30, {}}, {"b.bin", 30, {}}, {"c.bin", 30, {}}, {"d.bin", 30, {}}, {"e.bin", 30, {}}},
         "archive entry \"e.bin\"",
         "more than the 128 MiB a whole pack may hold"},
        {"an entry declaring 1 KiB that inflates to 500 MiB",
         {{"liar.bin", 500, 1024}},
         "archive entry \"liar.bin\"",
         "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Refusal r = refusalOf(crafted::zipOfZeros(c.entries));
        EXPECT_EQ(r.symbol, "");
        EXPECT_EQ(r.field, c.field);
        EXPECT_NE(r.problem.find(c.says), std::string::npos) << r.problem;
    }
}

TEST(CraftedPack, ArchivesWithTooManyEntriesAreRefused) {
    std::map<std::string, std::string> files;
    for (int i = 0; i < 5000; ++i) files["f" + std::to_string(i)] = "";
    Refusal r = refusalOf(arttest::zipOf(files));
    EXPECT_EQ(r.field, "archive");
    EXPECT_NE(r.problem.find("5000 entries"), std::string::npos) << r.problem;
}

std::string bitmapLibrary(int count) {
    std::string children;
    for (int i = 0; i < count; ++i)
        children += std::string(i ? "," : "") + R"({"bitmap": "p)" + std::to_string(i) +
                    R"(.png", "origin": [0, 0]})";
    return libraryWith(R"("Pic_C": {"kind": "sprite", "children": [)" + children + "]}");
}

TEST(CraftedPack, PicturesAreRefusedFromTheirHeaderBeforeTheirPixelsAreMade) {
    // 16000 × 16000 would take a gigabyte of pixels.
    {
        SCOPED_TRACE("one picture too large on its sides");
        Refusal r = refusalOf(arttest::zipOf({{"library.json", bitmapLibrary(1)},
                                              {"p0.png", crafted::pngOfZeros(16000, 16000)}}),
                              64 * MiB);
        EXPECT_EQ(r.symbol, "Pic_C");
        EXPECT_EQ(r.field, "symbols.Pic_C.children[0].bitmap");
        EXPECT_NE(r.problem.find("16000 x 16000"), std::string::npos) << r.problem;
    }
    // Each fits its sides; together they pass what a pack's pictures may take.
    {
        SCOPED_TRACE("many pictures, too large together");
        std::map<std::string, std::string> files{{"library.json", bitmapLibrary(6)}};
        for (int i = 0; i < 6; ++i) files["p" + std::to_string(i) + ".png"] = crafted::pngOfZeros(4096, 4096);
        Refusal r = refusalOf(arttest::zipOf(files));
        EXPECT_EQ(r.field, "symbols.Pic_C.children[2].bitmap");
        EXPECT_NE(r.problem.find("128 MiB of pixels"), std::string::npos) << r.problem;
    }
}

TEST(CraftedPack, ASoundStatingHoursIsRefusedBeforeItsSamplesAreMade) {
    const std::string tune = arttest::readBytes(arttest::testPack("tune.ogg"));
    // Just under an hour of mono: 330 MiB of samples once played, which the decoder alone allows.
    const std::string lying = crafted::oggStating(tune, 170'000'000);
    Refusal r = refusalOf(
        arttest::zipOf(
            {{"library.json", R"({"format": 1, "symbols": {}, "sounds": {"Tune": {"ogg": "t.ogg"}}})"},
             {"t.ogg", lying}}),
        64 * MiB);
    EXPECT_EQ(r.field, "sounds.Tune.ogg");
    EXPECT_NE(r.problem.find("past the 128 MiB of samples a pack may hold"), std::string::npos) << r.problem;
}

TEST(CraftedPack, ACraftedPictureWithinBoundsStillOpens) {
    auto pack = rt::ArtPack::fromMemory(
        arttest::zipOf({{"library.json", bitmapLibrary(1)}, {"p0.png", crafted::pngOfZeros(64, 32)}}),
        "pic.pack");
    EXPECT_EQ(pack->create("Pic_C")->width(), 64);
}

}  // namespace
