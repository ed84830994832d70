#include "LevelRoad.h"

#include <algorithm>
#include <fstream>

#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "property/PropertyManager.h"
#include "property/core/GetFreeProperty.h"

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
    if (e.target() != this) return;
    const bool won = miniLog().rounds++ > 0;
    space_.after(PLAY_MS, [this, won] {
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
        main->addLevel(rt::make<LevelModule>(levelId(n), levelId(n) + ".swf"));
    main->addSmartGame(
        rt::make<SmartGameModule>(pramvale::Level::SMART_GAME_ID, level_road::STAND_IN_MINI_FILE));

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
    ModuleFiles::applicationFolder.reset();
}

pramvale::Level* LevelRoadTest::enter(int n) {
    main->enterLevel(levelId(n));
    waitFor([&] { return document(n) != nullptr; }, 3000);
    pramvale::Level* level = document(n);
    if (level != nullptr) space = level->moduleSpace().shared_from_this();
    return level;
}

void LevelRoadTest::useSceneOne(pramvale::Level& level) {
    scene = std::static_pointer_cast<pramvale::PartOne>(level.partOne()->shared_from_this());
    // The greeting waits for the scene's first report, the tray's arrival.
    events.clear();
    scene->on(pramvale::scene_event::TIMER_PANEL_START, [this](rt::Event& e) { events.push_back(e.type()); });
}

std::vector<std::string> LevelRoadTest::badgedClothes() {
    std::vector<std::string> items;
    for (auto& property : PropertyManager::registered())
        if (auto badge = std::dynamic_pointer_cast<GetFreeProperty>(property))
            if (auto item = badge->ui(); item && item->name().size() <= 4 && item->name().rfind("mc", 0) == 0)
                items.push_back(item->name());
    std::sort(items.begin(), items.end());
    return items;
}

void LevelRoadTest::playSceneOne(pramvale::Level& level) {
    ASSERT_NE(level.partOne(), nullptr);
    useSceneOne(level);
    greet();
    if (HasFatalFailure()) return;
    // An outfit with a badge: its tap asks for the advertisement, and the outfit is chosen.
    const pramvale::LevelNames names(pramvale::LevelNames::fromModuleId(level.levelID())->number());
    click(trayControl("tool1"));
    const std::string item = names.clothesItemWithBadge4();
    ASSERT_TRUE(
        waitFor([&] { return scene->clothesPanel() && answers(*scene->clothesPanel()->childByName(item)); }));
    wait(700);
    const std::size_t adsBefore = host.count(HostCommand::SHOW_EMBED_UI_AD);
    click(*scene->clothesPanel()->childByName(item));
    EXPECT_EQ(host.count(HostCommand::SHOW_EMBED_UI_AD), adsBefore + 1);
    ASSERT_TRUE(waitFor([&] { return !clothesOpen() && scene->clothesPanel()->stage() == nullptr; }));

    openFoodBar();
    feedThree();
    makeJuice();
    applyJuice();
    scan();
    if (HasFatalFailure()) return;
    ASSERT_NE(scene->nextButton(), nullptr);
    click(*scene->nextButton());
}

void LevelRoadTest::playSceneTwo(pramvale::Level& level) {
    pramvale::PartTwo* two = level.partTwo();
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(waitFor([&] { return two->tray()->y() == 512; }, 2000));
    CureModule& care = two->cure();
    for (const char* tool : {"tool4", "tool5", "tool6"}) {
        treatAll(care, tool);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(waitFor([&] { return two->tray()->childrenTakePointer(); }, 2000));
    }
    pressBadge(*care.getToolItemByName("tool7")->ui());
    treatAll(care, "tool7");
    if (HasFatalFailure()) return;
    ASSERT_NE(two->openBonePanel(), nullptr);
    ASSERT_TRUE(waitFor([&] { return two->openBonePanel()->arrived(); }, 1500));
    treatAll(two->openBonePanel()->cure(), "tool1");
    treatAll(two->openBonePanel()->cure(), "tool2");
    if (HasFatalFailure()) return;
    ASSERT_NE(two->nextButton(), nullptr);
    click(*two->nextButton());
}

void LevelRoadTest::playSceneThreeToIcon(pramvale::Level& level) {
    pramvale::PartThree* three = level.partThree();
    ASSERT_NE(three, nullptr);
    CureModule& care = three->cure();
    rt::DisplayObject& tool8 = *three->leftTray()->childByName("tool8");
    ASSERT_TRUE(waitFor([&] { return answers(tool8); }, 2000));
    click(tool8);
    ASSERT_TRUE(waitFor([&] { return three->bottomTray()->childrenTakePointer(); }, 3000));
    treatAll(care, "tool11");
    treatAll(care, "tool12");
    pressBadge(*care.getToolItemByName("tool13")->ui());
    treatAll(care, "tool13");
    if (HasFatalFailure()) return;
    ToolItem* tool9 = care.getToolItemByName("tool9");
    ASSERT_TRUE(
        waitFor([&] { return tool9->status() == ToolItemStatus::NORMAL && answers(*tool9->ui()); }, 3000));
    pressBadge(*tool9->ui());
    treatAll(care, "tool9");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(three->gameIcon()->visible());
}

void LevelRoadTest::pressIcon(pramvale::Level& level) {
    rt::Clip& icon = *level.partThree()->gameIcon();
    const auto p = pointOn(icon);
    ASSERT_TRUE(p) << "the mini-game icon cannot be pressed";
    press(*p);
    release(*p);
    frames(1);
}

void LevelRoadTest::finishSceneThree(pramvale::Level& level) {
    treatAll(level.partThree()->cure(), "tool10");
}

int LevelRoadTest::sentCount(const std::string& type) const {
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.type == type; }));
}

std::int64_t LevelRoadTest::sentAt(const std::string& type, int nth) const {
    for (const Sent& s : sent)
        if (s.type == type && nth-- == 0) return s.at;
    return -1;
}
