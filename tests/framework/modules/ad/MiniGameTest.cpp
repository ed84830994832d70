// The mini-game link button: waiting for the remote configuration, showing only with a link that
// may be opened, the logo replacing the default picture, taps, debug mode; and the empty
// shortcut placeholder.
#include "modules/ad/MiniGame.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "PromotionFixture.h"
#include "modules/ad/ShortcutButton.h"
#include "property/core/ClickSoundProperty.h"
#include "property/effect/BreatheProperty.h"
#include "property/utils/ExcludeSnapshotProperty.h"
#include "support/TempFolder.h"

// A button is set up on the frame after placed(), and deliver() then plays the host's answer.
// Tests that loop over several cases release ConfigData each time, so that a configuration from
// one round does not reach the next button.
class MiniGameTest : public PromotionTest {
  protected:
    static constexpr rt::Point AT{200, 300};

    // A 60-point button on the stage.
    std::shared_ptr<MiniGame> placed(int size = 60) {
        auto button = rt::make<MiniGame>(size);
        button->setPosition(AT.x, AT.y);
        stage->addChild(button);
        return button;
    }

    // Hands the host's configuration record to the game.
    void deliver(const Value& record) {
        // Calls the handler carried by the latest configuration request, so a request must have
        // gone out first, either from a button's set-up or from ConfigData::instance().
        host.lastPayload(HostCommand::REMOTE_CONFIG_COMPLETE_CB).get("handler").asCallable()(record);
    }

    // Gives null both for an empty button and for a first child that is not a bitmap. The pointer
    // is borrowed and is only meant for comparing or reading at once.
    static const rt::Image* picture(const MiniGame& b) {
        if (b.numChildren() == 0) return nullptr;
        auto* bitmap = b.childAt(0)->as<rt::Bitmap>();
        return bitmap ? bitmap->image().get() : nullptr;
    }
    // Compares the image's identity, not its pixels, so a logo that looked the same would still
    // count as different.
    static bool showsDefault(const MiniGame& b) { return picture(b) == MiniGame::defaultPicture().get(); }

    std::vector<std::string> trackedKeys() const {
        std::vector<std::string> keys;
        for (auto& [key, data] : tracked()) keys.push_back(key);
        return keys;
    }

    static constexpr const char* LINK = "https://games.example.com/play?from=pramvale";
};

TEST_F(MiniGameTest, PictureSideInPointsAndDesignUnits) {
    // Zero and negative sizes fall back to 50 points on a phone, and zero to 75 on a pad; a
    // positive size is kept.
    const std::pair<int, int> phone[] = {{0, 50}, {-3, 50}, {60, 60}};
    for (auto [given, points] : phone) EXPECT_EQ(MiniGame(given).iconSize(), points);
    useScreen(true);
    EXPECT_EQ(MiniGame(0).iconSize(), 75);
    EXPECT_EQ(MiniGame(90).iconSize(), 90);
    MiniGame button(60);
    // 60 points are 120 screen pixels at density 2, which makes 120 / 2 = 60 units across and 120
    // / 3 = 40 down.
    EXPECT_DOUBLE_EQ(button.width(), 60);   // density 2, stretched x 2 across
    EXPECT_DOUBLE_EQ(button.height(), 40);  // and x 3 down
    button.setWidth(10);
    EXPECT_DOUBLE_EQ(button.width(), 60);
}

TEST_F(MiniGameTest, ConfigurationBeforeSetUpWithALinkAndNoLogo) {
    // Makes the configuration request go out before any button exists, so that deliver() has a
    // handler to call.
    ConfigData::instance();
    deliver(Value::record({{"mgLink", LINK}}));
    auto button = placed();
    EXPECT_FALSE(button->visible());
    loop.advance(10);
    EXPECT_EQ(trackedKeys(), (std::vector<std::string>{"umg_init"}));
    EXPECT_TRUE(button->visible());
    ASSERT_TRUE(showsDefault(*button));
    const auto* content = button->childAt(0);
    EXPECT_NEAR(content->width(), 60, 1e-9);
    EXPECT_NEAR(content->height(), 40, 1e-9);
    // Half of 60 x 40, negated: the picture is centred on the button's own position.
    EXPECT_DOUBLE_EQ(content->x(), -30);
    EXPECT_DOUBLE_EQ(content->y(), -20);
    EXPECT_TRUE(content->as<rt::Bitmap>()->smoothing());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(behavioursOf<BreatheProperty>(*button), 1);  // the default picture is a bitmap
}

TEST_F(MiniGameTest, ConfigurationAfterSetUpWithALinkAndALogo) {
    auto button = placed();
    loop.advance(10);
    EXPECT_EQ(host.count(HostCommand::REMOTE_CONFIG_COMPLETE_CB), 1u);
    EXPECT_EQ(trackedKeys(), (std::vector<std::string>{"umg_init"}));
    // There is no timeout that shows the button without a configuration.
    loop.advance(5000);
    EXPECT_FALSE(button->visible());

    // The default picture shows at once and bridges the time until the logo arrives on a later
    // turn of the loop.
    deliver(Value::record({{"mgLink", LINK}, {"mgLogo", "http://icons.test/32"}}));
    EXPECT_TRUE(button->visible());
    EXPECT_TRUE(showsDefault(*button));
    loop.advance(10);
    ASSERT_NE(picture(*button), nullptr);
    EXPECT_EQ(picture(*button)->width, 32);
    EXPECT_EQ(button->numChildren(), 1u);
    EXPECT_NEAR(button->childAt(0)->width(), 60, 1e-9);
    EXPECT_EQ(asked, (std::vector<std::string>{"http://icons.test/32"}));
    // One click sound and one breathing, although two pictures were shown.
    EXPECT_EQ(behavioursOf<ClickSoundProperty>(*button), 1);
    EXPECT_EQ(behavioursOf<BreatheProperty>(*button), 1);
    EXPECT_EQ(behavioursOf<ExcludeSnapshotProperty>(*button), 1);
}

TEST_F(MiniGameTest, ALogoThatDoesNotLoadLeavesTheDefault) {
    // A web address the picture source cannot answer, a file address and a bare file name all end
    // the same way, without a report to the error sink.
    for (const char* logo : {"http://elsewhere.test/logo.svg", "file:///etc/hostname", "logo.png"}) {
        SCOPED_TRACE(logo);
        ConfigData::releaseInstance();
        auto button = placed();
        loop.advance(10);
        deliver(Value::record({{"mgLink", LINK}, {"mgLogo", logo}}));
        loop.advance(100);
        EXPECT_TRUE(showsDefault(*button));
        EXPECT_EQ(button->numChildren(), 1u);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MiniGameTest, NoLinkOrALinkThatMayNotBeOpenedHidesTheButtonForGood) {
    // The records cover a missing, empty or null link, schemes other than http and https, a space,
    // a line break, and a link that is too long at 20 + 2030 = 2050 characters.
    const Value records[] = {
        Value::record({{"mgLogo", "http://icons.test/3"}}),
        Value::record({{"mgLink", ""}}),
        Value(),
        Value::record({{"mgLink", "javascript:alert(1)"}}),
        Value::record({{"mgLink", "file:///etc/passwd"}}),
        Value::record({{"mgLink", "intent://details?id=x#Intent;end"}}),
        Value::record({{"mgLink", "market://details?id=x"}}),
        Value::record({{"mgLink", "https://example.com/a b"}}),
        Value::record({{"mgLink", "https://example.com/\n"}}),
        Value::record({{"mgLink", "https://example.com/" + std::string(2030, 'x')}}),
    };
    for (const Value& record : records) {
        SCOPED_TRACE(record.debugText().substr(0, 80));
        ConfigData::releaseInstance();
        // Clears the recorded calls, so the tracking keys checked below belong to this round's
        // button alone.
        host.forget();
        auto button = placed();
        loop.advance(10);
        deliver(record);
        loop.advance(10);
        EXPECT_FALSE(button->visible());
        EXPECT_EQ(button->numChildren(), 0u);
        // A later configuration with a good link changes nothing.
        deliver(Value::record({{"mgLink", LINK}}));
        loop.advance(10);
        EXPECT_FALSE(button->visible());
        // The click is sent straight to the button because a pointer tap would not find a hidden
        // one. No "umg_click" may follow.
        button->dispatch(rt::PointerEvent(rt::events::CLICK, AT));
        EXPECT_EQ(trackedKeys(), (std::vector<std::string>{"umg_init"}));
    }
    EXPECT_TRUE(opened.empty());
    // The first record has a logo but no link, so this also shows that a logo is not loaded for a
    // button that stays hidden.
    EXPECT_TRUE(asked.empty());
}

TEST_F(MiniGameTest, ATapTracksAndOpensTheLinkOfTheMoment) {
    auto button = placed();
    loop.advance(10);
    deliver(Value::record({{"mgLink", LINK}}));
    tap(AT);
    const std::string other = "http://other.example/game";
    // The second tap must open the new address, so the link cannot be fixed when the button first
    // shows.
    deliver(Value::record({{"mgLink", other}}));
    tap(AT);
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{"xdg-open", LINK}, {"xdg-open", other}}));
    const auto t = tracked();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1], (std::pair<std::string, Value>{"umg_click", Value::record({{"url", LINK}})}));
    EXPECT_EQ(t[2], (std::pair<std::string, Value>{"umg_click", Value::record({{"url", other}})}));

    // A later configuration without a link, or with one that may not be opened: the button
    // stays, and a tap does nothing.
    for (const char* bad : {"", "javascript:alert(1)"}) {
        deliver(Value::record({{"mgLink", bad}}));
        tap(AT);
    }
    deliver(Value::record({}));
    tap(AT);
    EXPECT_TRUE(button->visible());
    EXPECT_EQ(opened.size(), 2u);
    // One set-up and two clicks; the three taps without a usable link were not tracked either.
    EXPECT_EQ(tracked().size(), 3u);
}

// The runtime's own way to the browser: a recording "xdg-open" first on the PATH receives the
// link as its one argument, untouched by any shell, whatever characters it holds.
TEST_F(MiniGameTest, ATapHandsTheLinkToTheSystemOpenerAsOneArgument) {
    test_support::TempFolder bin("link-opener");
    const std::filesystem::path call = bin.path() / "call";
    {
        std::ofstream script(bin.path() / "xdg-open");
        // The script writes the argument count and the first argument to a side file and then
        // renames it, so the wait below never finds a half-written record.
        script << "#!/bin/sh\n"
               << "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > '" << call.string() << ".part' && mv '"
               << call.string() << ".part' '" << call.string() << "'\n";
    }
    std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // Copied because a later setenv may invalidate the pointer from getenv. The old value also
    // stays behind the new folder on the PATH, so the script can still find mv.
    const std::string keptPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.path().string() + ":" + keptPath).c_str(), 1);
    // Takes out the fixture's recorder so that a real process is started.
    rt::setBrowserOpener(nullptr);

    const std::string link = "https://games.example.com/p?a=1&b=$(touch${IFS}x);c='d'\"e\"`id`|*~";
    auto button = placed();
    loop.advance(10);
    deliver(Value::record({{"mgLink", link}}));
    tap(AT);
    // The opener runs as a separate process outside the manual clock, so this waits in real time,
    // at most 500 x 10 ms = 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(call); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", keptPath.c_str(), 1);

    // The PATH is already restored here, so a failing assertion cannot leave it changed for later
    // tests.
    std::ifstream recorded(call);
    ASSERT_TRUE(recorded) << "the opener was never started";
    std::string count, argument;
    std::getline(recorded, count);
    // Reading up to a zero byte takes the rest of the file, including any line breaks in the
    // argument.
    std::getline(recorded, argument, '\0');
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, link);
}

TEST_F(MiniGameTest, DebugModeIsAGreySquareThatReadsNoConfiguration) {
    startDebugRun();
    auto button = placed(60);
    loop.advance(10);
    EXPECT_TRUE(button->visible());
    ASSERT_EQ(button->numChildren(), 1u);
    auto* square = button->childAt(0)->as<rt::Shape>();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->fills()[0].color, 0x999999u);
    EXPECT_DOUBLE_EQ(square->fills()[0].alpha, 0.8);
    // The square is 60 x 60 design units, unlike the normal picture, which is converted from
    // points to 60 x 40.
    EXPECT_EQ(square->fills()[0].rect, (rt::Rect{-30, -30, 60, 60}));
    loop.advance(10000);
    tap(AT);
    // The configuration request is among the commands filtered here, so an empty list also proves
    // that none was sent.
    EXPECT_TRUE(promotionCommands().empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(MiniGameTest, SetUpOnceOnTheFrameAfterTheFirstArrival) {
    ConfigData::instance();
    deliver(Value::record({{"mgLink", LINK}}));
    auto button = placed();
    // Leaving and returning before the frame must not queue a second set-up, and the later return
    // at 100 ms must not start one either. A repeat would show as another "umg_init".
    button->removeFromParent();
    stage->addChild(button);
    loop.advance(100);
    button->removeFromParent();
    stage->addChild(button);
    loop.advance(100);
    EXPECT_EQ(trackedKeys(), (std::vector<std::string>{"umg_init"}));
    EXPECT_EQ(button->numChildren(), 1u);
}

TEST_F(MiniGameTest, NothingRunsOnceTheButtonIsGone) {
    {
        // Set up and waiting for the configuration when the block drops its last reference; both
        // later deliveries must pass it by.
        auto waiting = placed();
        loop.advance(10);
        waiting->removeFromParent();
    }
    {
        auto loading = placed();
        loop.advance(10);
        rt::setPictureSource([](const std::string&) { return std::make_shared<rt::Image>(4, 4); });
        // The loop does not advance before this button goes, so its logo can only arrive after the
        // button is destroyed.
        deliver(Value::record({{"mgLink", LINK}, {"mgLogo", "http://icons.test/4"}}));
        loading->removeFromParent();
    }
    {
        auto unborn = placed();
        unborn->removeFromParent();
    }
    deliver(Value::record({{"mgLink", LINK}}));
    loop.advance(1000);
    // One key each from the waiting and the loading button; the third left before its set-up
    // frame.
    EXPECT_EQ(trackedKeys(), (std::vector<std::string>{"umg_init", "umg_init"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MiniGameTest, ShortcutButtonIsAnEmptyPlaceholder) {
    // The size asked for is ignored: 80, 60 and 0 all give 45.
    for (int size : {80, 60, 0}) {
        auto button = rt::make<ShortcutButton>(size);
        stage->addChild(button);
        button->useRemoteAssets("http://icons.test/5");
        EXPECT_EQ(button->iconSize(), 45);
        EXPECT_EQ(button->numChildren(), 0u);
    }
    loop.advance(1000);
    EXPECT_TRUE(host.commands().empty());
    EXPECT_TRUE(asked.empty());
}
