/*
 * Checks what GameInfo derives from a set of system facts: platform flags, density factor, screen
 * size, pad detection, language and the descriptor's fields. Each test edits the fixture's facts
 * and passes them to GameInfo through init() or initAgain(). GameInfo keeps its results in static
 * members and ignores a second init(), so a reset has to come between two sets of facts. The last
 * tests cover that rule and what a debug or release run does to stored data.
 */
#include "layout/GameInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/IO.h"
#include "framework/data/StorageFixture.h"
#include "rt/loop.h"
#include "rt/stage.h"
#include "rt/system.h"

namespace {

constexpr const char* FULL_DESCRIPTOR =
    "<application><id>com.pramvale.care</id><versionNumber>1.2.3</versionNumber>"
    "<initialWindow><aspectRatio>portrait</aspectRatio></initialWindow></application>";

// The default facts describe a landscape screen of 960 by 640 with a portrait descriptor, so a
// plain init() has to swap the two sides. Player and debug storage are separate folders under the
// test's temporary one.
class GameInfoTest : public StorageTest {
  protected:
    GameInfoTest() {
        facts.osName = "linux 6.1";
        facts.language = "en";
        facts.dpi = 160;
        facts.fullScreenWidth = 960;
        facts.fullScreenHeight = 640;
        facts.appDescriptor = FULL_DESCRIPTOR;
        facts.storageFolder = (folder.path() / "player").string();
        facts.debugStorageFolder = (folder.path() / "debug").string();
        GameInfo::reset();
    }
    ~GameInfoTest() override {
        // GameInfo and the system facts are both global to the process. Without these two calls
        // the next test would start from this one's values.
        GameInfo::reset();
        rt::resetSystemFacts();
    }
    void init(bool debug = false, int w = 375, int h = 512) {
        // The facts must be set before init(), which reads them to work out its values.
        rt::setSystemFacts(facts);
        GameInfo::init(*stage, w, h, debug);
    }
    // Like a fresh run with these facts.
    void initAgain(bool debug = false) {
        // Without the reset, init() would keep the values of the previous facts and every table
        // row after the first would test nothing new.
        GameInfo::reset();
        init(debug);
    }

    std::shared_ptr<rt::Stage> stage = rt::make<rt::Stage>(375, 512);
    rt::SystemFacts facts;
};

}  // namespace

TEST_F(GameInfoTest, DensityFactorOutsideIOSAtTheTableBounds) {
    facts.osName = "linux 6.1";
    // Both sides of each bound are listed: below 200 gives 1, from 200 1.5, from 280 2, above 320
    // 3 and above 480 4. Zero, negative and NaN densities fall back to 1.
    const struct {
        double dpi;
        double factor;
    } table[] = {{199, 1}, {200, 1.5}, {279, 1.5}, {280, 2},  {320, 2}, {321, 3}, {480, 3},
                 {481, 4}, {640, 4},   {641, 4},   {1000, 4}, {0, 1},   {-5, 1},  {NAN, 1}};
    for (const auto& row : table) {
        facts.dpi = row.dpi;
        initAgain();
        EXPECT_EQ(GameInfo::dpiScaleFactor, row.factor) << "dpi " << row.dpi;
    }
}

TEST_F(GameInfoTest, DensityFactorOnIOSByDeviceName) {
    // On iOS the name matters as well as the density: 163 gives 2 when the name holds both iphone
    // and ipad, while a plain ipad at 132 gives 1. A phone goes from 2 at 326 to 3 at 401.
    const struct {
        const char* os;
        double dpi;
        double factor;
    } table[] = {{"iphone ipad 17", 163, 2}, {"iphone 17", 326, 2}, {"iphone 17", 401, 3},
                 {"ipad 17", 264, 2},        {"ipad 17", 132, 1},   {"ipod itouch 15", 326, 2}};
    for (const auto& row : table) {
        facts.osName = row.os;
        facts.dpi = row.dpi;
        initAgain();
        EXPECT_TRUE(GameInfo::isiOS) << row.os;
        EXPECT_EQ(GameInfo::dpiScaleFactor, row.factor) << row.os << " at " << row.dpi;
    }
}

TEST_F(GameInfoTest, PlatformFlagsFromOurOsNames) {
    // Linux counts as neither PC nor iOS, so the two flags are not opposites and code must not
    // infer one from the other.
    const struct {
        const char* os;
        bool pc, iOS;
    } table[] = {{"linux 6.1", false, false},
                 {"windows 11", true, false},
                 {"macos 14", true, false},
                 {"iphone 17", false, true},
                 {"ipad 17", false, true}};
    for (const auto& row : table) {
        facts.osName = row.os;
        initAgain();
        EXPECT_EQ(GameInfo::isPC, row.pc) << row.os;
        EXPECT_EQ(GameInfo::isiOS, row.iOS) << row.os;
    }
    // What this machine reports passes as neither.
    rt::resetSystemFacts();
    // The detected name is copied because initAgain() replaces the facts it was read from.
    std::string here = rt::systemFacts().osName;
    facts.osName = here;
    initAgain();
    EXPECT_FALSE(GameInfo::isPC) << here;
    EXPECT_FALSE(GameInfo::isiOS) << here;
}

TEST_F(GameInfoTest, ScreenSizeFollowsThePlatformAndTheAspectRatio) {
    init();
    // Portrait turns the measured 960 by 640 into 640 by 960. The vertical scale is then 960 / 512
    // = 1.875.
    EXPECT_EQ(GameInfo::screenWidth, 640);
    EXPECT_EQ(GameInfo::screenHeight, 960);
    EXPECT_DOUBLE_EQ(GameInfo::stageScaleX, 640.0 / 375);
    EXPECT_EQ(GameInfo::stageScaleY, 1.875);
    EXPECT_EQ(GameInfo::stageOriginalWidth, 375);

    // With no aspect ratio in the descriptor the measured sides stay as they are: 960 / 375 = 2.56
    // across and 640 / 512 = 1.25 down.
    facts.appDescriptor = "<id>x</id>";
    initAgain();
    EXPECT_EQ(GameInfo::screenWidth, 960);
    EXPECT_EQ(GameInfo::screenHeight, 640);
    EXPECT_EQ(GameInfo::stageScaleX, 2.56);
    EXPECT_EQ(GameInfo::stageScaleY, 1.25);

    // On a PC the measured full screen is ignored and the design size is used, so both scales are
    // 1.
    facts.osName = "windows 11";
    initAgain();
    EXPECT_EQ(GameInfo::screenWidth, 375);
    EXPECT_EQ(GameInfo::screenHeight, 512);
    EXPECT_EQ(GameInfo::stageScaleX, 1);
    EXPECT_EQ(GameInfo::stageScaleY, 1);

    facts.osName = "linux 6.1";
    // A size of zero falls back to the design size, which keeps the scales at 1 instead of 0.
    facts.fullScreenWidth = facts.fullScreenHeight = 0;  // not measured
    initAgain();
    EXPECT_EQ(GameInfo::screenWidth, 375);
    EXPECT_EQ(GameInfo::stageScaleY, 1);
}

TEST_F(GameInfoTest, DiagonalDecidesPads) {
    // The diagonal in pixels is divided by the density: 1536 by 2048 gives 2560 / 264 = 9.697
    // inches, a pad. The row with 600 by 320 gives 680 / 100 = 6.8 and is no pad, so the limit
    // itself is excluded. With all zeros 0 / 0 is NaN, which also counts as no pad.
    const struct {
        int w, h;
        double dpi;
        double inches;
        bool pad;
        double dpiFactor;
    } table[] = {{960, 640, 240, 4.8074, false, 1.5},
                 {1536, 2048, 264, 9.6970, true, 1.5},
                 {600, 320, 100, 6.8, false, 1},  // exactly 6.8 in
                 {0, 0, 0, NAN, false, 1}};
    for (const auto& row : table) {
        facts.fullScreenWidth = row.w;
        facts.fullScreenHeight = row.h;
        facts.dpi = row.dpi;
        initAgain();
        // NaN compares unequal to everything, itself included, so this row needs its own check.
        if (std::isnan(row.inches)) {
            EXPECT_TRUE(std::isnan(GameInfo::screenSizeInInch));
        } else {
            EXPECT_NEAR(GameInfo::screenSizeInInch, row.inches, 1e-4) << row.w << "x" << row.h;
        }
        EXPECT_EQ(GameInfo::isPad, row.pad) << row.w << "x" << row.h;
        // Pads enlarge by 1.3, and this factor is independent of the density factor checked next.
        EXPECT_EQ(GameInfo::screenScaleFactor, row.pad ? 1.3 : 1);
        EXPECT_EQ(GameInfo::dpiScaleFactor, row.dpiFactor);
    }
}

TEST_F(GameInfoTest, ChineseOnlyForMainlandChina) {
    // The region decides, not the language alone, so zh-TW is false. Letter case is ignored, as
    // the last row shows.
    const struct {
        const char* language;
        bool cn;
    } table[] = {{"zh-CN", true}, {"zh-TW", false}, {"en", false}, {"ZH-cn", true}};
    for (const auto& row : table) {
        facts.language = row.language;
        initAgain();
        EXPECT_EQ(GameInfo::isCN, row.cn) << row.language;
    }
}

TEST_F(GameInfoTest, DescriptorReadsStopAtTheFirstMissingTag) {
    using O = std::optional<std::string>;
    // The fields are read in the order id, aspect ratio, version, and a missing one leaves itself
    // and all later ones empty. In the third row a missing id hides two tags that are present; in
    // the fourth the version is lost because the aspect ratio is missing. An unclosed tag counts
    // as missing. Outside iOS the id gets the prefix air., so game becomes air.game.
    const struct {
        const char* os;
        std::optional<std::string> descriptor;
        O id, aspect, version;
    } table[] = {
        {"linux 6.1", FULL_DESCRIPTOR, "air.com.pramvale.care", "portrait", "1.2.3"},
        {"iphone 17", FULL_DESCRIPTOR, "com.pramvale.care", "portrait", "1.2.3"},
        {"linux 6.1", "<versionNumber>1</versionNumber><aspectRatio>portrait</aspectRatio>", {}, {}, {}},
        {"linux 6.1", "<id>game</id><versionNumber>1</versionNumber>", "air.game", {}, {}},
        {"linux 6.1", "<id>game</id><aspectRatio>landscape</aspectRatio>", "air.game", "landscape", {}},
        {"linux 6.1", "<id>unclosed", {}, {}, {}},
        {"linux 6.1", std::nullopt, {}, {}, {}},
    };
    for (const auto& row : table) {
        facts.osName = row.os;
        facts.appDescriptor = row.descriptor;
        initAgain();
        std::string what = row.descriptor.value_or("(none)");
        EXPECT_EQ(GameInfo::appPackageID, row.id) << what;
        EXPECT_EQ(GameInfo::appAspectRatio, row.aspect) << what;
        EXPECT_EQ(GameInfo::appVersion, row.version) << what;
    }
}

TEST_F(GameInfoTest, OnlyTheFirstInitCountsAndALaterOneWipesNothing) {
    init(false);
    IO::writeData("kept", true);
    auto timers = GameInfo::timerManager;
    auto other = rt::make<rt::Stage>(100, 100);
    // Every input of the second call differs from the first. Had it counted, isPC would be true,
    // the density factor 4 and the design width 100, and the debug flag would have wiped the
    // stored value.
    facts.osName = "windows 11";
    facts.dpi = 500;
    rt::setSystemFacts(facts);
    GameInfo::init(*other, 100, 100, true);

    EXPECT_EQ(GameInfo::stage, stage.get());
    EXPECT_FALSE(GameInfo::isPC);
    EXPECT_EQ(GameInfo::stageOriginalWidth, 375);
    EXPECT_EQ(GameInfo::dpiScaleFactor, 1);
    EXPECT_FALSE(GameInfo::debug());
    // The same manager object must survive, since a replacement would lose whatever was registered
    // with the old one.
    EXPECT_EQ(GameInfo::timerManager, timers);
    EXPECT_EQ(IO::readData("kept"), Value(true));
}

TEST_F(GameInfoTest, DebugRunWipesItsOwnFolderOnly) {
    IO::configure({});  // the folders of the system facts
    rt::setSystemFacts(facts);
    // This is written before any debug run begins, so it lands in the player's folder.
    IO::writeData("player", true);  // a player's run stored this

    init(true);
    EXPECT_TRUE(GameInfo::debug());
    EXPECT_EQ(IO::storageFolder(), folder.path() / "debug");
    IO::writeData("dev", 1);
    // The debug run reads from its own folder, where the player's value does not exist.
    EXPECT_TRUE(IO::readData("player").isNull());

    GameInfo::reset();
    // Switching the storage back to the player's folder shows that the wipe left it alone and that
    // the debug value was never written there.
    IO::setDebugRun(false);
    EXPECT_EQ(IO::readData("player"), Value(true));
    EXPECT_TRUE(IO::readData("dev").isNull());

    GameInfo::reset();
    // The value stored by the first debug run is still in the debug folder at this point, so
    // finding it gone proves that init() clears the folder.
    init(true);  // a second debug run starts empty
    EXPECT_TRUE(IO::readData("dev").isNull());
}

TEST_F(GameInfoTest, ReleaseRunKeepsItsData) {
    // The value is stored before init(), so reading it back afterwards shows that a release start
    // does not clear the folder.
    IO::writeData("kept", true);
    init(false);
    EXPECT_FALSE(GameInfo::debug());
    EXPECT_EQ(IO::readData("kept"), Value(true));
    ASSERT_TRUE(GameInfo::timerManager && GameInfo::enterFrameManager);
}
