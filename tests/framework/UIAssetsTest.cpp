#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "FrameworkArt.h"
#include "SoundAssetsTestPack.h"
#include "UIAssets.h"
#include "rt/art_contract.h"

namespace {

using UIAssetsTest = SharedPackTest;

TEST_F(UIAssetsTest, TheSharedPackHoldsWhatTheFrameworkUses) {
    auto problems = rt::checkContract(*LibAssets::pack(), framework_art::contract());
    for (auto& problem : problems) ADD_FAILURE() << problem;
}

TEST_F(UIAssetsTest, SoundsAreSoftMonoPcmAt44100) {
    auto pack = LibAssets::pack();
    for (const auto& name : pack->soundNames()) {
        SCOPED_TRACE(name);
        auto sound = pack->sound(name);
        EXPECT_EQ(sound->sampleRate, 44100);
        int peak = 0;
        for (auto s : sound->pcm()) peak = std::max(peak, std::abs(int(s)));
        // Loud enough to hear, never near full scale: these play under a child's fingers.
        EXPECT_GT(peak, 0.2 * 32767);
        EXPECT_LE(peak, 0.6 * 32767);
        EXPECT_GT(sound->durationMs(), 30);
        EXPECT_LT(sound->durationMs(), 1500);
    }
}

TEST_F(UIAssetsTest, FlashAndLoadingAreCentredAndSizedFromTheirFirstFrame) {
    auto pack = LibAssets::pack();
    auto flash = pack->createClip(framework_art::kFlashEffect);
    rt::Rect b = flash->bounds(nullptr);
    EXPECT_NEAR(b.center().x, 0, 1);
    EXPECT_NEAR(b.center().y, 0, 1);
    EXPECT_GT(b.width, 60);
    auto loading = pack->createClip(framework_art::kLoadingAnimation);
    rt::Rect l = loading->bounds(nullptr);
    EXPECT_NEAR(l.center().x, 0, 2);
    EXPECT_NEAR(l.center().y, 0, 8);
}

TEST_F(UIAssetsTest, EveryReadMakesANewObject) {
    auto tip = UIAssets::circleTip();
    auto other = UIAssets::circleTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(tip, other);
    EXPECT_DOUBLE_EQ(tip->alpha(), 0.7);
    EXPECT_DOUBLE_EQ(other->alpha(), 0.7);
    EXPECT_GT(tip->totalFrames(), 1);

    auto flash = UIAssets::flashEffect();
    EXPECT_NE(flash, UIAssets::flashEffect());
    EXPECT_GT(flash->totalFrames(), 2);
    EXPECT_GT(flash->width(), 0);
    EXPECT_GT(flash->height(), 0);
    EXPECT_TRUE(flash->isPlaying());

    EXPECT_NE(UIAssets::lockImage(), UIAssets::lockImage());
    EXPECT_NE(UIAssets::loadingMC(), nullptr);
    EXPECT_NE(UIAssets::fingerTapTip(), nullptr);
}

TEST_F(UIAssetsTest, AMissingPackIsAClearError) {
    LibAssets::setPath("/nonexistent/framework.pack");
    EXPECT_THROW(UIAssets::flashEffect(), std::exception);
}

}  // namespace
