#pragma once
// The bone panel of scene two, opened once tool7 has treated its spots: a dark cover over the
// whole scene and a panel that drops in from above. On it the child uses two tools of its own,
// tool1 then tool2, on the panel's own spots, in a care module of the panel's own. When every
// spot is clean the panel sends "boneOver" at once and slides out 1200 ms later; its close button
// sends it away at any time without "boneOver". When the slide out ends the cover goes and the
// panel sends "removeBonePanel" (once); the owner then takes the panel out.
//
// States: dropping in (0.2 s + 0.7 s, nothing on the panel answers) -> open (the tools and the
// close button answer) -> done ("boneOver" sent, 1200 ms on show) -> leaving (0.8 s) -> gone.
// A removal asked for while leaving starts the slide again from where the panel is; one asked
// for once gone does nothing.
#include <memory>

#include "design/LevelWork.h"
#include "modules/cure/CureModule.h"
#include "rt/clip.h"
#include "rt/display.h"

namespace pramvale {

class BonePanel : public rt::Sprite {
  public:
    static constexpr const char* BONE_OVER = "boneOver";
    static constexpr const char* REMOVE_BONE_PANEL = "removeBonePanel";
    static constexpr double COVER_ALPHA = 0.4;
    static constexpr double DROP_DELAY_SECONDS = 0.2;
    static constexpr double DROP_SECONDS = 0.7;
    static constexpr double LEAVE_SECONDS = 0.8;
    static constexpr std::int64_t LEAVE_DELAY_MS = 1200;
    // Out of sight above the screen: this share of the panel's height above the top edge.
    static constexpr double OUT_OF_SIGHT = 0.6;

    // Builds the cover, the panel art and its care work, and starts the drop-in.
    BonePanel();
    ~BonePanel() override;

    // Read-outs for the scene and for tests.
    rt::Clip* art() const { return bonePanel.get(); }
    rt::Container* cover() const { return maskSpr.get(); }
    CureModule& cure() const { return *cureModule; }
    bool arrived() const { return arrived_; }
    bool gone() const { return gone_; }

  private:
    void arrive();
    void onAllClean();
    void startRemoval();

    std::shared_ptr<rt::Sprite> maskSpr;
    std::shared_ptr<rt::Clip> bonePanel;
    rt::Container* toolsMc = nullptr;
    rt::Container* dirtysMc = nullptr;
    std::unique_ptr<CureModule> cureModule;
    bool arrived_ = false;
    bool gone_ = false;
    // Last, so that its timers and listeners go before the objects they use.
    LevelWork work_;
};

}  // namespace pramvale
