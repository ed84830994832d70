#pragma once
// What every scene of a level shares: the events between the scenes and the level's document,
// and the elements each scene builds for itself (its background, the home button with the
// app-wall button under it, and in scenes one and two the Next button).
//
// Events, all plain (no bubbling, no data) and sent by the sender on itself, except the two
// game events, which bubble:
//   "timerPanelStart"          scene one, when its tray has come in after the doctor's OK
//   "<module id>_PartOneOver"  scene one, Next clicked           (LevelNames::partOneOver)
//   "<module id>_PartTwoOver"  scene two, Next clicked           (LevelNames::partTwoOver)
//   "LittleGame"               scene three, mini-game icon pressed
//   "<module id>_PartThreeOver" scene three, every spot clean    (LevelNames::partThreeOver)
//   "Success" / "Fail"         the document on scene three: the mini game's answer
//   "levelTimerOver"           the timer display, if there is one
//   "ge_levelQuit"             any scene, 700 ms after a home click (bubbles to the main module)
//   "ge_levelPreComplete"      the document, 2000 ms after scene three's end (bubbles)
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "design/LevelWork.h"
#include "modules/ad/AppStoreButton.h"
#include "rt/display.h"

namespace pramvale {

namespace scene_event {
inline constexpr const char* TIMER_PANEL_START = "timerPanelStart";
inline constexpr const char* LITTLE_GAME = "LittleGame";
inline constexpr const char* SUCCESS = "Success";
inline constexpr const char* FAIL = "Fail";
}  // namespace scene_event

// Each takes the scene's own LevelWork: what the elements start lives as long as the scene.
class SceneFrame {
  public:
    SceneFrame() = delete;

    static constexpr std::int64_t HOME_QUIT_DELAY_MS = 700;
    static constexpr int PAD_ICON_SIZE = 80;
    static constexpr int PHONE_ICON_SIZE = 45;
    static constexpr double HOME_TOP_POINTS = 60;
    static constexpr double APP_WALL_GAP_POINTS = 10;

    // The scene's background art (symbol suffix "bg", "bg2" or "bg3") as its first child,
    // stretched to the design area, each axis on its own, and closed to the pointer.
    static std::shared_ptr<rt::DisplayObject> addBackground(rt::Container& scene, LevelWork& work,
                                                            std::string_view symbol);

    struct HomeButtons {
        std::shared_ptr<rt::DisplayObject> homeBtn;
        std::shared_ptr<AppStoreButton> appStoreBtn;
    };
    // The home button at the top right and the app-wall button under it, added on top. Each
    // click asks the host for a scene-change advertisement, runs onClick (scenes two and three
    // stop the breathing there) and, 700 ms later, sends "ge_levelQuit" from the scene.
    static HomeButtons addHomeButtons(rt::Container& scene, LevelWork& work,
                                      std::function<void()> onClick = {});

    // The Next button at the bottom right, added on top. Its click removes it, runs
    // beforeEndEvent (scene two stops the breathing there), sends endEvent from the scene and
    // plays the level's OVER effect. Being removed at the first click, it ends the scene once.
    static std::shared_ptr<rt::DisplayObject> addNextButton(rt::Container& scene, LevelWork& work,
                                                            const std::string& endEvent,
                                                            std::function<void()> beforeEndEvent = {});
};

}  // namespace pramvale
