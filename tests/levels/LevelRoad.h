#pragma once
// The levels as the game runs them: a main module of the test's own with the four level
// modules registered (their built packs as the application's "swfs/") and, under the mini
// game's id "LR004", a stand-in mini game that loses its first round and wins the next. The
// recording host only records. Game events that rise to the stage are written down with
// their times. The scenes are played by the shared scene player (tests/support).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "design/BonePanel.h"
#include "design/Level.h"
#include "design/LevelNames.h"
#include "design/PartOne.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "game/GameEvent.h"
#include "game/LevelModule.h"
#include "game/LoaderModule.h"
#include "game/MainBase.h"
#include "game/SmartGameBase.h"
#include "game/SmartGameModule.h"

namespace level_road {

inline constexpr const char* STAND_IN_MINI_CLASS = "LevelRoadStandInMini";  // registered by its class name
inline constexpr const char* STAND_IN_MINI_FILE = "level_road_mini";

// What the stand-in mini game did, kept outside any module so it outlives their loads.
struct MiniLog {
    std::vector<bool> results;  // as reported, in order
    int rounds = 0;
};
MiniLog& miniLog();

// Reports its result 300 ms after it shows, then asks to leave: a loss first, wins after.
class LevelRoadStandInMini : public SmartGameBase {
  public:
    static constexpr std::int64_t PLAY_MS = 300;
    explicit LevelRoadStandInMini(ModuleSpace& space);

  private:
    void onArrival(rt::Event& e);
    ModuleSpace& space_;
};

class RoadMain : public MainBase {
  public:
    using MainBase::addLevel;
    using MainBase::addSmartGame;
};

}  // namespace level_road

class LevelRoadTest : public ScenePlayTest {
  protected:
    LevelRoadTest();
    ~LevelRoadTest() override;

    struct Sent {
        std::string type;
        std::int64_t at;
    };

    static std::string levelId(int n) { return pramvale::LevelNames(n).moduleId(); }
    LevelModule& loader(int n) { return *main->getLevel(levelId(n)); }
    // Enters the level and waits until its document shows; the level's space becomes the
    // fixture's, so the scene players work on the level's own objects.
    pramvale::Level* enter(int n);
    pramvale::Level* document(int n) { return dynamic_cast<pramvale::Level*>(loader(n).content()); }

    int sentCount(const std::string& type) const;
    std::int64_t sentAt(const std::string& type, int nth = 0) const;

    level_test::TempFolder application;
    std::shared_ptr<level_road::RoadMain> main;
    std::shared_ptr<rt::Sprite> levelSelect;
    std::vector<Sent> sent;
};
