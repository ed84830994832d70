/*
 * Checks how the system facts are built: language from a locale name, a shortened kernel release,
 * a storage folder name from the app id, and full detection from environment variables and a
 * descriptor file. The first three are tested as functions of their arguments. The detection tests
 * change state shared by the whole process, so they undo their settings at the end.
 */
#include "rt/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "framework/data/StorageFixture.h"
#include "layout/GameIdentity.h"

TEST(SystemFacts, LanguageFromTheLocale) {
    const struct {
        const char* locale;
        // The encoding and modifier after the dot are dropped and the underscore becomes a hyphen.
        // C, POSIX and an empty locale fall back to en.
        const char* language;
    } table[] = {{"zh_CN.UTF-8", "zh-CN"}, {"zh_TW", "zh-TW"}, {"en_GB.UTF-8@euro", "en-GB"}, {"C", "en"},
                 {"POSIX", "en"},          {"", "en"}};
    for (const auto& row : table) EXPECT_EQ(rt::languageFromLocale(row.locale), row.language) << row.locale;
}

TEST(SystemFacts, KernelReleaseShortened) {
    // At most two number parts are kept, and a release with fewer comes back unchanged.
    EXPECT_EQ(rt::majorMinor("6.1.0-18-amd64"), "6.1");
    EXPECT_EQ(rt::majorMinor("5.15"), "5.15");
    EXPECT_EQ(rt::majorMinor("7"), "7");
}

TEST(SystemFacts, OnlyAPlainAppIdNamesTheStorageFolder) {
    const std::string fallback = game_identity::STORAGE_NAME;
    // The id becomes a folder name, so one with a slash, a bare .., an empty one or one of 129
    // characters gives way to the fallback, as does a descriptor without an id.
    const struct {
        std::optional<std::string> descriptor;
        std::string name;
    } table[] = {{"<id>com.pramvale.care</id>", "com.pramvale.care"},
                 {"<id>../../etc</id>", fallback},
                 {"<id>a/b</id>", fallback},
                 {"<id>..</id>", fallback},
                 {"<id></id>", fallback},
                 {"<id>" + std::string(129, 'a') + "</id>", fallback},
                 {"<name>x</name>", fallback},
                 {std::nullopt, fallback}};
    for (const auto& row : table)
        EXPECT_EQ(rt::storageNameForAppId(row.descriptor, fallback), row.name)
            << row.descriptor.value_or("(none)");
}

// The game's identity: its descriptor beside the program, and its two folder variables.
TEST(SystemFacts, DetectionReadsTheDescriptorAndHonoursTheFolderSettings) {
    game_identity::use();
    TempFolder app;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before detection reads it.
    std::ofstream(app.path() / game_identity::DESCRIPTOR_FILE) << "<id>com.pramvale.care</id>";
    ::setenv("PRAMVALE_APP_DIR", app.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    ::unsetenv("PRAMVALE_STORAGE_DIR");
    rt::SystemFacts f = rt::detectSystemFacts();
    EXPECT_EQ(f.appDescriptor, "<id>com.pramvale.care</id>");
    EXPECT_EQ(f.storageFolder, "/data/home/com.pramvale.care");
    EXPECT_EQ(f.debugStorageFolder, "/data/home/com.pramvale.care-debug");
    // rfind with position 0 can match at the very start only, so this is a prefix test that leaves
    // the release number open.
    EXPECT_EQ(f.osName.rfind("linux ", 0), 0u) << f.osName;

    ::setenv("PRAMVALE_STORAGE_DIR", "/elsewhere/store", 1);
    ::setenv("PRAMVALE_APP_DIR", (app.path() / "nothing").c_str(), 1);
    // XDG_DATA_HOME is still set, so this shows that the explicit storage folder takes precedence,
    // used as it is with no app id appended. An app folder that does not exist gives no
    // descriptor.
    f = rt::detectSystemFacts();
    EXPECT_FALSE(f.appDescriptor);
    EXPECT_EQ(f.storageFolder, "/elsewhere/store");
    EXPECT_EQ(f.debugStorageFolder, "/elsewhere/store-debug");
    ::unsetenv("PRAMVALE_STORAGE_DIR");
    ::unsetenv("PRAMVALE_APP_DIR");
    ::unsetenv("XDG_DATA_HOME");
    rt::setAppIdentity({});
}

TEST(SystemFacts, SetFactsReplaceDetectedOnes) {
    rt::SystemFacts f;
    f.osName = "ipad 17";
    f.dpi = 264;
    rt::setSystemFacts(f);
    EXPECT_EQ(rt::systemFacts().osName, "ipad 17");
    rt::resetSystemFacts();
    // After the reset the facts are no longer those set above. Only the difference is checked,
    // because the detected name depends on the machine.
    EXPECT_NE(rt::systemFacts().osName, "ipad 17");
}
