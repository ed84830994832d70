#pragma once
// The food bar of scene one: a strip that rises from the bottom with nine foods on three
// pages. The mother shows the food she wants (scene one draws it from wantedFood()); the child
// drags foods to her mouth. A wanted food is eaten, another bounces off; after three wanted
// foods the bar slides away and sends "foodBarOver".
//
// The panel is a sprite that scene one adds on top of itself at the stage's origin; a food in
// hand lies on the stage itself until it comes back into the row.
//
// States: rising (0.6 s, then the guide hand) -> waiting for a food (paging possible) -> a food
// in hand -> flying back (0.4 s and 0.3 s, the row closed to the pointer) -> waiting ..., until
// three wanted foods are eaten -> leaving (0.6 s) -> "foodBarOver".
#include <cstdint>
#include <memory>
#include <string>

#include "design/LevelWork.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/geometry.h"

class ModuleSpace;

namespace pramvale {

class FoodBarPanel : public rt::Sprite {
  public:
    static constexpr const char* FOOD_RAM_INT = "foodRamInt";
    static constexpr const char* FOOD_BAR_OVER = "foodBarOver";
    static constexpr int FOOD_COUNT = 9;
    static constexpr int WANTED_TO_EAT = 3;
    static constexpr int PAGES = 3;
    static constexpr double RISE_SECONDS = 0.6;
    static constexpr double PAGE_SECONDS = 0.5;
    static constexpr double EAT_SECONDS = 0.4;
    static constexpr double BOUNCE_SECONDS = 0.4;
    static constexpr double RETURN_SECONDS = 0.3;
    static constexpr double LEAVE_SECONDS = 0.6;

    // What the panel shares with scene one, kept per load of the level: the mother's mouth in
    // stage coordinates (set by scene one before it adds a panel) and the food wanted now.
    struct Shared {
        rt::Point eatFoodPoint;
        int itemInt = 0;
    };
    static Shared& shared(ModuleSpace& space);
    static Shared& shared();

    // Builds the bar and draws the first wanted food (its "foodRamInt" reaches nobody).
    FoodBarPanel();
    ~FoodBarPanel() override;

    // Read-outs for the scene and for tests.
    int wantedFood() const { return foodYesInt; }
    int eatenCount() const { return eatfoodInt; }
    int page() const { return clickLeftInt; }
    bool ending() const { return ending_; }
    rt::Container* bar() const { return foodBarMc.get(); }
    rt::Container* row() const { return foodTool; }
    // The food in hand or flying, else null.
    rt::DisplayObject* foodInHand() const { return inFlight_ ? toolFoodMc.get() : nullptr; }

  private:
    void build();
    void drawWantedFood();
    void page(bool toNextPage);
    void pickUp(rt::DisplayObject& food);
    void onFoodMove();
    void onDrop();
    void flyBack();
    void backInRow();
    void putBackIntoRow();
    void setRowAnswers(bool answers);
    void endBar();
    static int foodNumber(const rt::DisplayObject& food);

    Shared& shared_;
    std::shared_ptr<rt::Container> foodBarMc;
    rt::Container* foodTool = nullptr;
    rt::Clip* foodProgress = nullptr;
    rt::DisplayObject* leftBtn = nullptr;
    rt::DisplayObject* rightBtn = nullptr;
    int foodYesInt = 1;
    double toolMoveNum = 0;
    bool isClickMobileBtn = false;
    int clickLeftInt = 0;
    int clickRightInt = 0;
    std::shared_ptr<rt::DisplayObject> toolFoodMc;
    rt::Point toolPoint;
    int eatfoodInt = 0;
    std::shared_ptr<rt::DisplayObject> circleTip_;
    bool inFlight_ = false;  // a food is off its place in the row
    bool inHand_ = false;    // ... and follows the pointer
    bool wantedHit_ = false;
    bool ending_ = false;
    rt::Stage* dragStage_ = nullptr;
    LevelWork work_;
};

}  // namespace pramvale
