#pragma once
// The level-select screen: four level buttons in the centre, a home button back to the start
// screen, the music on/off switch, the mini-game link button and the app-wall button. Levels two
// to four are drawn in the art beneath their buttons, which turn transparent at every arrival
// and still take taps. Made once by the main module and pushed again at each start.
#include <memory>

#include "rt/display.h"
#include "rt/event.h"

class LevelsScene : public rt::Sprite {
  public:
    // One more than the number of level buttons: they are numbered 1 to totalNum - 1.
    static constexpr int totalNum = 5;
    static constexpr const char* LINK_BUTTON_NAME = "linkBtn";
    static constexpr const char* APP_WALL_BUTTON_NAME = "appWallBtn";

    LevelsScene();
    ~LevelsScene() override;

    rt::Container* selectPanel() const { return selectPanel_.get(); }
    rt::Container* levelSelector() const { return levelSr; }

  private:
    void onArrival(rt::Event& e);
    void onLevelClick(rt::Event& e);
    void onHomeClick(rt::Event& e);

    std::shared_ptr<rt::Container> selectPanel_;
    rt::Container* levelSr = nullptr;  // in the panel's tree
    rt::ListenerGuard listeners_;
};
