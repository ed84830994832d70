#pragma once
// A small level and mini game for the module tests, made the way real modules are: document
// classes registered by name, art and tracks from their own packs, per-load state in their
// module space, and work (timers, tweens, posted calls, listeners) started through that space.
#include <memory>
#include <string>
#include <vector>

#include "game/LevelBase.h"
#include "game/MainBase.h"
#include "game/ModuleSpace.h"
#include "game/SmartGameBase.h"

// What the test modules did, kept outside any module so it survives their unloading.
struct ModuleLog {
    int levelsMade = 0;
    int levelsDisposed = 0;
    int minisMade = 0;
    int minisDisposed = 0;
    int miniStarts = 0;            // "ge_smartGameStart" heard on the mini game itself
    std::vector<bool> results;     // mini-game answers the level got
    std::vector<int> loadNumbers;  // the per-load counter at each level arrival
    int busyTicks = 0;             // repeating timer of the busy work
    int busyTweensDone = 0;
    int busyPosted = 0;
    int busyStageClicks = 0;
    int busyFrameScripts = 0;
    int homeQuits = 0;  // quits sent by the home button's delayed call
};
ModuleLog& moduleLog();

// Per-load state of the test level: what its types would otherwise keep as statics.
struct TestLevelStatics {
    int arrivals = 0;
};

class TestLevel : public LevelBase {
  public:
    static constexpr const char* CLASS_NAME = "TestLevel";
    static constexpr const char* SCENE = "TestLevel_Scene";
    static constexpr const char* TRACK = "TestLevel_bg";
    static constexpr const char* SMART_GAME_ID = "LR_T";
    static constexpr const char* ACTION_ID = "tool9";
    static constexpr int HOME_DELAY_MS = 700;

    explicit TestLevel(ModuleSpace& space);
    ~TestLevel() override;

    rt::Container* scene() const { return scene_.get(); }
    // As a scene's home button: "ge_levelQuit" from the scene 700 ms later.
    void home();
    // As scene three: asks for the mini game and writes the answer down.
    void askMiniGame(const std::string& gameID = SMART_GAME_ID);
    // Sends a game event from inside the scene, as the end panel does.
    void sendFromScene(const std::string& type);
    // Starts work that must all stop when the module is unloaded.
    void startBusyWork();
    void dispose() override;

  private:
    void onArrival(rt::Event& e);
    ModuleSpace& space_;
    std::shared_ptr<rt::Container> scene_;
};

class TestMini : public SmartGameBase {
  public:
    static constexpr const char* CLASS_NAME = "TestMini";
    static constexpr const char* MODULE_ID = "TestMiniMain";
    static constexpr const char* TRACK = "TestMini_bg";

    explicit TestMini(ModuleSpace& space);
    ~TestMini() override;

    // Reports the result, then leaves, as a mini game does.
    void finish(bool success);
    void dispose() override;

  private:
    void onArrival(rt::Event& e);
    ModuleSpace& space_;
};

// A document class whose construction fails.
class TestBroken : public LevelBase {
  public:
    TestBroken();
};

// The main module of the tests: it registers what the test asks for.
class TestMain : public MainBase {
  public:
    using MainBase::addLevel;
    using MainBase::addSmartGame;
    using MainBase::nextLevel;
    using MainBase::uiStack;
};
