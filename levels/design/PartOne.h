#pragma once
// Scene one of a level. The mother slides in, the doctor greets the child with a speech box and
// an OK button, and a tray of four controls slides in from the left. With them the child dresses
// the mother (a clothes pop-up), feeds her three foods (the food bar), makes juice (the juicer
// pop-up), puts the juice on marked spots of the mother (care tool "tool3") and scans her with a
// wand; then a Next button ends the scene with "<module id>_PartOneOver". An oxygen mask can be
// held to her mouth at any time; it counts for nothing.
//
// Controls over the play, in order: the clothes button "tool1" answers while the tray is in view
// (from its arrival until it leaves for the scan, not while the food bar is open); the food
// button "tool2" is locked (frame 2) until the first outfit is chosen, usable (frame 1) until
// the food bar is complete, then done (frame 2); the juicer icon "game1" shows and plays from the
// food bar's end until "juicerOver"; the juice "tool3" is unavailable until "juicerOver", then
// available until all of its spots are clean; the wand comes once the food bar, the juice and a
// clothes opening are done, and the scan ends in the Next button.
//
// The scene is a clip that builds itself on construction; make it in the level's module space.
#include <cstdint>
#include <memory>
#include <string>

#include "design/LevelWork.h"
#include "design/SceneFrame.h"
#include "modules/cure/CureEvent.h"
#include "modules/cure/CureModule.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/geometry.h"

namespace pramvale {

class FoodBarPanel;
class JuicerPanel;

class PartOne : public rt::Clip {
  public:
    static constexpr const char* CLOTHES_POPUP_ID = "addClothesPanel";
    static constexpr double CLOTHES_POPUP_SCALE = 0.7;
    static constexpr const char* CLOTHES_BADGE_4 = "getfree_mc4";
    static constexpr const char* CLOTHES_BADGE_5 = "getfree_mc5";
    static constexpr std::size_t CLOTHES_ITEM_MAX_NAME = 4;
    static constexpr double OXYGEN_EDGE_POINTS = 40;
    static constexpr double OXYGEN_IN_USE_SECONDS = 5;
    static constexpr double OXYGEN_MOVE_SECONDS = 0.3;
    static constexpr double TRAY_MOVE_SECONDS = 0.6;
    static constexpr double WAND_MOVE_SECONDS = 0.6;
    static constexpr const char* WAND_NAME = "wand";

    PartOne();
    ~PartOne() override;

    // Builds the scene: background, mother (the doctor follows), tray and mask, home and
    // app-wall buttons, care work. Run by the constructor.
    void initUI();

    // Read-outs for the level and for tests.
    int tasksDone() const { return toolOverInt; }
    bool clothesOpened() const { return isClothes; }
    bool scanSetUp() const { return scanSetUp_; }
    rt::Clip* mother() const { return body1.get(); }
    rt::Container* doctor() const { return doctorMc.get(); }
    rt::Container* tray() const { return toolMc1.get(); }
    rt::Clip* oxygenMask() const { return oxygen.get(); }
    rt::Clip* wand() const { return scanningMc.get(); }
    rt::DisplayObject* homeButton() const { return homeBtn.get(); }
    rt::DisplayObject* nextButton() const { return nextBtn_.get(); }
    CureModule* care() const { return cureModule.get(); }
    FoodBarPanel* foodBar() const { return foodBar_.get(); }
    JuicerPanel* juicerPanel() const { return juicer_.get(); }
    // The clothes pop-up's art while one is open or closing, else null.
    rt::Container* clothesPanel() const { return clothesPanel_.get(); }

  private:
    void addBg();
    void addActor();
    void addTray();
    void initBtnUI();
    void addDirtyAndTool();

    void doctorEnters();
    void onOk();
    void trayArrived();
    void setTrayAnswers(bool answers);
    void onTrayPress(rt::DisplayObject& control);

    void addClothesPanel();
    void chooseClothes(const std::string& itemName);
    void closeClothesPanel();
    void playFlashAtMother();

    void addFoodBarMc();
    void onFoodBarOver();
    void addJuicerPanel();
    void onJuicerOver();
    void onToolAllDirtyCleaned(CureEvent& event);

    void addScanning();
    void onWandPress();
    void onWandMove();
    void onWandRelease();
    void scanEnded();

    void onOxygenPress();
    void onOxygenMove();
    void onOxygenRelease();
    void endOxygenDrag();

    rt::Point eatFoodOnStage() const;

    std::shared_ptr<rt::Clip> body1;
    std::shared_ptr<rt::Container> doctorMc;
    rt::Clip* clothesMc = nullptr;
    rt::Clip* foodRamMc = nullptr;
    rt::DisplayObject* okBtn = nullptr;
    std::shared_ptr<rt::Container> toolMc1;
    std::shared_ptr<rt::Clip> oxygen;
    rt::Point oxygenPoint;
    rt::Point mouthPoint_;
    std::unique_ptr<CureModule> cureModule;
    rt::Clip* tool1Mc = nullptr;
    rt::Clip* tool2Mc = nullptr;
    rt::Clip* game1 = nullptr;
    rt::DisplayObject* ToolClickMc = nullptr;
    int toolOverInt = 0;
    bool isClothes = false;
    bool foodBarDone_ = false;
    bool scanSetUp_ = false;
    bool scanning_ = false;
    bool scanned_ = false;
    std::shared_ptr<rt::Clip> scanningMc;
    rt::Point scanPoint_;
    rt::Point wandHome_;
    std::shared_ptr<rt::DisplayObject> homeBtn;
    std::shared_ptr<AppStoreButton> appStoreBtn_;
    std::shared_ptr<rt::DisplayObject> nextBtn_;
    std::shared_ptr<rt::Container> clothesPanel_;
    std::shared_ptr<FoodBarPanel> foodBar_;
    std::shared_ptr<JuicerPanel> juicer_;
    rt::Stage* wandStage_ = nullptr;
    rt::ListenerKey wandReleaseKey_;
    rt::Stage* oxygenStage_ = nullptr;
    rt::ListenerKey oxygenReleaseKey_;
    LevelWork work_;
};

}  // namespace pramvale
