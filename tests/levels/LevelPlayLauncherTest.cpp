// The developer launcher: a level run on its own, headless, writes its picture and keeps its
// data (and its debug wipe) in a folder of its own, away from a player's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelFixture.h"
#include "rt/render.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelPlayLauncherTest, HeadlessRunDrawsTheLevelAndLeavesAPlayersDataAlone) {
    level_test::TempFolder folder;
    // A player's data and the game's own debug folder beside it.
    const fs::path player = folder.path() / "player";
    for (const fs::path& kept : {player, fs::path(player.string() + "-debug")}) {
        fs::create_directories(kept);
        std::ofstream(kept / "keep") << "the player's";
    }
    const fs::path picture = folder.path() / "level.png";
    const std::string command = "PRAMVALE_STORAGE_DIR='" + player.string() + "' '" LEVEL_PLAY_EXECUTABLE +
                                std::string("' --level=4 --headless --after=2500 --screenshot='") +
                                picture.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    auto shot = rt::readPng(picture.string());
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 750);
    EXPECT_EQ(shot->height, 1024);
    // Not a blank page: the scene is drawn over the stage colour.
    int drawn = 0;
    for (std::uint32_t p : shot->pixels) drawn += (p & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(drawn, int(shot->pixels.size() / 2));

    for (const fs::path& kept : {player, fs::path(player.string() + "-debug")}) {
        EXPECT_TRUE(fs::exists(kept / "keep")) << kept;
        EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 1) << kept;
    }
    EXPECT_TRUE(fs::is_directory(player.string() + "-level-play"));

    // A bad argument is refused with the usage, and nothing runs.
    const std::string bad = "'" LEVEL_PLAY_EXECUTABLE "' --level=9 >/dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
