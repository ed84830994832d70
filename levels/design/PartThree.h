#pragma once
// Scene three: the mother lies in the middle and breathes, behind a box that fills the height of
// the screen. A tray comes in from the left with tool8, tool9, tool10 and the hidden mini-game
// icon. Pressing tool8 opens the box; the left tray leaves and a bottom tray rises with tool11,
// tool12 and tool13, used in that order. When those are done the bottom tray leaves, the left
// tray comes back and tool9 becomes usable; its catch of the spot "dirty9_1" makes the mother's
// body swell and shrink back. After tool9 the mini-game icon shows; a won mini game ("Success"
// from the document) makes tool10 usable, and once tool10 is done the body turns to its second
// frame. The scene ends by itself when every spot is clean: it sends its end event and has no
// Next button.
//
// States: built (left tray coming in) -> box opened (bottom tray rising) -> tool11..tool13 ->
// left tray back (tool9) -> icon shown (each press asks for the mini game) -> won (tool10) ->
// done (end event sent).
#include <memory>

#include "design/LevelWork.h"
#include "modules/cure/CureEvent.h"
#include "modules/cure/CureModule.h"
#include "rt/clip.h"
#include "rt/display.h"

namespace pramvale {

class PartThree : public rt::Clip {
  public:
    static constexpr double LEFT_TRAY_IN_DELAY_SECONDS = 0.3;
    static constexpr double TRAY_SECONDS = 0.6;
    static constexpr double LEFT_TRAY_OUT_DELAY_SECONDS = 0.8;
    static constexpr double BOTTOM_TRAY_DELAY_SECONDS = 0.2;
    static constexpr double SWELL_SCALE = 1.3;
    static constexpr double SWELL_DELAY_SECONDS = 0.3;
    static constexpr double SWELL_SECONDS = 0.6;
    static constexpr double SHRINK_DELAY_SECONDS = 0.1;
    static constexpr double SHRINK_SECONDS = 0.6;
    // The spot whose catch makes the body swell.
    static constexpr const char* SWELL_SPOT = "dirty9_1";

    // Makes the scene and builds it (building needs the scene held by its shared_ptr).
    static std::shared_ptr<PartThree> create();
    // Use create().
    PartThree();
    ~PartThree() override;

    // Read-outs for the document and for tests.
    rt::Clip* mother() const { return body3.get(); }
    rt::Clip* motherBody() const { return body.get(); }
    rt::Clip* box() const { return boxMc.get(); }
    rt::Clip* leftTray() const { return toolMc3.get(); }
    rt::Clip* bottomTray() const { return toolMc4.get(); }
    rt::Clip* gameIcon() const { return GameIconBtn.get(); }
    CureModule& cure() const { return *cureModule; }
    rt::DisplayObject* homeButton() const { return homeBtn.get(); }
    int bottomToolsDone() const { return tool4McInt; }

  private:
    void build();
    void addTrays();
    void addCareWork();
    void registerTray(rt::Container& tray);
    void onTool8Press();
    void onToolAllClean(CureEvent& event);
    void onCatch(CureEvent& event);
    void onAllClean();
    void bottomTrayDone();
    void swell();
    void onIconPress();
    void onSuccess();

    std::shared_ptr<rt::Clip> body3;
    std::shared_ptr<rt::Clip> body;
    double bodyW = 0;
    double bodyH = 0;
    std::shared_ptr<rt::Clip> boxMc;
    std::shared_ptr<rt::Clip> toolMc3;
    std::shared_ptr<rt::Clip> toolMc4;
    std::shared_ptr<rt::Clip> GameIconBtn;
    std::unique_ptr<CureModule> cureModule;
    int tool4McInt = 0;
    bool tool8Pressed_ = false;
    bool listensForSuccess_ = false;
    std::shared_ptr<rt::DisplayObject> homeBtn;
    LevelWork work_;
};

}  // namespace pramvale
