#pragma once
// The left-right mini game's document class. The child sorts a stack of 40 blocks, each pointing
// left or right: a tap on the button of the lowest block's side sorts it, a tap on the other side
// or the end of the 40-second countdown loses the round, and sorting all 40 in time wins it.
// After a loss the child can only play again; after a win the child leaves or plays again.
// Leaving reports whether the round on the screen was won ("ge_smartGameSuccess" or
// "ge_smartGameFail"), then asks to leave ("ge_smartGameExit").
//
// A round moves through explicit phases. While failing (the wait before the failure panel) and
// while leaving (the wait before the report) every control of the module is inert; every panel
// button stops answering at its first click. So one round ends once, one exit leaves once, and
// no panel of ours outlives the module: its pop-ups go when it leaves the stage or is disposed,
// and its waits are cancelled when it is disposed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/SmartGameBase.h"
#include "rt/clip.h"
#include "rt/display.h"
#include "rt/timer.h"

class ModuleSpace;

class LR004 : public SmartGameBase {
  public:
    static constexpr const char* MODULE_ID = "LeftRightClickMain";
    // The id under which the main module registers the mini game and the levels ask for it.
    static constexpr const char* GAME_ID = "LR004";
    static constexpr const char* PROMPT_POPUP_ID = "propmetPlane";
    static constexpr const char* FAIL_POPUP_ID = "failPlane";
    static constexpr const char* SUCCESS_POPUP_ID = "successPlane";
    static constexpr double PROMPT_SCALE = 0.8;
    static constexpr double PANEL_SCALE = 0.68;
    static constexpr int STACK_SIZE = 40;
    static constexpr int ROUND_SECONDS = 40;
    static constexpr int TICK_MS = 1000;
    static constexpr int FAIL_PANEL_DELAY_MS = 1000;
    static constexpr int EXIT_DELAY_MS = 1000;
    static constexpr double STACK_STEP_SECONDS = 0.2;
    static constexpr int LEFT = 1;
    static constexpr int RIGHT = 2;

    enum class Phase {
        Starting,  // made, not yet on the stage
        Prompt,    // the how-to-play panel is open; the countdown waits for its button
        Playing,   // the countdown runs and the controls answer
        Failing,   // a wrong tap or the end of the time: the failure panel is on its way
        Failed,    // the failure panel is open
        Won,       // all blocks sorted in time: the success panel is open
        Leaving,   // the report and the exit are on their way
    };

    // Where the stack's sides come from: a uniform fraction in [0, 1) for each block. An empty
    // function puts back the default random source.
    static void setRandomSource(std::function<double()> source);

    explicit LR004(ModuleSpace& space);
    ~LR004() override;

    Phase phase() const { return phase_; }
    // The loader calls this when it discards the module: nothing of the module runs on.
    void dispose() override;

  private:
    void addToStage(rt::Event& e);
    void initUI();
    void init();
    void addPropmetPanel();
    void onBtnClick(rt::Event& e);
    void StorageMcArrPush();
    int randomInt();
    void OnTimer(rt::Event& e);
    void ResetThis();
    void addFail();
    void addSuccess();
    void thisOver();

    void onRemovedFromStage(rt::Event& e);
    // Shows a panel of the art as a pop-up under the id; its buttons are given their actions.
    std::shared_ptr<rt::DisplayObject> showPanel(const char* symbol, const char* popupId, double scale);
    void onPanelButton(rt::DisplayObject& panel, const char* buttonName, std::function<void()> action);
    void removeOurPopup(const char* popupId);
    void removeOurPopups();
    void setTapButtonsAnswering(bool answering);
    void setControlsAnswering(bool answering);
    void cancelWaits();
    void updateCountText();
    void updateTimeText();

    ModuleSpace& space_;

    std::shared_ptr<rt::Clip> LeftRightClickMc;
    const int timerSetUp = ROUND_SECONDS;
    rt::Clip* leftBtn = nullptr;
    rt::Clip* rightBtn = nullptr;
    rt::Clip* StorageMc = nullptr;
    double StorageMcY = 0;
    rt::Container* trayMc = nullptr;
    bool isAddPropmet = false;
    rt::Clip* closeBtn = nullptr;
    int clickBtnYesInt = 0;
    double NewStorageMcY = 0;
    bool isThisOver = false;
    std::vector<rt::DisplayObject*> StorageMcArr;
    std::vector<int> StorageIntArr;
    int timeInt = ROUND_SECONDS;
    rt::Timer testTime{TICK_MS, ROUND_SECONDS};

    Phase phase_ = Phase::Starting;
    rt::TextField* countText_ = nullptr;
    rt::TextField* timeText_ = nullptr;
    // One step of the holder: its height over the full stack, measured once when it is filled.
    double stackStep_ = 0;
    rt::TimerHandle failPanelWait_;
    rt::TimerHandle exitWait_;
    // The panels we showed, to take down only pop-ups of ours.
    std::weak_ptr<rt::DisplayObject> promptPanel_, failPanel_, successPanel_;
    // Listeners on the panels, which live on the stage rather than under this module.
    rt::ListenerGuard panelListeners_;
};
