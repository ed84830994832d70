// Every graphic of every shipped pack is only measured when its pack opens, from its root, and
// the parser, when the graphic is first drawn, reads it whole and at that same size.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/event.h"
#include "rt/vector_graphic.h"
// To see when a graphic is parsed, and to draw it.
#include "../../runtime/media/vector_graphic_document.h"

namespace {

void collectGraphics(rt::DisplayObject& o, std::set<std::shared_ptr<rt::SvgDocument>>& into) {
    if (auto* g = dynamic_cast<rt::VectorGraphic*>(&o)) into.insert(g->document());
    auto* c = o.as<rt::Container>();
    if (c == nullptr) return;
    // A clip holds some children on some frames only.
    auto* clip = dynamic_cast<rt::Clip*>(&o);
    const int frames = clip ? clip->totalFrames() : 1;
    for (int f = 1; f <= frames; ++f) {
        if (clip) clip->gotoAndStop(f);
        for (std::size_t i = 0; i < c->numChildren(); ++i) collectGraphics(*c->childAt(i), into);
    }
}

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
        std::set<std::shared_ptr<rt::SvgDocument>> graphics;
        for (const auto& name : pack->symbolNames()) {
            auto made = pack->create(name);
            collectGraphics(*made, graphics);
        }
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
