// The stand-in host: its slot, its files, the configuration it delivers, and its overlays.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "StandInFixture.h"
#include "api/AdAPI.h"
#include "api/AppWallAPI.h"
#include "api/HostCommands.h"
#include "api/UtilsAPI.h"
#include "host/HostFiles.h"
#include "support/TempFolder.h"

using nlohmann::json;

std::vector<std::string> StandInHostTest::lines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(StandInHostTest, FillsTheSlotOnALaterLoopTurn) {
    // Built by hand because startHost already turns the loop, and the slot must be seen empty
    // between start and the first turn.
    host = std::make_unique<StandInHost>(settings, folder, 375, 512);
    host->start();
    EXPECT_EQ(HostSlot::entry(), nullptr);
    loop.advance(10);
    EXPECT_NE(HostSlot::entry(), nullptr);
    EXPECT_TRUE(API::isReady());
    EXPECT_EQ(UtilsAPI::platformID(), settings.platformId);
    EXPECT_FALSE(UtilsAPI::isTV());
    // Destroying the host must empty the slot by itself, so HostSlot::clear is not called here.
    host.reset();
    EXPECT_EQ(HostSlot::entry(), nullptr);
    EXPECT_EQ(UtilsAPI::platformID(), std::nullopt);  // the bridge's copy no longer reaches it
}

TEST_F(StandInHostTest, TracksOneJsonLinePerEventAndLogsTheOtherCommands) {
    startHost();
    UtilsAPI::track("ulevelcomp_time", Value::record({{"id", "PV027_Pramvale_1"}, {"value", "42s"}}), true);
    UtilsAPI::track("uappwall_init", Value(), true);
    UtilsAPI::rateMe();

    // The host is still alive while its log is read, so each line has to reach the file during the
    // call, not when the host closes.
    auto tracked = lines(host->trackingLog());
    ASSERT_EQ(tracked.size(), 2u);
    auto first = json::parse(tracked[0]);
    EXPECT_EQ(first["key"], "ulevelcomp_time");
    EXPECT_EQ(first["data"], (json{{"id", "PV027_Pramvale_1"}, {"value", "42s"}}));
    EXPECT_EQ(first["toVelkit"], true);
    EXPECT_TRUE(json::parse(tracked[1])["data"].is_null());

    auto events = lines(host->eventLog());
    ASSERT_FALSE(events.empty());
    // Only the last line is checked, so commands logged earlier, such as during the start, would
    // not matter. The tracked events are counted in their own file above.
    EXPECT_EQ(json::parse(events.back())["command"], HostCommand::RATE_ME);
}

TEST_F(StandInHostTest, LogsThatCannotBeWrittenAreReportedOnceEachUntilTheyWriteAgain) {
    // A folder in the log's place fails every append, also for a user who may write anywhere.
    std::filesystem::create_directories(folder / settings.eventLogFile);
    std::filesystem::create_directories(folder / settings.trackingLogFile);
    startHost();
    for (int i = 0; i < 3; ++i) {
        UtilsAPI::track("uappwall_init", Value(), true);
        UtilsAPI::rateMe();
    }
    // Six appends have failed, three for each log, but each log reports only its first failure.
    EXPECT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);

    // Removing the empty folder lets the next append create a real file. That success rearms the
    // report: the count stays at 2 here and goes to 3 once a folder blocks the log again.
    std::filesystem::remove(folder / settings.eventLogFile);
    UtilsAPI::rateMe();
    EXPECT_EQ(lines(host->eventLog()).size(), 1u);
    std::filesystem::remove(folder / settings.eventLogFile);
    std::filesystem::create_directories(folder / settings.eventLogFile);
    UtilsAPI::rateMe();
    EXPECT_EQ(errors.size(), 3u) << "failing again after it wrote is news";
}

TEST_F(StandInHostTest, KeepsLocalNotificationsInItsFile) {
    startHost();
    UtilsAPI::setLocalNotification(101, 86400, "Come back", "The baby misses you");
    UtilsAPI::setLocalNotification(102, 172800, "Again", "Hello", "Open", Value::record({{"level", 2}}));
    UtilsAPI::setLocalNotification(101, 60, "Sooner", "Hi");  // replaces the first
    UtilsAPI::cancelLocalNotification(102);

    // Of the four calls one notification is left: 101 with its second text, since the same id
    // replaces, while 102 was cancelled.
    auto stored = json::parse(*hostfiles::readText(host->notificationsFile()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["id"], 101);
    EXPECT_EQ(stored[0]["title"], "Sooner");
    EXPECT_EQ(UtilsAPI::getLocalNotificationData().size(), 1u);

    // Cancelling everything leaves a file holding an empty list, not a missing or empty file.
    UtilsAPI::cancelAllLocalNotification();
    EXPECT_EQ(json::parse(*hostfiles::readText(host->notificationsFile())), json::array());
}

TEST_F(StandInHostTest, DamagedNotificationsFileIsKeptAsideNotOverwritten) {
    // Damaged at two starts: each copy kept under a number of its own.
    for (const char* damage : {"{ not json", "[1, 2"}) {
        SCOPED_TRACE(damage);
        // The old host goes before the file is damaged, so the new one meets the damage at its
        // start. In the first round there is no host yet and this does nothing.
        host.reset();
        HostSlot::clear();
        API_internal::resetForTests();
        errors.clear();
        // In the second round this overwrites the good file that the first round left behind.
        std::ofstream(folder / settings.notificationsFile) << damage;
        startHost();
        UtilsAPI::setLocalNotification(7, 10, "t", "m");
        loop.advance(10);
        // The new notification is stored in a readable file again, and nothing from the damaged
        // text is carried into it.
        EXPECT_EQ(json::parse(*hostfiles::readText(host->notificationsFile())).size(), 1u);
        EXPECT_EQ(errors.size(), 1u);
    }
    // The first damaged text is still under number 1 after the second start, so a later copy takes
    // the next number instead of replacing an earlier one.
    EXPECT_EQ(hostfiles::readText(folder / (settings.notificationsFile + ".damaged-1")), "{ not json");
    EXPECT_EQ(hostfiles::readText(folder / (settings.notificationsFile + ".damaged-2")), "[1, 2");
}

TEST_F(StandInHostTest, DeliversTheRemoteConfigurationOnALaterTurn) {
    startHost();
    ConfigData& config = ConfigData::instance();
    int completions = 0;
    config.on(ConfigData::COMPLETE, [&](rt::Event&) { ++completions; });
    // The fixture sets the delay to 0, yet delivery still waits for a turn of the loop. That gives
    // a listener added right after instance() time to hear COMPLETE.
    EXPECT_FALSE(config.isRemoteData());
    loop.advance(10);
    ASSERT_TRUE(config.isRemoteData());
    EXPECT_EQ(completions, 1);

    auto shippedConfig = json::parse(*hostfiles::readText(shipped() / "assets" / "remote_config.json"));
    EXPECT_EQ(config.miniGameLink, shippedConfig["mgLink"].get<std::string>());
    // The logo arrives as an address on the host's own server, ready to be fetched, not as a bare
    // file name.
    EXPECT_EQ(config.miniGameLogo, host->assetBaseUrl() + "logo.png");
    EXPECT_EQ(config.adDataURL, std::nullopt);
    // The shortcut icon is delivered as the bytes of the image, so it is compared with the whole
    // file, read in binary.
    std::ifstream icon(shipped() / "assets" / "web" / "icons" / "star.png", std::ios::binary);
    EXPECT_EQ(config.shortcutIcon, Bytes(std::istreambuf_iterator<char>(icon), {}));
}

TEST_F(StandInHostTest, ServesTheAppWallIconsOverLoopbackHttp) {
    startHost();
    Value games = AppWallAPI::getData();
    ASSERT_EQ(games.size(), 5u);
    std::string icon = games.at(0).get("icon").asText();
    const std::string base = "http://127.0.0.1:";
    // rfind with position 0 matches only at the start, so this is a prefix test. The cuts below
    // rely on it.
    ASSERT_EQ(icon.rfind(base, 0), 0u) << icon;
    std::string path = icon.substr(icon.find('/', base.size()));

    // stoi stops at the slash after the port, so "8123/icons/a.png" gives 8123.
    httplib::Client client("127.0.0.1", std::stoi(icon.substr(base.size())));
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(2, 0);
    auto got = client.Get(path.c_str());
    ASSERT_TRUE(got) << httplib::to_string(got.error());
    EXPECT_EQ(got->status, 200);
    // These eight bytes are the PNG signature, which shows that the body is an image and not an
    // error page sent with status 200.
    EXPECT_EQ(got->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // Only the served folder: the settings and catalogue beside it stay out of reach.
    for (const char* outside : {"/../settings.json", "/../catalogue.json", "/%2e%2e/catalogue.json"}) {
        auto refused = client.Get(outside);
        // The server must answer and refuse; a dropped connection fails the test. The last path
        // hides its dots as %2e, so it also covers a server that decodes before it checks.
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->status, 200) << outside;
    }
}

TEST_F(StandInHostTest, AlertAnswersItsHandlerOnALaterTurn) {
    startHost();
    std::vector<Value> answers;
    UtilsAPI::alert("提示", "Are you sure?", "OK", "No", Callback::make([&](const ValueList& args) {
                        // A call without arguments is recorded as a null Value, which then fails
                        // the comparison instead of reading past the end.
                        answers.push_back(args.empty() ? Value() : args[0]);
                    }));
    EXPECT_EQ(host->overlay()->panelCount(), 1u);
    tap(centreOf("noButton"));
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
    // The panel closes within the tap, but the handler hears of it only on the next turn of the
    // loop, with false for the second button.
    EXPECT_TRUE(answers.empty());
    loop.advance(10);
    EXPECT_EQ(answers, std::vector<Value>{Value(false)});
}

TEST_F(StandInHostTest, PressesOnAnAlertDoNotReachTheGame) {
    auto game = rt::make<rt::Sprite>();
    auto art = rt::make<rt::Shape>();
    // The art fills the whole stage, so a tap that the overlay lets through is counted wherever it
    // lands.
    art->fillRect({0, 0, 375, 512}, 0xffffff);
    game->addChild(art);
    stage->addChild(game);
    int gamePresses = 0;
    game->on(rt::events::PRESS, [&](rt::Event&) { ++gamePresses; });
    startHost();
    // With no panel open the overlay lets presses pass, although it was added above the game.
    tap({10, 10});
    EXPECT_EQ(gamePresses, 1);
    UtilsAPI::alert("t", "m");
    tap({10, 10});
    EXPECT_EQ(gamePresses, 1);
    EXPECT_EQ(host->overlay()->panelCount(), 1u);  // only a button closes it
}

TEST_F(StandInHostTest, ToastStaysForItsDelayAboveWhatTheGameAddedLater) {
    startHost();
    stage->addChild(rt::make<rt::Sprite>());  // a screen pushed after the overlay
    UtilsAPI::showInfo("模块加载失败：level1", 1000);
    // The last child is drawn on top, so showing a toast has to move the overlay back to the end
    // of the list.
    EXPECT_EQ(stage->children().back().get(), host->overlay().get());
    EXPECT_EQ(host->overlay()->toastCount(), 1u);
    // 990 ms is one 10 ms tick short of the toast's 1000 ms; the next tick removes it.
    loop.advance(990);
    EXPECT_EQ(host->overlay()->toastCount(), 1u);
    loop.advance(10);
    EXPECT_EQ(host->overlay()->toastCount(), 0u);
}

TEST_F(StandInHostTest, AdvertisementsArePlaceholdersUntilTurnedOff) {
    startHost();
    AdAPI::showBannerAd();
    EXPECT_TRUE(host->overlay()->bannerShown());
    AdAPI::showSceneChangeAd();
    EXPECT_EQ(host->overlay()->panelCount(), 1u);
    // The scene change advertisement closes by itself after its set time, while the embedded one
    // below is closed by a tap.
    loop.advance(settings.sceneChangeAdMs);
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
    EXPECT_TRUE(AdAPI::showEmbedUIAd(0));
    tap(centreOf("embeddedAd"));
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
    // This host offers no video advertisement: it says so when asked, and a request to show one is
    // refused.
    EXPECT_FALSE(API_internal::videoAdAvailable());
    EXPECT_FALSE(API_internal::showVideoAd());

    AdAPI::noMoreAds();
    EXPECT_FALSE(host->overlay()->bannerShown());
    // Both calls are still accepted after noMoreAds but show nothing, so the game need not check
    // first.
    AdAPI::showSceneChangeAd();
    AdAPI::showBannerAd();
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
    EXPECT_FALSE(host->overlay()->bannerShown());
}

TEST_F(StandInHostTest, TheBannerHasAStripOfItsOwnAndCoversNothingOfTheGame) {
    auto game = rt::make<rt::Sprite>();
    auto art = rt::make<rt::Shape>();
    art->fillRect({0, 0, 375, 512}, 0xffffff);
    game->addChild(art);
    stage->addChild(game);
    int gamePresses = 0;
    game->on(rt::events::PRESS, [&](rt::Event&) { ++gamePresses; });
    startHost();
    const auto& strip = host->overlay()->bannerStrip();
    EXPECT_EQ(strip->parent(), nullptr);  // beside the stage, not on it
    // The strip has its full height before any banner is shown, so showing or hiding one does not
    // change the space it takes.
    EXPECT_EQ(strip->stageBounds().height, HostOverlay::BANNER_STRIP_HEIGHT);
    EXPECT_EQ(find(*strip, "banner"), nullptr);

    AdAPI::showBannerAd();
    EXPECT_TRUE(host->overlay()->bannerShown());
    // The banner is looked up by name in both trees: it must be in the strip and nowhere in the
    // overlay.
    EXPECT_NE(find(*strip, "banner"), nullptr);
    EXPECT_EQ(find(*host->overlay(), "banner"), nullptr);
    // Where the banner used to lie, over the game's bottom tray.
    tap({187, 490});
    // Both taps lie near the bottom of the 512 high stage and must reach the game while the banner
    // is shown.
    tap({20, 508});
    EXPECT_EQ(gamePresses, 2);

    AdAPI::hideBannerAd();
    EXPECT_FALSE(host->overlay()->bannerShown());
    EXPECT_EQ(strip->stageBounds().height, HostOverlay::BANNER_STRIP_HEIGHT);  // its plain background
}

TEST_F(StandInHostTest, AnAdvertisementAskedForDuringAPressOpensOnceThePressHasEnded) {
    auto item = rt::make<rt::Sprite>();
    auto art = rt::make<rt::Shape>();
    art->fillRect({100, 100, 80, 80}, 0xffffff);
    item->addChild(art);
    stage->addChild(item);
    std::vector<std::string> heard;
    // As a watch-an-ad badge does: the press asks for the advertisement.
    item->on(rt::events::PRESS, [&](rt::Event&) {
        heard.push_back("press");
        AdAPI::showEmbedUIAd(0);
    });
    item->on(rt::events::RELEASE, [&](rt::Event&) { heard.push_back("release"); });
    item->on(rt::events::CLICK, [&](rt::Event&) { heard.push_back("click"); });
    startHost();

    stage->pointerDown({140, 140});
    // However long the finger stays down, the advertisement waits for the press to end, not for a
    // time to pass.
    loop.advance(200);  // the finger stays down
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
    stage->pointerUp({140, 140});
    // The item hears its whole gesture. A panel opened in the middle of the press would lie over
    // the item when the finger lifts.
    EXPECT_EQ(heard, (std::vector<std::string>{"press", "release", "click"}));
    loop.advance(10);
    ASSERT_EQ(host->overlay()->panelCount(), 1u);
    EXPECT_NE(find(*host->overlay(), "embeddedAd"), nullptr);
    // It stays its full time from when it opened.
    loop.advance(settings.embedAdMs - 20);
    // The panel opened somewhere between the release and the end of the 10 ms advance. Counted
    // from the release, embedAdMs - 10 has passed here, so it must still be open; 20 ms more
    // covers even the latest opening.
    EXPECT_EQ(host->overlay()->panelCount(), 1u);
    loop.advance(20);
    EXPECT_EQ(host->overlay()->panelCount(), 0u);

    // Asked for with no press going on, it opens at once; turned off while waiting, never.
    AdAPI::showSceneChangeAd();
    EXPECT_EQ(host->overlay()->panelCount(), 1u);
    loop.advance(settings.sceneChangeAdMs);
    // This press asks for the embedded advertisement again through the item's handler. noMoreAds
    // then drops the waiting request, so nothing opens after the release.
    stage->pointerDown({140, 140});
    AdAPI::noMoreAds();
    stage->pointerUp({140, 140});
    loop.advance(100);
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
}

TEST_F(StandInHostTest, AppWallOpensAsAnOverlayWithItsGames) {
    startHost();
    AppWallAPI::open();
    ASSERT_EQ(host->overlay()->panelCount(), 1u);
    tap(centreOf("closeButton"));
    EXPECT_EQ(host->overlay()->panelCount(), 0u);
    EXPECT_TRUE(errors.empty()) << errors.front();  // every shipped icon was read
}

namespace {

// A copy of the shipped assets whose catalogue and remote configuration a test writes.
struct OwnAssets {
    // The copy is recursive so that the icons under web come along. The members declared below are
    // already set when this body runs.
    explicit OwnAssets(const std::filesystem::path& shippedAssets) {
        std::filesystem::copy(shippedAssets, path, std::filesystem::copy_options::recursive);
    }
    // Replaces the whole file and closes it before returning, so a host started next reads the
    // full text.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
    test_support::TempFolder folder{"standin-assets"};
    // Refers into the folder member, which must be declared first because members are initialised
    // in that order.
    const std::filesystem::path& path = folder.path();
};

}  // namespace

TEST_F(StandInHostTest, CatalogueEntriesOfTheWrongShapeOrWithoutTheirIconAreLeftOutInOneReport) {
    OwnAssets assets(shipped() / "assets");
    // Of the eight entries only the first and fourth have texts for their fields and an icon that
    // is a regular file. The fourth has no link, which is allowed.
    assets.write(settings.catalogueFile, R"({"games": [
        {"id": "a", "name": "Alpha", "icon": "icons/star.png", "link": "https://example.com/a"},
        {"id": 5, "name": "Wrong id", "icon": "icons/heart.png"},
        {"id": "c", "name": "No icon", "icon": "icons/missing.png"},
        {"id": "d", "name": "Delta", "icon": "icons/sun.png"},
        "not an entry",
        {"id": "f", "name": "Folder", "icon": "icons"},
        {"id": "g", "name": "Pipe", "icon": "icons/pipe"},
        {"id": "h", "name": "Zeros", "icon": "icons/zeros"}
    ]})");
    // Neither may hold the start up: the catalogue only looks at its icons.
    ASSERT_EQ(::mkfifo((assets.path / "web/icons/pipe").c_str(), 0600), 0);
    // The link has to be followed to be judged: it leads to a device, not to a regular file.
    std::filesystem::create_symlink("/dev/zero", assets.path / "web/icons/zeros");
    // Must come before startHost, which hands the settings to the host it builds.
    settings.assetsFolder = assets.path;
    startHost();
    Value games = AppWallAPI::getData();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games.at(0).get("id"), Value("a"));
    EXPECT_EQ(games.at(1).get("id"), Value("d"));
    // A missing link is handed on as an empty text, not as null.
    EXPECT_EQ(games.at(1).get("link"), Value(""));
    // All six refused entries share one message, which counts entries from 1: the bad id is second
    // in the list and is named "entry 2".
    ASSERT_EQ(errors.size(), 1u);
    for (const char* named : {"entry 2: \"id\" is not a text", "entry 3: its icon \"icons/missing.png\"",
                              "entry 5: not an object", "entry 6: its icon \"icons\"",
                              "entry 7: its icon \"icons/pipe\"", "entry 8: its icon \"icons/zeros\""})
        EXPECT_NE(errors.front().find(named), std::string::npos) << named << " in " << errors.front();
    AppWallAPI::open();
    EXPECT_EQ(errors.size(), 1u);  // every listed icon is there to show
}

TEST_F(StandInHostTest, ARemoteConfigurationThatCannotBeUsedIsReportedOnceWithTheReason) {
    OwnAssets assets(shipped() / "assets");
    settings.assetsFolder = assets.path;
    const std::filesystem::path file = assets.path / settings.remoteConfigFile;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // Each case puts its own thing where the configuration file belongs. The last is DATA_BYTES +
    // 1 spaces, one byte over the limit. An ASSERT inside a lambda leaves only the lambda, not the
    // test.
    const Case cases[] = {
        {"a list", [&] { assets.write(settings.remoteConfigFile, "[1, 2]"); }, "not a JSON object"},
        {"broken", [&] { assets.write(settings.remoteConfigFile, "{ \"mgLink\": "); }, "not a JSON object"},
        {"missing", [&] { std::filesystem::remove(file); }, "No such file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"too large",
         [&] { assets.write(settings.remoteConfigFile, std::string(hostfiles::DATA_BYTES + 1, ' ')); },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Host, slot and bridge are cleared so that each case starts anew; otherwise the bridge
        // could keep what it took from the previous host.
        host.reset();
        HostSlot::clear();
        API_internal::resetForTests();
        // Clears whatever the last case left. mkfifo fails on a name already in use, and opening a
        // leftover FIFO for writing would wait for a reader. Removing a file that is not there is
        // no error.
        std::filesystem::remove(file);
        c.make();
        // Emptied just before the start, so the count below belongs to this case alone.
        errors.clear();
        startHost();
        int delivered = 0;
        // Three callbacks ask for the same unusable file. None may be called, and together they
        // give one report, not three.
        for (int i = 0; i < 3; ++i)
            UtilsAPI::registerRemoteConfigCallback(Callback::make([&] { ++delivered; }));
        loop.advance(50);
        EXPECT_EQ(delivered, 0);
        // Fatal, because the next check reads errors.front(), which needs an entry in the list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors.front().find(c.reason), std::string::npos) << errors.front();
    }
}
