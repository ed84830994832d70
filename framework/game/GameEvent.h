#pragma once
// The one event type by which levels, mini games, their loaders, the end panel and the main
// module talk to each other. Every sender uses the defaults, so every game event bubbles from the
// object that sends it up through its module, its loader and its stack entry to the main module.
#include <memory>
#include <string>

#include "rt/event.h"
#include "utils/Value.h"

class GameEvent : public rt::Event {
  public:
    static constexpr const char* LEVEL_GO_HOME = "ge_levelGoHome";
    static constexpr const char* LEVEL_QUIT = "ge_levelQuit";
    static constexpr const char* LEVEL_RESET = "ge_levelReset";
    static constexpr const char* NEXT_LEVEL = "ge_nextLevel";
    static constexpr const char* LEVEL_START = "ge_levelStart";
    static constexpr const char* LEVEL_COMPLETE = "ge_levelComplete";
    static constexpr const char* LEVEL_PRE_COMPLETE = "ge_levelPreComplete";
    static constexpr const char* SMART_GAME_START = "ge_smartGameStart";
    static constexpr const char* SMART_GAME_EXIT = "ge_smartGameExit";
    static constexpr const char* SMART_GAME_SUCCESS = "ge_smartGameSuccess";
    static constexpr const char* SMART_GAME_FAIL = "ge_smartGameFail";
    // Declared for the host's advertisement notices; nothing sends or hears them.
    static constexpr const char* VELKIT_VIDEO_AD_SHOW = "velkit_videoAdShow";
    static constexpr const char* VELKIT_VIDEO_AD_CLOSE = "velkit_videoAdClose";
    static constexpr const char* VELKIT_INTERSITIAL_AD_SHOW = "velkit_intersitialAdShow";
    static constexpr const char* VELKIT_INTERSITIAL_AD_CLOSE = "velkit_intersitialAdClose";

    explicit GameEvent(std::string type, Value data = Value(), bool bubbles = true, bool cancelable = true);

    const Value& data() const { return data_; }

    std::unique_ptr<rt::Event> clone() const override;

  private:
    Value data_;
};
