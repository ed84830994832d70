// The mini game's pack holds what its code relies on: the contract, and what a contract cannot
// say (the kinds of the play screen's children, an empty stack holder, two blocks of one size,
// counters above the stack, and sounds that are there to hear).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "LR004Art.h"
#include "game/ModuleLoader.h"
#include "game/ModuleRegistry.h"
#include "rt/art_pack.h"

namespace {

namespace art = lr004_art;

class LR004ArtTest : public ::testing::Test {
  protected:
    std::shared_ptr<const rt::ArtPack> pack =
        ModuleLoader::openPack(std::string(GAME_SWFS_DIR) + "/" + art::kPackFile);
    std::shared_ptr<rt::Clip> screen = pack->createClip(art::kPlayScreen);

    int indexOf(const char* name) const { return screen->indexOf(screen->childByName(name)); }
    static double peakOf(const rt::SoundData& s) {
        int peak = 0;
        for (auto v : s.pcm()) peak = std::max(peak, std::abs(int(v)));
        return peak / 32767.0;
    }
};

TEST_F(LR004ArtTest, ThePackHoldsItsContract) {
    auto problems = rt::checkContract(*pack, art::contract());
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(ModuleRegistry::has(pack->documentClass()));
}

TEST_F(LR004ArtTest, ThePlayScreenHasTheKindsTheCodeUses) {
    for (const char* clip : {art::kLeftButton, art::kRightButton, art::kStackHolder, art::kCloseButton})
        EXPECT_NE(screen->childAs<rt::Clip>(clip), nullptr) << clip;
    EXPECT_NE(screen->childAs<rt::Container>(art::kTray), nullptr);
    EXPECT_EQ(screen->childAs<rt::Clip>(art::kStackHolder)->numChildren(), 0u);
    auto* count = screen->childAs<rt::Container>(art::kCountHolder);
    auto* time = screen->childAs<rt::Container>(art::kTimeHolder);
    ASSERT_TRUE(count && time);
    EXPECT_NE(count->childAs<rt::TextField>(art::kCountText), nullptr);
    EXPECT_NE(time->childAs<rt::TextField>(art::kTimeText), nullptr);
    // The stack stands on the tray and runs up under the counters and the buttons.
    EXPECT_LT(indexOf(art::kTray), indexOf(art::kStackHolder));
    for (const char* above :
         {art::kCountHolder, art::kTimeHolder, art::kCloseButton, art::kLeftButton, art::kRightButton})
        EXPECT_GT(indexOf(above), indexOf(art::kStackHolder)) << above;
    // The buttons scale about their origin when pressed: it is their middle.
    for (const char* button : {art::kLeftButton, art::kRightButton, art::kCloseButton}) {
        const auto* b = screen->childByName(button);
        const rt::Rect r = b->bounds(nullptr);
        EXPECT_NEAR(r.x + r.width / 2, 0, 0.5) << button;
    }
}

TEST_F(LR004ArtTest, TheTwoBlocksAreOfOneSizeAndCentredAlike) {
    auto left = pack->createClip(art::kLeftItem);
    auto right = pack->createClip(art::kRightItem);
    EXPECT_EQ(left->bounds(nullptr), right->bounds(nullptr));
    EXPECT_GT(left->height(), 0);
    EXPECT_DOUBLE_EQ(left->bounds(nullptr).x, -left->width() / 2);
}

TEST_F(LR004ArtTest, PanelButtonsAreClipsOfTheirOwn) {
    struct Case {
        const char* panel;
        std::vector<const char*> buttons;
    };
    for (const Case& c :
         {Case{art::kPromptPanel, {art::kPromptStartButton}}, Case{art::kFailPanel, {art::kDoneButton}},
          Case{art::kSuccessPanel, {art::kDoneButton, art::kResetButton}}}) {
        auto panel = pack->createClip(c.panel);
        for (const char* b : c.buttons)
            EXPECT_NE(panel->childAs<rt::Clip>(b), nullptr) << c.panel << " " << b;
    }
}

TEST_F(LR004ArtTest, TheSoundsAreThereToHear) {
    struct Case {
        const char* name;
        double minMs, maxMs;
    };
    for (Case c : {Case{art::kSoundAo, 100, 1500},
                   {art::kSoundPeng, 40, 400},
                   {art::kSoundBi, 150, 1500},
                   {art::kSoundReadyGo, 500, 3000},
                   {art::kSoundBackground, 8000, 60000}}) {
        auto sound = pack->sound(c.name);
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_GE(sound->durationMs(), c.minMs) << c.name;
        EXPECT_LE(sound->durationMs(), c.maxMs) << c.name;
        // Soft for children: well below full scale, and not silent.
        EXPECT_GT(peakOf(*sound), 0.2) << c.name;
        EXPECT_LT(peakOf(*sound), 0.6) << c.name;
    }
}

}  // namespace
