// System facts as a program names itself: without a name the runtime reads no descriptor and
// honours no variable; with one it reads that program's descriptor and variables only.
#include "rt/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class SystemIdentity : public ::testing::Test {
  protected:
    SystemIdentity() { ::setenv("XDG_DATA_HOME", "/data/home", 1); }
    ~SystemIdentity() override {
        for (const char* v : {"XDG_DATA_HOME", "TOY_APP_DIR", "TOY_STORAGE_DIR"}) ::unsetenv(v);
        rt::setAppIdentity({});
        rt::resetSystemFacts();
    }
    test_support::TempFolder temp_{"system-identity"};
    const fs::path& folder_ = temp_.path();
};

TEST_F(SystemIdentity, WithoutANameNothingOfAnyProgramIsRead) {
    std::ofstream(folder_ / "app.xml") << "<id>com.example.toy</id>";
    ::setenv("TOY_APP_DIR", folder_.c_str(), 1);
    ::setenv("TOY_STORAGE_DIR", "/elsewhere", 1);
    rt::setAppIdentity({});
    rt::SystemFacts f = rt::detectSystemFacts();
    EXPECT_FALSE(f.appDescriptor);
    EXPECT_NE(f.applicationFolder, folder_.string());
    // The data of a program that did not name itself lies under its own file name.
    EXPECT_EQ(f.storageFolder, "/data/home/tests_runtime");
    EXPECT_EQ(f.debugStorageFolder, "/data/home/tests_runtime-debug");
}

TEST_F(SystemIdentity, ANamedProgramGetsItsDescriptorAndVariables) {
    std::ofstream(folder_ / "app.xml") << "<id>com.example.toy</id>";
    rt::setAppIdentity({.descriptorFile = "app.xml",
                        .storageName = "toy",
                        .appFolderVariable = "TOY_APP_DIR",
                        .storageFolderVariable = "TOY_STORAGE_DIR"});
    ::setenv("TOY_APP_DIR", folder_.c_str(), 1);
    rt::SystemFacts f = rt::detectSystemFacts();
    EXPECT_EQ(f.applicationFolder, folder_.string());
    EXPECT_EQ(f.appDescriptor, "<id>com.example.toy</id>");
    EXPECT_EQ(f.storageFolder, "/data/home/com.example.toy");

    // No usable id: the program's storage name; its storage variable moves the data.
    std::ofstream(folder_ / "app.xml") << "<id>../up</id>";
    EXPECT_EQ(rt::detectSystemFacts().storageFolder, "/data/home/toy");
    ::setenv("TOY_STORAGE_DIR", "/elsewhere/store", 1);
    f = rt::detectSystemFacts();
    EXPECT_EQ(f.storageFolder, "/elsewhere/store");
    EXPECT_EQ(f.debugStorageFolder, "/elsewhere/store-debug");

    // The identity in force is the one detection at first use takes.
    rt::resetSystemFacts();
    EXPECT_EQ(rt::systemFacts().storageFolder, "/elsewhere/store");
}

}  // namespace
