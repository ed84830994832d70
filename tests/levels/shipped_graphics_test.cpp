// Every graphic of every shipped pack is only measured when its pack opens, from its root, and
// the parser, when the graphic is first drawn, reads it whole and at that same size.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PackGraphics.h"
#include "rt/art_pack.h"
#include "rt/event.h"

namespace {

TEST(ShippedGraphics, AreMeasuredFromTheirRootAndParsedWhole) {
    std::vector<std::string> errors;
    rt::setErrorSink([&](const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    });
    int packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_SWFS_DIR)) {
        if (entry.path().extension() != ".pack") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++packs;
        auto pack = rt::ArtPack::open(entry.path().string());
        const auto graphics = level_test::packGraphics(*pack);
        EXPECT_FALSE(graphics.empty());
        for (const auto& doc : graphics) {
            EXPECT_FALSE(doc->parsed());
            const double w = doc->width(), h = doc->height();
            doc->rasterFor(1, 1);
            EXPECT_TRUE(doc->parsed());
            EXPECT_EQ(doc->width(), w);
            EXPECT_EQ(doc->height(), h);
        }
    }
    rt::setErrorSink(nullptr);
    EXPECT_GE(packs, 5);
    // A graphic the parser sizes otherwise than its root says is reported when parsed.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
