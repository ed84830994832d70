#include "utils/GameUtils.h"

#include <gtest/gtest.h>

#include "rt/clip.h"
#include "rt/display.h"

TEST(GameUtils, FormatTrackTime) {
    const struct {
        int ms;
        const char* text;
    } table[] = {{0, "0s"},      {1, "1s"},     {1000, "1s"},  {1001, "2s"},
                 {59999, "60s"}, {60000, "1m"}, {60001, "2m"}, {125000, "3m"}};
    for (const auto& row : table) EXPECT_EQ(GameUtils::formatTrackTime(row.ms), row.text) << row.ms;
}

TEST(GameUtils, TeardownFreesAndRemovesFromTheLastChild) {
    auto image = std::make_shared<rt::Image>(4, 2);
    auto root = rt::make<rt::Sprite>();
    auto bitmap = rt::make<rt::Bitmap>(image);
    auto inner = rt::make<rt::Sprite>();
    auto innerShape = rt::make<rt::Shape>();
    innerShape->fillRect({0, 0, 1, 1}, 0);
    inner->addChild(innerShape);
    root->addChild(bitmap);
    root->addChild(inner);

    GameUtils::distorySprite(root.get());
    EXPECT_EQ(root->numChildren(), 0u);
    EXPECT_FALSE(bitmap->image());
    EXPECT_EQ(inner->numChildren(), 0u);
    EXPECT_TRUE(innerShape->fills().empty());
    GameUtils::distorySprite(nullptr);
}

TEST(GameUtils, ClipTeardownEmptiesChildClipsOnly) {
    auto clip = rt::make<rt::Clip>();
    auto childClip = rt::make<rt::Clip>();
    childClip->addChild(rt::make<rt::Shape>());
    auto plain = rt::make<rt::Sprite>();
    plain->addChild(rt::make<rt::Shape>());
    clip->addChild(childClip);
    clip->addChild(plain);

    EXPECT_EQ(GameUtils::clearMc(clip.get()), clip.get());
    EXPECT_EQ(clip->numChildren(), 0u);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(childClip->numChildren(), 0u);
    EXPECT_EQ(plain->numChildren(), 1u);
    EXPECT_EQ(GameUtils::clearMc(nullptr), nullptr);
}

TEST(GameUtils, CentredBitmaps) {
    auto image = std::make_shared<rt::Image>(40, 20);
    auto b = GameUtils::creatbitmap(image);
    EXPECT_EQ(b->x(), -20);
    EXPECT_EQ(b->y(), -10);
    auto holder = GameUtils::creatBitmap(image);
    ASSERT_EQ(holder->numChildren(), 1u);
    EXPECT_EQ(holder->childAt(0)->x(), -20);
    EXPECT_FALSE(GameUtils::saveImage(*image));
}
