/*
 * Checks the helpers for time texts, for taking display trees apart, for centred bitmaps and for
 * stage snapshots. Apart from the snapshot, each test builds its own small objects and needs no
 * shared state. The snapshot test fills in GameInfo first and listens on the global bus, as the
 * helper reads the one and announces itself on the other.
 */
#include "utils/GameUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalEventDispacher.h"
#include "layout/GameInfo.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/stage.h"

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
    // The teardown reaches every level: the bitmap loses its image, and the shape inside the inner
    // sprite loses its fills.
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
    // A plain sprite is taken out of the clip but keeps its own child, unlike the child clip
    // above.
    EXPECT_EQ(plain->numChildren(), 1u);
    EXPECT_EQ(GameUtils::clearMc(nullptr), nullptr);
}

TEST(GameUtils, CentredBitmaps) {
    auto image = std::make_shared<rt::Image>(40, 20);
    auto b = GameUtils::creatbitmap(image);
    // Half of 40 x 20, negated, which puts the middle of the image on the origin.
    EXPECT_EQ(b->x(), -20);
    EXPECT_EQ(b->y(), -10);
    auto holder = GameUtils::creatBitmap(image);
    ASSERT_EQ(holder->numChildren(), 1u);
    EXPECT_EQ(holder->childAt(0)->x(), -20);
    EXPECT_FALSE(GameUtils::saveImage(*image));
}

TEST(GameUtils, SnapshotLeavesOutWhatHidesDuringIt) {
    auto stage = rt::make<rt::Stage>(100, 50);
    auto red = rt::make<rt::Shape>();
    red->fillRect({0, 0, 50, 50}, 0xff0000);
    auto blue = rt::make<rt::Shape>();
    blue->fillRect({50, 0, 50, 50}, 0x0000ff);
    stage->addChild(red);
    stage->addChild(blue);
    GameInfo::stage = stage.get();
    GameInfo::stageOriginalWidth = 100;
    GameInfo::stageOriginalHeight = 50;
    GameInfo::screenWidth = 200;
    GameInfo::screenHeight = 100;

    std::vector<std::string> heard;
    rt::ListenerGuard guard;
    auto& bus = GlobalEventDispacher::instance();
    // The handlers refer to locals of this test, so they must not stay on the shared bus after it.
    guard.add(bus, GlobalEventDispacher::START_STAGE_SNAPSHOT, [&](rt::Event&) {
        heard.push_back("start");
        blue->setVisible(false);
    });
    guard.add(bus, GlobalEventDispacher::END_STAGE_SNAPSHOT, [&](rt::Event&) {
        heard.push_back("end");
        blue->setVisible(true);
    });

    auto snapshot = GameUtils::getStageSnapshot();
    // GameInfo holds a bare pointer to the local stage, so it is reset before an assertion can end
    // the test early.
    GameInfo::reset();
    ASSERT_TRUE(snapshot && snapshot->image());
    const rt::Image& img = *snapshot->image();
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 100);
    EXPECT_EQ(img.at(50, 50), 0xffff0000u);  // red, scaled to the screen
    // Stage point (75, 25) doubled, which is inside the blue half that was hidden when the picture
    // was taken.
    EXPECT_EQ(img.at(150, 50), 0u);          // the hidden half stays transparent
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(blue->visible());
}
