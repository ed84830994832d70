#pragma once
// The juicer of scene one. A pop-up shows a recipe of three different fruits out of eight, the
// fruits and a juicer. The recipe's fruits are care tools, each for its own slot in the
// juicer, in a care module of the panel's own; the other fruits shake when pressed. Three
// fruits in, the juicer runs; at its last frame the panel sends "juicerOver" and the pop-up
// closes 1200 ms later.
//
// The panel itself is an empty sprite that scene one adds to itself; its art is shown on the
// stage as the pop-up "addjuicerMc". Each opening makes a new panel with a new recipe.
//
// States: opening, close button dead (1000 ms) -> guide hand shown, close button live, fruits
// going in -> juicer running (close dead; the recipe display hidden from juicer frame 60) ->
// "juicerOver" at the juicer's last frame -> 1200 ms -> closed. Or closed before the third
// fruit, by its close button or by the level's time, without "juicerOver".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/LevelWork.h"
#include "modules/cure/CureEvent.h"
#include "modules/cure/CureModule.h"
#include "rt/clip.h"
#include "rt/display.h"

namespace pramvale {

class JuicerPanel : public rt::Sprite {
  public:
    static constexpr const char* JUICER_OVER = "juicerOver";
    static constexpr const char* POPUP_ID = "addjuicerMc";
    static constexpr const char* JUICER_DONE = "over";  // sent by the juicer clip at its end
    static constexpr double POPUP_SCALE = 0.98;
    static constexpr int FRUIT_COUNT = 8;
    static constexpr int RECIPE_SIZE = 3;
    static constexpr std::int64_t CLOSE_LIVE_AFTER_MS = 1000;
    static constexpr std::int64_t CLOSE_AFTER_JUICE_MS = 1200;
    static constexpr int HIDE_RECIPE_FROM_FRAME = 60;
    static constexpr double SHAKE_SECONDS = 0.1;
    static constexpr double SHAKE_SHARE = 0.2;  // of the fruit's height

    // Builds the pop-up and draws the recipe.
    JuicerPanel();
    ~JuicerPanel() override;

    // The recipe: three different fruit numbers in the order drawn ("item1" shows the first).
    const std::vector<int>& recipe() const { return itemArr; }
    int fruitsIn() const { return fruitsInt; }
    rt::Container* art() const { return juicerMc.get(); }
    rt::Clip* juicerClip() const { return juicer; }
    CureModule* care() const { return cureModule.get(); }
    bool closeAnswers() const;
    // Closed by its button (or finished): the panel listens to nothing any more.
    bool stoppedListening() const { return stopped_; }

  private:
    void build();
    void drawRecipe();
    void setUpCare();
    void showGuideAndClose();
    void refuse(rt::DisplayObject& fruit);
    void onFruitIn(CureEvent& event);
    void watchJuicer();
    void onJuicerDone();
    void onClose();
    void stopListening();

    std::shared_ptr<rt::Container> juicerMc;
    rt::Container* items = nullptr;
    rt::Container* tools = nullptr;
    rt::Container* dirtys = nullptr;
    rt::Clip* juicer = nullptr;
    rt::DisplayObject* closeBtn = nullptr;
    std::unique_ptr<CureModule> cureModule;
    int fruitsInt = 0;
    const std::vector<std::string> itemMcArr{"item1", "item2", "item3"};
    std::vector<int> itemArr;
    bool stopped_ = false;
    LevelWork work_;
};

}  // namespace pramvale
