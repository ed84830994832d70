#pragma once
// Who the game is to the system it runs on. Every program of the game (the game itself, its
// tools, its benchmarks) hands this to the runtime with use() before anything reads the system
// facts: the descriptor beside the program, the folder name of the player's data, the
// environment variables that move both for tests and scripted runs, and how the game's picture
// downloads introduce themselves.
#include "rt/system.h"

namespace game_identity {

inline constexpr const char* DESCRIPTOR_FILE = "application.xml";
// The data folder's name under the data home when the descriptor names no usable id.
inline constexpr const char* STORAGE_NAME = "pramvale";
inline constexpr const char* APP_DIR_VARIABLE = "PRAMVALE_APP_DIR";
inline constexpr const char* STORAGE_DIR_VARIABLE = "PRAMVALE_STORAGE_DIR";
inline constexpr const char* PICTURE_USER_AGENT = "pramvale-picture-loader";
inline constexpr const char* WINDOW_TITLE = "Pramvale";

rt::AppIdentity appIdentity();
// Gives the runtime the identity and the picture downloads' user agent; the facts are read
// afresh at their next use.
void use();

}  // namespace game_identity
