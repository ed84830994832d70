#pragma once
// What every behaviour offers the code around it: the element it is attached to, and sending
// events the way behaviours do (a copy to the element first, then to the behaviour's listeners).
#include <memory>

#include "rt/display.h"
#include "rt/event.h"

class IProperty {
  public:
    virtual ~IProperty() = default;

    // The element, or nullptr while the behaviour is detached (or its element is gone).
    virtual std::shared_ptr<rt::DisplayObject> ui() const = 0;
    virtual bool dispatchEvent(rt::Event& event) = 0;
};
