#include <gtest/gtest.h>

#include <memory>

#include "SoundAssetsTestPack.h"
#include "UIAssets.h"
#include "rt/art_contract.h"
#include "rt/art_framework.h"

namespace {

using UIAssetsTest = SharedPackTest;

TEST_F(UIAssetsTest, TheSharedPackHoldsWhatTheFrameworkUses) {
    auto problems = rt::checkContract(*LibAssets::pack(), rt::framework_art::contract());
    for (auto& problem : problems) ADD_FAILURE() << problem;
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
