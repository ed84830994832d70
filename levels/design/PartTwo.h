#pragma once
// Scene two: the mother lies in the middle and breathes; a tray of two pages rises from the
// bottom with four care tools used in a fixed chain, tool4 -> tool5 -> tool6 -> tool7, each on
// its own spots on the mother. After tool5 the tray slides over to its second page; after tool7
// the bone panel drops in. Once the bone panel has reported its work done and every spot of the
// scene is clean, in either order, the tray leaves and the Next button ends the scene.
//
// If the child closes the bone panel before its work is done, tool7 becomes usable again:
// treating one of its spots once more (they reset when clean) opens a new bone panel.
//
// States: built (tray rising, tool4 usable) -> first page (tool4, tool5) -> second page (tool6,
// tool7) -> bone panel open -> done (Next shown, tray leaving) -> ended (Next clicked).
#include <memory>

#include "design/LevelWork.h"
#include "modules/cure/CureEvent.h"
#include "modules/cure/CureModule.h"
#include "rt/clip.h"
#include "rt/display.h"

namespace pramvale {

class BonePanel;

class PartTwo : public rt::Clip {
  public:
    static constexpr double TRAY_RISE_DELAY_SECONDS = 0.5;
    static constexpr double TRAY_RISE_SECONDS = 0.6;
    static constexpr double PAGE_DELAY_SECONDS = 0.5;
    static constexpr double PAGE_SECONDS = 0.5;
    static constexpr double TRAY_LEAVE_DELAY_SECONDS = 0.5;
    static constexpr double TRAY_LEAVE_SECONDS = 0.6;

    // Makes the scene and builds it (building needs the scene held by its shared_ptr).
    static std::shared_ptr<PartTwo> create();
    // Use create().
    PartTwo();
    ~PartTwo() override;

    // Read-outs for the document and for tests.
    rt::Clip* mother() const { return body2.get(); }
    rt::Clip* tray() const { return toolMc2.get(); }
    CureModule& cure() const { return *cureModule; }
    BonePanel* openBonePanel() const { return bonePanel.get(); }
    rt::DisplayObject* homeButton() const { return homeBtn.get(); }
    // The Next button while it is shown, else null.
    rt::DisplayObject* nextButton() const;
    bool boneDone() const { return isEndBone; }
    bool allClean() const { return isEndWhole; }

  private:
    void build();
    void addCareWork();
    void onToolAllClean(CureEvent& event);
    void onAllClean();
    void openBone();
    void onBoneOver();
    void onBoneRemoved();
    void endIfDone();

    std::shared_ptr<rt::Clip> body2;
    std::shared_ptr<rt::Clip> toolMc2;
    std::unique_ptr<CureModule> cureModule;
    std::shared_ptr<BonePanel> bonePanel;
    bool isEndBone = false;
    bool isEndWhole = false;
    bool ended_ = false;
    std::shared_ptr<rt::DisplayObject> homeBtn;
    std::weak_ptr<rt::DisplayObject> nextBtn_;
    LevelWork work_;
};

}  // namespace pramvale
