// The stand-in host's settings file and the command-line option that names it.
#include "host/HostSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

// Checks how hostSettingsPath picks the settings file from the arguments, and how
// HostSettings::load accepts or refuses the file it is then given. The two are tested apart: the
// first sees only arguments and a base folder, the second only a path. A refusal comes as
// HostSettingsError, and the tables of bad files also match a piece of its text, so rewording a
// message can fail them. Files that the tests write themselves go into a temporary folder.
TEST(HostSettingsTest, CommandLineNamesTheSettingsFile) {
    struct Case {
        std::vector<const char*> args;
        fs::path expected;
    };
    // Without the option the default name is joined to the base folder. A path from the option
    // comes back as given: "b.json" stays relative and is not joined to /opt/game.
    const Case cases[] = {
        {{"game"}, "/opt/game/host-settings.json"},
        {{"game", "--debug"}, "/opt/game/host-settings.json"},
        {{"game", "--host-settings=/tmp/a.json"}, "/tmp/a.json"},
        {{"game", "--host-settings", "b.json", "--debug"}, "b.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostSettingsPath(int(c.args.size()), c.args.data(), "/opt/game"), c.expected);
    // An option without a value, whether the arguments end there or nothing follows the "=",
    // throws instead of falling back to the default file.
    for (std::vector<const char*> bad : {std::vector<const char*>{"game", "--host-settings"},
                                         std::vector<const char*>{"game", "--host-settings="}})
        EXPECT_THROW(hostSettingsPath(int(bad.size()), bad.data(), "/opt/game"), HostSettingsError);
}

TEST(HostSettingsTest, ShippedFileLoadsWithAssetsBesideIt) {
    auto s = HostSettings::load(fs::path(HOST_SOURCE_DIR) / "settings.json");
    EXPECT_EQ(s.assetsFolder, fs::path(HOST_SOURCE_DIR) / "host-assets");
    EXPECT_EQ(s.notificationsFile, "notifications.json");
}

TEST(HostSettingsTest, BrokenOrUnsafeSettingsAreRefusedWithTheReason) {
    const test_support::TempFolder temp("host-settings");
    const fs::path& folder = temp.path();
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{ broken", "not a JSON object"},
        {R"({"isTV": "yes"})", "\"isTV\" has the wrong kind"},
        {R"({"readyDelayMs": -5})", "\"readyDelayMs\" must be between"},
        {R"({"trackingLogFile": "../../etc/passwd"})", "\"trackingLogFile\" must be a plain relative name"},
        {R"({"notificationsFile": "/tmp/n.json"})", "\"notificationsFile\" must be a plain relative name"},
    };
    for (const auto& c : cases) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load opens it. Each case overwrites the one before.
        std::ofstream(folder / "s.json") << c.text;
        try {
            HostSettings::load(folder / "s.json");
            // Reached only if load did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.text;
        } catch (const HostSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(HostSettings::load(folder / "missing.json"), HostSettingsError);
}

// Only a regular file of a sensible size is read: a device or a FIFO with no writer is refused
// at once, without reading or waiting on it.
TEST(HostSettingsTest, SpecialOrHugeFilesAreRefusedWithTheReason) {
    const test_support::TempFolder temp("host-settings");
    const fs::path& folder = temp.path();
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Two braces around 1,048,576 spaces make a valid JSON object of 1,048,578 bytes, so only its
    // size can be the reason to refuse it.
    std::ofstream(folder / "huge.json") << "{" << std::string(1 << 20, ' ') << "}";
    const std::pair<fs::path, const char*> cases[] = {
        {"/dev/zero", "not a regular file"},
        {folder / "fifo", "not a regular file"},
        {folder, "not a regular file"},
        {folder / "huge.json", "larger than"},
    };
    for (const auto& [file, reason] : cases) {
        try {
            HostSettings::load(file);
            ADD_FAILURE() << file;
        } catch (const HostSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
            // The message must name the file as well as the reason.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}
