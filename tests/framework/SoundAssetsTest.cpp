#include <gtest/gtest.h>

#include <memory>

#include "SoundAssets.h"
#include "SoundAssetsTestPack.h"
#include "property/core/ButtonProperty.h"
#include "property/core/ClickSoundProperty.h"

namespace {

using SoundAssetsTest = SharedPackTest;

TEST_F(SoundAssetsTest, NumberZeroAndNoNumberMeanTheDefaultSoundObject) {
    auto one = SoundAssets::getClickSound(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(SoundAssets::getClickSound(), one);
    EXPECT_EQ(SoundAssets::getClickSound(0), one);
    EXPECT_FALSE(one->pcm().empty());

    auto effect = SoundAssets::getEffectSound(1);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(SoundAssets::getEffectSound(), effect);
    EXPECT_NE(effect, one);
    auto snapshot = SoundAssets::snapshotSound();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(SoundAssets::snapshotSound(), snapshot);
}

TEST_F(SoundAssetsTest, EachNumberKeepsASoundOfItsOwn) {
    for (unsigned n = 1; n <= 4; ++n) {
        ASSERT_NE(SoundAssets::getClickSound(n), nullptr) << n;
        ASSERT_NE(SoundAssets::getEffectSound(n), nullptr) << n;
        for (unsigned m = 1; m < n; ++m) {
            EXPECT_NE(SoundAssets::getClickSound(n)->pcm(), SoundAssets::getClickSound(m)->pcm())
                << n << m;
        }
    }
    // A number without a sound of its own is made like sound 1, as an object of its own.
    auto nine = SoundAssets::getClickSound(9);
    ASSERT_NE(nine, nullptr);
    EXPECT_NE(nine, SoundAssets::getClickSound(1));
    EXPECT_EQ(nine->pcm(), SoundAssets::getClickSound(1)->pcm());
    EXPECT_EQ(SoundAssets::getClickSound(9), nine);
    EXPECT_EQ(SoundAssets::getEffectSound(5)->pcm(), SoundAssets::getEffectSound(1)->pcm());
}

TEST_F(SoundAssetsTest, AChangedDefaultCountsFromTheNextRequest) {
    auto first = SoundAssets::getClickSound();
    SoundAssets::DEFAULT_CLICK_SOUND = 3;
    EXPECT_EQ(SoundAssets::getClickSound(), SoundAssets::getClickSound(3));
    EXPECT_EQ(SoundAssets::getClickSound(1), first);

    // A default of 0 finds no sound of its own: sound 1's kind, kept under 0.
    SoundAssets::DEFAULT_CLICK_SOUND = 0;
    auto zero = SoundAssets::getClickSound();
    ASSERT_NE(zero, nullptr);
    EXPECT_NE(zero, first);
    EXPECT_EQ(zero->pcm(), first->pcm());
    EXPECT_EQ(SoundAssets::getClickSound(0), zero);
}

TEST_F(SoundAssetsTest, ASoundThatCannotBeMadeIsNoneAndIsTriedAgain) {
    const std::string file = LibAssets::path();
    LibAssets::setPath("/nonexistent/framework.pack");
    EXPECT_EQ(SoundAssets::getClickSound(2), nullptr);
    EXPECT_EQ(SoundAssets::snapshotSound(), nullptr);
    LibAssets::setPath(file);
    EXPECT_NE(SoundAssets::getClickSound(2), nullptr);
    EXPECT_NE(SoundAssets::snapshotSound(), nullptr);
}

TEST_F(SoundAssetsTest, ButtonsWithoutASoundShareTheDefaultClickSound) {
    auto button = std::make_shared<ButtonProperty>();
    auto clickSound = std::make_shared<ClickSoundProperty>();
    EXPECT_EQ(button->clickSound, SoundAssets::getClickSound());
    EXPECT_EQ(clickSound->clickSound, button->clickSound);
}

}  // namespace
