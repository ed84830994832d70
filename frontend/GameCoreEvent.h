#pragma once
// What the start and level-select screens tell the main module. The screens send these on
// themselves and they do not bubble, so the main module listens on the screen objects.
#include <memory>
#include <string>

#include "rt/event.h"
#include "utils/Value.h"

class GameCoreEvent : public rt::Event {
  public:
    static constexpr const char* START_GAME = "startGame";
    static constexpr const char* GO_BACK = "goBack";
    // data: the tapped level button's instance name, "level_1" to "level_4".
    static constexpr const char* LEVEL_SELECTED = "levelSelected";

    explicit GameCoreEvent(std::string type, Value data = Value(), bool bubbles = false,
                           bool cancelable = true);

    const Value& data() const { return data_; }

    std::unique_ptr<rt::Event> clone() const override;

  private:
    Value data_;
};
