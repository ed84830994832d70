#pragma once
// The events that behaviours send about themselves (the drag behaviour's start and release),
// carrying an optional value for their listeners.
#include <memory>
#include <string>

#include "rt/event.h"
#include "utils/Value.h"

class PropertyEvent : public rt::Event {
  public:
    static constexpr const char* DRAG_START = "dragStart";
    static constexpr const char* DRAG_RELEASE = "dragRelease";

    explicit PropertyEvent(std::string type, Value data = Value(), bool bubbles = false,
                           bool cancelable = false);

    const Value& data() const { return data_; }

    // A complete copy, data included, so that the element and the behaviour hear the same thing.
    std::unique_ptr<rt::Event> clone() const override;

  private:
    Value data_;
};
