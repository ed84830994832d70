/*
 * Implements a test level, a test mini game and a level whose constructor throws, and records what
 * they do in one static log. The level waits until it reaches the stage before creating its scene,
 * so home(), sendFromScene() and startBusyWork() must come after that. Delayed and repeated work
 * mostly goes through the module space, and its callbacks write to the log, where tests can read
 * them after the module is gone.
 */
#include "TestModules.h"

#include <stdexcept>

#include "game/GameEvent.h"
#include "game/ModuleRegistry.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/stage.h"

namespace {
// What the test level's code looks up in its pack.
rt::ArtContract testLevelContract() {
    rt::ArtContract c;
    c.symbols = {{.className = TestLevel::SCENE, .children = {"sky", "homeBtn"}}};
    c.sounds = {TestLevel::TRACK};
    return c;
}
}  // namespace

GAME_MODULE_CLASS_WITH_CONTRACT(TestLevel, testLevelContract())
GAME_MODULE_CLASS(TestMini)
GAME_MODULE_CLASS(TestBroken)

ModuleLog& moduleLog() {
    static ModuleLog log;
    return log;
}

TestLevel::TestLevel(ModuleSpace& space) : LevelBase(CLASS_NAME), space_(space) {
    ++moduleLog().levelsMade;
    listen(rt::events::ADDED_TO_STAGE, this, &TestLevel::onArrival);
}

TestLevel::~TestLevel() = default;

void TestLevel::onArrival(rt::Event& e) {
    // Events that started at another object are ignored, so only the level's own arrival builds
    // the scene.
    if (e.target() != this) return;
    if (scene_) return;
    unlisten(rt::events::ADDED_TO_STAGE, this, &TestLevel::onArrival);
    // The counter lives in the module space, not in a static, and is raised before it is logged:
    // the first arrival in a new space records 1.
    moduleLog().loadNumbers.push_back(++space_.state<TestLevelStatics>().arrivals);
    setBackgroundSound(space_.art()->sound(TRACK));
    scene_ = std::dynamic_pointer_cast<rt::Container>(space_.art()->create(SCENE));
    addChild(scene_);
}

void TestLevel::home() {
    space_.after(HOME_DELAY_MS, [this] {
        ++moduleLog().homeQuits;
        scene_->dispatch(GameEvent(GameEvent::LEVEL_QUIT));
    });
}

void TestLevel::askMiniGame(const std::string& gameID) {
    enterSmartGame(
        gameID, [](bool result) { moduleLog().results.push_back(result); }, ACTION_ID);
}

void TestLevel::sendFromScene(const std::string& type) {
    scene_->dispatch(GameEvent(type));
}

void TestLevel::startBusyWork() {
    space_.every(50, [] { ++moduleLog().busyTicks; });
    rt::TweenOptions options;
    options.onComplete = [] { ++moduleLog().busyTweensDone; };
    space_.tween(*scene_, 2.0, {{rt::Prop::Y, 100}}, options);
    // A tween on the level's own art, made without the space: unloading stops it too.
    rt::TweenOptions direct;
    // The callback holds its own reference to the scene, so the scene lives at least as long as
    // this tween keeps the callback.
    auto keep = scene_;
    direct.onComplete = [keep] { ++moduleLog().busyTweensDone; };
    rt::tweenTo(*scene_, 3.0, {{rt::Prop::X, 50}}, direct);
    space_.post([] { ++moduleLog().busyPosted; });
    space_.listen(*stage(), rt::events::CLICK, [](rt::Event&) { ++moduleLog().busyStageClicks; });
    // A clip of the module's own that runs a script on every frame.
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->frameCount = 2;
    auto clip = rt::make<rt::Clip>(timeline);
    clip->setFrameScript(2, [] { ++moduleLog().busyFrameScripts; });
    scene_->addChild(clip);
}

void TestLevel::dispose() {
    ++moduleLog().levelsDisposed;
}

TestMini::TestMini(ModuleSpace& space) : SmartGameBase(MODULE_ID), space_(space) {
    ++moduleLog().minisMade;
    listen(rt::events::ADDED_TO_STAGE, this, &TestMini::onArrival);
    listen(GameEvent::SMART_GAME_START, this, &TestMini::onArrival);
}

TestMini::~TestMini() = default;

void TestMini::onArrival(rt::Event& e) {
    if (e.target() != this) return;
    // One handler serves both events. The start event returns early, so it neither removes the
    // arrival listener nor sets the sound.
    if (e.type() == GameEvent::SMART_GAME_START) {
        ++moduleLog().miniStarts;
        return;
    }
    unlisten(rt::events::ADDED_TO_STAGE, this, &TestMini::onArrival);
    setBackgroundSound(space_.art()->sound(TRACK));
}

void TestMini::finish(bool success) {
    // The result has to go out before the exit event, so that the answer is known when the mini
    // game is left.
    dispatch(GameEvent(success ? GameEvent::SMART_GAME_SUCCESS : GameEvent::SMART_GAME_FAIL));
    dispatch(GameEvent(GameEvent::SMART_GAME_EXIT));
}

void TestMini::dispose() {
    ++moduleLog().minisDisposed;
}

TestBroken::TestBroken() : LevelBase("TestBroken") {
    // LevelBase is already constructed at this point, so its destructor runs during unwinding,
    // while that of TestBroken does not.
    throw std::runtime_error("the art is not what this level expects");
}
