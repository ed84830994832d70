/*
 * Strings three scenes together on one stage object. Arrival on the stage triggers startUp() once;
 * from there each scene's end event leads to the next through changeScene(), and the last one to a
 * delayed report. Delays and scene listeners go through work_, so stopping it in dispose() halts
 * the chain wherever it stands.
 */
#include "design/Level.h"

#include "api/AdAPI.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/PartOne.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "design/SceneFrame.h"
#include "design/Units.h"
#include "game/GameEvent.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "rt/stage.h"

namespace pramvale {

Level::Level(ModuleSpace& space) : LevelBase(LevelContext::of(space).names().moduleId()), work_(space) {
    // Building waits for the arrival because startUp() needs the stage.
    listen(rt::events::ADDED_TO_STAGE, this, &Level::onArrival);
}

Level::~Level() = default;

// Looks from the last scene to the first. During a change two scenes are on show for a moment, and
// the newer one is the answer.
rt::DisplayObject* Level::currentScene() const {
    for (rt::DisplayObject* scene :
         {static_cast<rt::DisplayObject*>(partThreeMc.get()),
          static_cast<rt::DisplayObject*>(partTwoMc.get()), static_cast<rt::DisplayObject*>(partOneMc.get())})
        if (scene != nullptr && scene->parent() == this) return scene;
    return nullptr;
}

void Level::onArrival(rt::Event& event) {
    // Only the level's own arrival counts, not one whose target is another object.
    if (event.target() != this) return;
    unlisten(rt::events::ADDED_TO_STAGE, this, &Level::onArrival);
    if (builtUp_) return;
    builtUp_ = true;
    startUp();
}

void Level::startUp() {
    // Inside the game the main module has initialised GameInfo already and this changes
    // nothing; a level run on its own starts here, in debug mode.
    GameInfo::init(*stage(), DESIGN_WIDTH, DESIGN_HEIGHT, true);
    LevelContext& context = work_.context();
    setBackgroundSound(context.sound(sound::BG), 1);
    Musics::of(work_.space()).initMusics();
    if (GameInfo::isCN)
        setLocalNotification(REMINDER_TITLE_CN, REMINDER_MESSAGE_CN);
    else
        setLocalNotification(REMINDER_TITLE, REMINDER_MESSAGE);
    // The clock stands still until scene one sends TIMER_PANEL_START. A level may have no timer
    // panel, so each use tests for it.
    if (timerPanel) timerPanel->pause();

    partOneMc = rt::make<PartOne>();
    addChild(partOneMc);
    work_.listen(*partOneMc, context.names().partOneOver(), [this](rt::Event&) { onPartOneOver(); });
    work_.listen(*partOneMc, scene_event::TIMER_PANEL_START, [this](rt::Event&) {
        if (timerPanel) timerPanel->start();
    });

    if (timerPanel) {
        // Centres the panel: at a W of 375 a panel 100 wide gets x = 187.5 - 50 = 137.5.
        timerPanel->setX(units::W() * 0.5 - timerPanel->width() * 0.5);
        timerPanel->setY(timerPanel->height() * 0.5 + units::sh(TIMER_TOP_POINTS * units::d()));
        work_.listen(*timerPanel, LevelTimerPanel::LEVEL_TIMER_OVER, [this](rt::Event&) { onTimerOver(); });
    }
}

// The advertisement is asked for at once, the swap follows after the delay. The wait holds the
// finished scene weakly, so it does not lengthen that scene's life.
void Level::changeScene(std::shared_ptr<rt::DisplayObject> finished, std::function<void()> showNext) {
    AdAPI::showSceneChangeAd();
    std::weak_ptr<rt::DisplayObject> weakFinished = finished;
    work_.after(SCENE_CHANGE_DELAY_MS, [this, weakFinished, showNext] {
        // The next scene is added before the old one is removed, so the display is never empty
        // between them.
        showNext();
        // The finished scene only leaves the display; the document keeps it until disposed.
        if (auto old = weakFinished.lock(); old && old->parent() == this) removeChild(old.get());
    });
}

// Scene two is made inside the callback, when the wait is over, and not while the advertisement is
// being requested.
void Level::onPartOneOver() {
    changeScene(partOneMc, [this] {
        partTwoMc = PartTwo::create();
        addChild(partTwoMc);
        work_.listen(*partTwoMc, work_.context().names().partTwoOver(),
                     [this](rt::Event&) { onPartTwoOver(); });
    });
}

void Level::onPartTwoOver() {
    changeScene(partTwoMc, [this] {
        partThreeMc = PartThree::create();
        addChild(partThreeMc);
        // Scene three is the one scene that can ask for the mini game, so this is listened for
        // here alone.
        work_.listen(*partThreeMc, scene_event::LITTLE_GAME, [this](rt::Event&) { onLittleGame(); });
        work_.listen(*partThreeMc, work_.context().names().partThreeOver(),
                     [this](rt::Event&) { onPartThreeOver(); });
    });
}

// There is no further scene to show, so changeScene() is not used: no advertisement, and scene
// three stays on display.
void Level::onPartThreeOver() {
    work_.after(PRE_COMPLETE_DELAY_MS, [this] { dispatch(GameEvent(GameEvent::LEVEL_PRE_COMPLETE)); });
}

void Level::onLittleGame() {
    // The answer may come at once (a level on its own, debug mode) or when the mini game has
    // been left; it must not reach a document that has been disposed since.
    std::weak_ptr<PartThree> scene = partThreeMc;
    enterSmartGame(SMART_GAME_ID, work_.guard([scene](bool success) {
        // The answer is dispatched on scene three itself, which listens for it; if that scene is
        // gone, the answer is dropped.
        if (auto s = scene.lock()) s->dispatch(success ? scene_event::SUCCESS : scene_event::FAIL);
    }),
                   SMART_GAME_ACTION_ID);
}

// Running out of time closes whichever of the two pop-ups is registered; it neither ends the scene
// nor moves on to the next.
void Level::onTimerOver() {
    for (const char* id : {JUICER_POPUP_ID, CLOTHES_POPUP_ID})
        if (PropertyManager::getProperty(id)) PropertyManager::removeProperty(id);
}

void Level::dispose() {
    // Comes first: a scene change still waiting would otherwise make a new scene during the
    // teardown, and a pending completion report would still go out.
    work_.stop();
    // The scenes go with their timers, tweens, listeners, care work and pop-ups.
    for (rt::DisplayObject* scene :
         {static_cast<rt::DisplayObject*>(partOneMc.get()), static_cast<rt::DisplayObject*>(partTwoMc.get()),
          static_cast<rt::DisplayObject*>(partThreeMc.get())})
        if (scene != nullptr && scene->parent() == this) removeChild(scene);
    // Removal from the display does not free a scene, since the level holds it too; these resets
    // give up that hold before the base class is disposed.
    partThreeMc.reset();
    partTwoMc.reset();
    partOneMc.reset();
    LevelBase::dispose();
}

}  // namespace pramvale
