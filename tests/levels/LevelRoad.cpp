/*
 * Runs whole levels under a main module and scripts the mini game's outcome through one log shared
 * by the process. The fixture's constructor lays out the application folder first, then registers
 * the modules and starts recording stage events. After enter() opens a level, sentCount() and
 * sentAt() read that record.
 */
#include "LevelRoad.h"

#include <algorithm>
#include <fstream>

#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"

namespace level_road {

MiniLog& miniLog() {
    static MiniLog log;
    return log;
}

LevelRoadStandInMini::LevelRoadStandInMini(ModuleSpace& space)
    : SmartGameBase("LevelRoadStandInMiniMain"), space_(space) {
    listen(rt::events::ADDED_TO_STAGE, this, &LevelRoadStandInMini::onArrival);
}

void LevelRoadStandInMini::onArrival(rt::Event& e) {
    // An arrival event from a child must not use up a round.
    if (e.target() != this) return;
    // The old count is compared: round one tests 0 > 0 and loses, round two tests 1 > 0 and wins.
    const bool won = miniLog().rounds++ > 0;
    space_.after(PLAY_MS, [this, won] {
        // Logged before the dispatch, so listeners already find this result in the log.
        miniLog().results.push_back(won);
        dispatch(GameEvent(won ? GameEvent::SMART_GAME_SUCCESS : GameEvent::SMART_GAME_FAIL));
        dispatch(GameEvent(GameEvent::SMART_GAME_EXIT));
    });
}

GAME_MODULE_CLASS(LevelRoadStandInMini)

}  // namespace level_road

using level_road::RoadMain;

LevelRoadTest::LevelRoadTest() : ScenePlayTest(false) {
    level_road::miniLog() = {};
    // The application folder: the built packs, and the stand-in mini game's unpacked pack.
    const auto swfs = application.path() / "swfs";
    // Also creates "swfs" itself, which the links below need.
    std::filesystem::create_directories(swfs / level_road::STAND_IN_MINI_FILE);
    for (const auto& entry : std::filesystem::directory_iterator(GAME_SWFS_DIR))
        std::filesystem::create_symlink(entry.path(), swfs / entry.path().filename());
    std::ofstream(swfs / level_road::STAND_IN_MINI_FILE / "library.json")
        << R"({"format": 1, "documentClass": ")" << level_road::STAND_IN_MINI_CLASS
        << R"(", "symbols": {}, "sounds": {}})";
    ModuleFiles::applicationFolder = application.path();

    main = rt::make<RoadMain>();
    game.stage().addChild(main);
    levelSelect = rt::make<rt::Sprite>();
    main->push(levelSelect);
    for (int n = pramvale::LevelNames::FIRST_LEVEL; n <= pramvale::LevelNames::LAST_LEVEL; ++n)
        main->addLevel(rt::make<LevelModule>(levelId(n), levelId(n) + ".pack", levelId(n)));
    main->addSmartGame(rt::make<SmartGameModule>(
        pramvale::Level::SMART_GAME_ID, level_road::STAND_IN_MINI_FILE, level_road::STAND_IN_MINI_CLASS));

    for (const char* type : {GameEvent::LEVEL_START, GameEvent::LEVEL_QUIT, GameEvent::LEVEL_PRE_COMPLETE,
                             GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_SUCCESS,
                             GameEvent::SMART_GAME_FAIL, GameEvent::SMART_GAME_EXIT})
        game.stage().on(type, [this](rt::Event& e) { sent.push_back({e.type(), game.loop().now()}); });
}

LevelRoadTest::~LevelRoadTest() {
    // The level's space is the loader's to end; the fixture only borrowed it.
    space.reset();
    scene.reset();
    main->removeFromParent();
    main.reset();
    LoaderModule::releaseSharedArt();
    // This static setting outlives the fixture, whose folder later tests must not inherit.
    ModuleFiles::applicationFolder.reset();
}

pramvale::Level* LevelRoadTest::enter(int n) {
    main->enterLevel(levelId(n));
    // A timeout is not reported here; the caller gets null and the fixture's space stays
    // unchanged.
    waitFor([&] { return document(n) != nullptr; }, 3000);
    pramvale::Level* level = document(n);
    if (level != nullptr) space = level->moduleSpace().shared_from_this();
    return level;
}

int LevelRoadTest::sentCount(const std::string& type) const {
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.type == type; }));
}

// Counts nth from zero, and only matching types lower it: with nth = 1 the first match leaves 0
// and the second returns its time. Too few matches give -1.
std::int64_t LevelRoadTest::sentAt(const std::string& type, int nth) const {
    for (const Sent& s : sent)
        if (s.type == type && nth-- == 0) return s.at;
    return -1;
}
