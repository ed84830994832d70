#include "FrontTestModules.h"

#include "api/AdAPI.h"
#include "game/GameEvent.h"
#include "game/ModuleRegistry.h"
#include "rt/art_pack.h"

namespace {
// One document class per level, as the real modules have: the class name says the module id.
template <int N>
class FrontTestLevelN : public FrontTestLevel {
  public:
    // The template number completes the module id: N = 2 gives "PV027_Pramvale_2".
    explicit FrontTestLevelN(ModuleSpace& space)
        : FrontTestLevel(space, "PV027_Pramvale_" + std::to_string(N)) {}
};

// Runs during static initialisation, so the classes are registered without a call from the tests.
const bool registered = [] {
    ModuleRegistry::add("FrontTestLevel1", ModuleRegistry::factoryOf<FrontTestLevelN<1>>());
    ModuleRegistry::add("FrontTestLevel2", ModuleRegistry::factoryOf<FrontTestLevelN<2>>());
    ModuleRegistry::add("FrontTestLevel3", ModuleRegistry::factoryOf<FrontTestLevelN<3>>());
    ModuleRegistry::add("FrontTestLevel4", ModuleRegistry::factoryOf<FrontTestLevelN<4>>());
    ModuleRegistry::add("FrontTestMini", ModuleRegistry::factoryOf<FrontTestMini>());
    return true;
}();

// Throws with the missing name, so that a change in the test art shows up as a clear message
// instead of a null dereference.
rt::DisplayObject& child(rt::Container& parent, const char* name) {
    auto* found = parent.childByName(name);
    if (!found) throw std::logic_error(std::string("the test art has no ") + name);
    return *found;
}
}  // namespace

FrontModuleLog& frontModuleLog() {
    static FrontModuleLog log;
    return log;
}

FrontTestLevel::FrontTestLevel(ModuleSpace& space, std::string moduleID)
    : LevelBase(std::move(moduleID)), space_(space) {
    ++frontModuleLog().levelsMade;
    listen(rt::events::ADDED_TO_STAGE, this, &FrontTestLevel::onArrival);
}

FrontTestLevel::~FrontTestLevel() = default;

void FrontTestLevel::onArrival(rt::Event& e) {
    // Arrivals of other objects are ignored, and once a scene exists a further arrival does not
    // restart the level at scene one.
    if (e.target() != this || scene_) return;
    setBackgroundSound(space_.art()->sound(TRACK));
    showScene(1);
}

void FrontTestLevel::showScene(int number) {
    if (scene_) scene_->removeFromParent();
    sceneNumber_ = number;
    // Each scene is a new instance of the same art; only the number and the visible buttons tell
    // the scenes apart.
    scene_ = std::dynamic_pointer_cast<rt::Container>(space_.art()->create(SCENE));
    addChild(scene_);
    frontModuleLog().scenes.push_back(moduleID() + "/" + std::to_string(number));
    child(*scene_, "nextBtn").setVisible(number < 3);
    child(*scene_, "game").setVisible(number == 3);
    child(*scene_, "finishBtn").setVisible(false);
    // Listeners on the scene's own art go with it.
    child(*scene_, "nextBtn").on(rt::events::CLICK, [this](rt::Event&) { onNext(); });
    child(*scene_, "homeBtn").on(rt::events::CLICK, [this](rt::Event&) { onHome(); });
    child(*scene_, "game").on(rt::events::CLICK, [this](rt::Event&) { onGame(); });
    child(*scene_, "finishBtn").on(rt::events::CLICK, [this](rt::Event&) { onFinish(); });
}

void FrontTestLevel::onNext() {
    AdAPI::showSceneChangeAd();
    const int next = sceneNumber_ + 1;
    // Hidden at once, so a second tap during the 300 ms cannot ask for another advertisement and
    // scene change.
    child(*scene_, "nextBtn").setVisible(false);
    space_.after(NEXT_SCENE_DELAY_MS, [this, next] { showScene(next); });
}

void FrontTestLevel::onHome() {
    AdAPI::showSceneChangeAd();
    // The shared pointer keeps the scene alive until the delayed event is sent from it.
    auto scene = scene_;
    space_.after(QUIT_DELAY_MS, [scene] { scene->dispatch(GameEvent(GameEvent::LEVEL_QUIT)); });
}

void FrontTestLevel::onGame() {
    enterSmartGame(
        "LR004",
        [this](bool success) {
            frontModuleLog().results.push_back(success);
            // After a failure the "game" button stays visible, so the mini game can be tried
            // again.
            if (!success) return;
            child(*scene_, "game").setVisible(false);
            child(*scene_, "finishBtn").setVisible(true);
        },
        "tool9");
}

void FrontTestLevel::onFinish() {
    // The end is reported at most once per level object.
    if (finished_) return;
    finished_ = true;
    child(*scene_, "finishBtn").setVisible(false);
    auto scene = scene_;
    space_.after(PRE_COMPLETE_DELAY_MS,
                 [scene] { scene->dispatch(GameEvent(GameEvent::LEVEL_PRE_COMPLETE)); });
}

// The base gets MODULE_ID, which differs from the "LR004" that a level asks for.
FrontTestMini::FrontTestMini(ModuleSpace& space) : SmartGameBase(MODULE_ID), space_(space) {
    ++frontModuleLog().minisMade;
    listen(rt::events::ADDED_TO_STAGE, this, &FrontTestMini::onArrival);
}

FrontTestMini::~FrontTestMini() = default;

void FrontTestMini::onArrival(rt::Event& e) {
    if (e.target() != this) return;
    // Dropped at the first arrival, so the screen and its listeners are built once.
    unlisten(rt::events::ADDED_TO_STAGE, this, &FrontTestMini::onArrival);
    setBackgroundSound(space_.art()->sound(TRACK));
    auto screen = std::dynamic_pointer_cast<rt::Container>(space_.art()->create(SCREEN));
    addChild(screen);
    child(*screen, "winBtn").on(rt::events::CLICK, [this](rt::Event&) { leave(true); });
    child(*screen, "closeBtn").on(rt::events::CLICK, [this](rt::Event&) { leave(false); });
}

void FrontTestMini::leave(bool success) {
    // The first tap decides the result: "closeBtn" tapped after "winBtn" changes nothing.
    if (leaving_) return;
    leaving_ = true;
    AdAPI::showSceneChangeAd();
    space_.after(LEAVE_DELAY_MS, [this, success] {
        // The result is sent before the exit event, so the answer is out before the mini game is
        // told to leave.
        dispatch(GameEvent(success ? GameEvent::SMART_GAME_SUCCESS : GameEvent::SMART_GAME_FAIL));
        dispatch(GameEvent(GameEvent::SMART_GAME_EXIT));
    });
}
