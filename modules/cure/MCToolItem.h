#pragma once
// A tool whose art is a clip: frames 1 to 4 show "normal", "unavailable" (no pointer input),
// "dragging" and "cleaning".
#include <memory>
#include <string>

#include "modules/cure/ToolItem.h"
#include "rt/clip.h"

class MCToolItem : public ToolItem {
  public:
    static std::unique_ptr<MCToolItem> create(std::shared_ptr<rt::Clip> clip, int flags = 0);

  protected:
    MCToolItem(std::shared_ptr<rt::Clip> clip, int flags);

    void init() override;
    // Shows the frame of the requested status at every call, changed or not.
    void setStatus(const std::string& status) override;

    std::shared_ptr<rt::Clip> toolMC;
};
