#pragma once
// Finds the framework's shared pack that the build writes to <build>/swfs/, from the test
// program's own location (or GAME_SWFS_DIR in the environment), and points LibAssets at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrameworkArt.h"
#include "SoundAssets.h"

inline std::string frameworkPackFile() {
    namespace fs = std::filesystem;
    if (const char* dir = std::getenv("GAME_SWFS_DIR"))
        return (fs::path(dir) / framework_art::kPackFile).string();
    std::error_code error;
    fs::path dir = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (; !error && !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        fs::path candidate = dir / "swfs" / framework_art::kPackFile;
        if (fs::exists(candidate)) return candidate.string();
    }
    return "";
}

class SharedPackTest : public ::testing::Test {
  protected:
    SharedPackTest() {
        const std::string file = frameworkPackFile();
        if (file.empty()) {
            ADD_FAILURE() << "the framework pack was not built (swfs/" << framework_art::kPackFile << ")";
            return;
        }
        LibAssets::setPath(file);
        SoundAssets::resetForTests();
    }
    ~SharedPackTest() override {
        SoundAssets::resetForTests();
        LibAssets::setPath("");
    }
};
