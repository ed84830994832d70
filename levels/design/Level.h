#pragma once
// The document of a level: the object that the level's loader makes from the module file and
// shows. At its first arrival on the stage it starts the level's background track, registers
// its effect sounds, asks once for a reminder and shows scene one; it then runs scene one, two
// and three in turn, asking the host for a scene-change advertisement between two scenes and
// showing the next 300 ms later. It asks the main module for the mini game on behalf of scene
// three and hands the answer back as "Success" or "Fail", and 2000 ms after scene three's end
// it reports "ge_levelPreComplete".
//
// The document owns its three scenes until it is disposed: a finished scene only leaves the
// display. Disposing ends every wait and everything the scenes started.
//
// States: made -> built (first arrival) -> scene one -> scene two -> scene three -> pre-complete
// sent. A level run on its own (its parent is the stage) gets its mini game answered with
// success at once, inside the request.
#include <cstdint>
#include <memory>

#include "design/LevelWork.h"
#include "game/LevelBase.h"
#include "rt/event.h"

class ModuleSpace;

namespace pramvale {

class PartOne;
class PartTwo;
class PartThree;

class Level : public LevelBase {
  public:
    static constexpr int DESIGN_WIDTH = 375;
    static constexpr int DESIGN_HEIGHT = 512;
    static constexpr std::int64_t SCENE_CHANGE_DELAY_MS = 300;
    static constexpr std::int64_t PRE_COMPLETE_DELAY_MS = 2000;
    static constexpr const char* SMART_GAME_ID = "LR004";
    static constexpr const char* SMART_GAME_ACTION_ID = "tool9";
    static constexpr const char* REMINDER_TITLE_CN = "好好学习";
    static constexpr const char* REMINDER_MESSAGE_CN = "一定要好好学习";
    static constexpr const char* REMINDER_TITLE = "Information";
    static constexpr const char* REMINDER_MESSAGE = "Must to be a good man";
    // The pop-ups that the level's time running out closes.
    static constexpr const char* JUICER_POPUP_ID = "addjuicerMc";
    static constexpr const char* CLOTHES_POPUP_ID = "addClothesPanel";
    static constexpr double TIMER_TOP_POINTS = 70;

    // Made in the space of a load of the level module; the space names the level.
    explicit Level(ModuleSpace& space);
    ~Level() override;

    // Ends the waits and takes the scenes down with everything they started.
    void dispose() override;

    // The scenes made so far (null before their turn and after dispose), for tests.
    PartOne* partOne() const { return partOneMc.get(); }
    PartTwo* partTwo() const { return partTwoMc.get(); }
    PartThree* partThree() const { return partThreeMc.get(); }
    // The scene on show, or null.
    rt::DisplayObject* currentScene() const;

  private:
    void onArrival(rt::Event& event);
    void startUp();
    void onPartOneOver();
    void onPartTwoOver();
    void onPartThreeOver();
    void onLittleGame();
    void onTimerOver();
    // The host's advertisement now, then the next scene on top of the finished one after 300 ms.
    void changeScene(std::shared_ptr<rt::DisplayObject> finished, std::function<void()> showNext);

    std::shared_ptr<PartOne> partOneMc;
    std::shared_ptr<PartTwo> partTwoMc;
    std::shared_ptr<PartThree> partThreeMc;
    bool builtUp_ = false;
    LevelWork work_;
};

}  // namespace pramvale
