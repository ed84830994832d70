// The level's document as the game runs it: the three scenes in turn with their advertisements
// and waits, the mini game asked for and answered both ways, the report 2000 ms after the last
// scene, the reminder, a level run on its own, quitting in the middle of a scene, and replays.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LevelRoad.h"
#include "PackGraphics.h"
#include "design/LevelStandalone.h"
#include "design/SceneFrame.h"
#include "design/SneezeBreathing.h"
#include "game/ModuleRegistry.h"
#include "layout/LayoutUtils.h"
#include "rt/tween.h"

using pramvale::Level;
namespace scene_event = pramvale::scene_event;

namespace {

// Everything on the stage, the stage included.
std::size_t treeSize(const rt::DisplayObject& o) {
    std::size_t n = 1;
    if (auto* c = o.as<rt::Container>())
        for (auto& child : c->children()) n += treeSize(*child);
    return n;
}

TEST_F(LevelRoadTest, ScenesFollowEachOtherWithAnAdvertisementAnd300MsBetween) {
    Level* level = enter(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(sentCount(GameEvent::LEVEL_START), 1);
    EXPECT_EQ(level->currentScene(), level->partOne());
    const auto names = pramvale::LevelNames(1);

    std::vector<std::string> sceneEvents;
    level->partOne()->on(names.partOneOver(), [&](rt::Event& e) { sceneEvents.push_back(e.type()); });
    playSceneOne(*level);
    if (HasFatalFailure()) return;
    ASSERT_EQ(sceneEvents, std::vector<std::string>{"PV027_Pramvale_1_PartOneOver"});
    EXPECT_EQ(host.count(HostCommand::SHOW_SCENE_CHANGE_AD), 1u);
    // Scene two comes 300 ms after Next, on top, and scene one then leaves the display.
    wait(200);
    EXPECT_EQ(level->partTwo(), nullptr);
    wait(150);
    ASSERT_NE(level->partTwo(), nullptr);
    EXPECT_EQ(level->currentScene(), level->partTwo());
    EXPECT_EQ(level->partOne()->parent(), nullptr);

    level->partTwo()->on(names.partTwoOver(), [&](rt::Event& e) { sceneEvents.push_back(e.type()); });
    playSceneTwo(*level);
    if (HasFatalFailure()) return;
    EXPECT_EQ(sceneEvents.back(), "PV027_Pramvale_1_PartTwoOver");
    EXPECT_EQ(host.count(HostCommand::SHOW_SCENE_CHANGE_AD), 2u);
    wait(350);
    ASSERT_NE(level->partThree(), nullptr);
    EXPECT_EQ(level->currentScene(), level->partThree());
    EXPECT_EQ(level->partTwo()->parent(), nullptr);
    EXPECT_EQ(level->numChildren(), 1u);
}

// Entering reads only what scene one shows: no graphic of another scene is parsed, and none is
// picked before a press reaches it.
TEST_F(LevelRoadTest, EnteringParsesOnlyTheGraphicsSceneOneShows) {
    Level* level = enter(1);
    ASSERT_NE(level, nullptr);
    std::set<std::shared_ptr<rt::SvgDocument>> shown;
    std::function<void(const rt::DisplayObject&)> visit = [&](const rt::DisplayObject& o) {
        if (auto* g = dynamic_cast<const rt::VectorGraphic*>(&o)) shown.insert(g->document());
        if (auto* c = o.as<rt::Container>())
            for (const auto& child : c->children()) visit(*child);
    };
    visit(*level);
    for (const auto& doc : level_test::packGraphics(*level->moduleSpace().art())) {
        EXPECT_TRUE(!doc->parsed() || shown.count(doc));
        EXPECT_FALSE(doc->coverageDrawn());
    }
}

TEST_F(LevelRoadTest, MiniGameIsAskedForUnderItsIdAndItsAnswerReachesSceneThree) {
    Level* level = enter(2);
    ASSERT_NE(level, nullptr);
    playSceneOne(*level);
    wait(350);
    playSceneTwo(*level);
    wait(350);
    playSceneThreeToIcon(*level);
    if (HasFatalFailure()) return;
    pramvale::PartThree& three = *level->partThree();
    std::vector<std::string> heard;
    for (const char* type : {scene_event::SUCCESS, scene_event::FAIL, scene_event::LITTLE_GAME})
        three.on(type, [&heard, type](rt::Event&) { heard.push_back(type); });

    // The first round is lost: the mini game is pushed over the level, leaves, and "Fail" comes
    // once the slide back has ended; the icon stays for another try.
    pressIcon(*level);
    EXPECT_EQ(heard, std::vector<std::string>{"LittleGame"});
    ASSERT_TRUE(waitFor([&] { return main->currentSmartGame() != nullptr; }, 1000));
    EXPECT_EQ(main->currentSmartGame()->gameID(), "LR004");
    ASSERT_TRUE(waitFor([&] { return heard.size() == 2; }, 5000));
    EXPECT_EQ(heard.back(), "Fail");
    EXPECT_EQ(level_road::miniLog().results, std::vector<bool>{false});
    EXPECT_EQ(main->currentSmartGame(), nullptr);
    wait(500);
    EXPECT_TRUE(three.gameIcon()->visible());
    EXPECT_EQ(status(three.cure(), "tool10"), ToolItemStatus::UNAVAILABLE);
    // The tracking of the round carries the level's action id.
    bool trackedAction = false;
    for (auto& call : host.calls())
        if (call.command == HostCommand::GOOGLE_ANALYTICS && call.payload.get("data").get("action").isText())
            trackedAction = call.payload.get("data").get("action").asText() == "tool9";
    EXPECT_TRUE(trackedAction);

    // The second round is won.
    pressIcon(*level);
    ASSERT_TRUE(waitFor([&] { return heard.size() == 4; }, 5000));
    EXPECT_EQ(heard, (std::vector<std::string>{"LittleGame", "Fail", "LittleGame", "Success"}));
    EXPECT_FALSE(three.gameIcon()->visible());
    EXPECT_EQ(status(three.cure(), "tool10"), ToolItemStatus::NORMAL);

    // Every spot clean: the scene's end, no advertisement, and the report 2000 ms later.
    std::int64_t endedAt = -1;
    three.on(pramvale::LevelNames(2).partThreeOver(), [&](rt::Event&) { endedAt = game.loop().now(); });
    const std::size_t adsBefore = host.count(HostCommand::SHOW_SCENE_CHANGE_AD);
    finishSceneThree(*level);
    ASSERT_GE(endedAt, 0);
    EXPECT_EQ(sentCount(GameEvent::LEVEL_PRE_COMPLETE), 0);
    ASSERT_TRUE(waitFor([&] { return sentCount(GameEvent::LEVEL_PRE_COMPLETE) == 1; }, 3000));
    EXPECT_NEAR(double(sentAt(GameEvent::LEVEL_PRE_COMPLETE) - endedAt), 2000, 34);
    EXPECT_EQ(host.count(HostCommand::SHOW_SCENE_CHANGE_AD), adsBefore);
    wait(3000);
    EXPECT_EQ(sentCount(GameEvent::LEVEL_PRE_COMPLETE), 1);
}

TEST_F(LevelRoadTest, ReminderIsAskedForOncePerInstallationInTheLanguageOfTheDevice) {
    struct Case {
        bool chinese;
        const char* title;
        const char* message;
    };
    for (const Case& c :
         {Case{false, "Information", "Must to be a good man"}, Case{true, "好好学习", "一定要好好学习"}}) {
        SCOPED_TRACE(c.title);
        GameInfo::isCN = c.chinese;
        IO::deleteData(std::string(GameModuleBase::LOCAL_NOTIFICATION_FLAG) + levelId(3));
        host.forget();
        ASSERT_NE(enter(3), nullptr);
        wait(GameModuleBase::LOCAL_NOTIFICATION_DELAY_MS + 100);
        ASSERT_EQ(host.count(HostCommand::BASE_ADD_LN), 1u);
        const Value reminder = host.lastPayload(HostCommand::BASE_ADD_LN);
        EXPECT_EQ(reminder.get("title").asText(), c.title);
        EXPECT_EQ(reminder.get("message").asText(), c.message);
        // Loaded again (a replay): the stored flag holds it back.
        document(3)->dispatch(GameEvent(GameEvent::LEVEL_RESET));
        ASSERT_TRUE(waitFor([&] { return document(3) != nullptr; }, 3000));
        wait(GameModuleBase::LOCAL_NOTIFICATION_DELAY_MS + 100);
        EXPECT_EQ(host.count(HostCommand::BASE_ADD_LN), 1u);
        document(3)->partOne()->dispatch(GameEvent(GameEvent::LEVEL_QUIT));
        ASSERT_TRUE(waitFor([&] { return main->currentLevel() == nullptr; }, 2000));
    }
}

TEST_F(LevelRoadTest, QuitInTheMiddleOfAnySceneLeavesNothingOfTheLevelRunning) {
    enum class Stop { SceneOneEntrances, SceneTwoPageTurn, SceneThreeTipsAndTrays };
    const std::size_t treeBefore = treeSize(game.stage());
    for (Stop stop : {Stop::SceneOneEntrances, Stop::SceneTwoPageTurn, Stop::SceneThreeTipsAndTrays}) {
        SCOPED_TRACE(int(stop));
        const std::size_t timersBefore = game.loop().timers().pending();
        Level* level = enter(1);
        ASSERT_NE(level, nullptr);
        std::weak_ptr<rt::DisplayObject> document = level->shared_from_this();
        rt::DisplayObject* home = nullptr;
        if (stop == Stop::SceneOneEntrances) {
            // The mother and the doctor on their way in.
            wait(1000);
            home = level->partOne()->homeButton();
        } else {
            playSceneOne(*level);
            wait(350);
        }
        if (stop == Stop::SceneTwoPageTurn) {
            pramvale::PartTwo& two = *level->partTwo();
            ASSERT_TRUE(waitFor([&] { return two.tray()->y() == 512; }, 2000));
            treatAll(two.cure(), "tool4");
            treatAll(two.cure(), "tool5");
            if (HasFatalFailure()) return;
            // The tray turning its page, the mother breathing, the spots' flashes fading.
            home = two.homeButton();
        }
        if (stop == Stop::SceneThreeTipsAndTrays) {
            playSceneTwo(*level);
            wait(350);
            pramvale::PartThree& three = *level->partThree();
            rt::DisplayObject& tool8 = *three.leftTray()->childByName("tool8");
            ASSERT_TRUE(waitFor([&] { return answers(tool8); }, 2000));
            click(tool8);
            ASSERT_TRUE(waitFor([&] { return three.bottomTray()->childrenTakePointer(); }, 3000));
            // A drag that came to nothing left its tip marker on its way out.
            ToolItem* tool11 = three.cure().getToolItemByName("tool11");
            const auto grab = pointOn(*tool11->ui());
            ASSERT_TRUE(grab);
            press(*grab);
            move({grab->x - 40, grab->y - 120});
            wait(500);
            release(game.stage().pointer());
            home = three.homeButton();
        }
        ASSERT_NE(home, nullptr);
        click(*home);
        scene.reset();
        space.reset();
        ASSERT_TRUE(waitFor([&] { return main->currentLevel() == nullptr; }, 2000));
        wait(1000);
        EXPECT_TRUE(document.expired());
        EXPECT_EQ(treeSize(game.stage()), treeBefore);
        // The framework's own wait for the reminder may still be on.
        EXPECT_LE(game.loop().timers().pending(), timersBefore + 1);
        EXPECT_EQ(game.loop().tweens().running(), 0u);
        wait(6000);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(LevelRoadTest, FiftyReplaysLeaveNothingBehind) {
    Level* level = enter(1);
    ASSERT_NE(level, nullptr);
    std::vector<std::weak_ptr<rt::DisplayObject>> documents;
    std::vector<std::size_t> trees, timers, tweens;
    for (int replay = 0; replay < 50; ++replay) {
        level = document(1);
        ASSERT_NE(level, nullptr) << "replay " << replay;
        documents.push_back(level->shared_from_this());
        // Into scene one, in the middle of its entrances, then the end panel's replay.
        wait(1500);
        trees.push_back(treeSize(game.stage()));
        timers.push_back(game.loop().timers().pending());
        tweens.push_back(game.loop().tweens().running());
        level->partOne()->dispatch(GameEvent(GameEvent::LEVEL_RESET));
        ASSERT_TRUE(waitFor([&] { return document(1) != nullptr; }, 3000));
    }
    scene.reset();
    space.reset();
    for (std::size_t i = 0; i + 1 < documents.size(); ++i) EXPECT_TRUE(documents[i].expired()) << i;
    // From the fourth load on the first load's reminder wait (5 s, the framework's) is over.
    for (std::size_t i = 4; i < trees.size(); ++i) {
        EXPECT_EQ(trees[i], trees[3]) << "replay " << i;
        EXPECT_EQ(timers[i], timers[3]) << "replay " << i;
        EXPECT_EQ(tweens[i], tweens[3]) << "replay " << i;
    }
}

class LevelAloneTest : public ScenePlayTest {};

// A timer display as someone might supply one: it counts what the level asks of it.
class CountingTimerPanel : public LevelTimerPanel {
  public:
    CountingTimerPanel() {
        auto face = rt::make<rt::Shape>();
        face->fillRect({-30, -10, 60, 20}, 0xFFE59A);
        addChild(face);
    }
    void pause() override { ++pauses; }
    void start() override { ++starts; }
    int pauses = 0;
    int starts = 0;
};

TEST_F(LevelAloneTest, TimerDisplayIsPausedPlacedStartedAndItsTimeOverClosesThePopUps) {
    // Made as a loader makes it, with a timer display set before it reaches the stage.
    loadLevel(level_test::levelPack(1));
    std::shared_ptr<Level> level;
    {
        ModuleSpace::Scope scope(*space);
        level = std::dynamic_pointer_cast<Level>(ModuleRegistry::create("PV027_Pramvale_1", *space));
    }
    ASSERT_NE(level, nullptr);
    space->setRoot(level);
    auto timer = rt::make<CountingTimerPanel>();
    level->timerPanel = timer;
    game.stage().addChild(timer);
    game.stage().addChild(level);
    EXPECT_EQ(timer->pauses, 1);
    EXPECT_EQ(timer->starts, 0);
    EXPECT_NEAR(timer->x(), 375 * 0.5 - timer->width() * 0.5, 1e-9);
    EXPECT_NEAR(timer->y(),
                timer->height() * 0.5 + LayoutUtils::screenHeightToFlashHeight(70 * GameInfo::dpiScaleFactor),
                1e-9);

    // Its time over with no pop-up open changes nothing.
    timer->dispatch(LevelTimerPanel::LEVEL_TIMER_OVER);
    wait(500);
    EXPECT_TRUE(errors.empty());

    scene = std::static_pointer_cast<pramvale::PartOne>(level->partOne()->shared_from_this());
    events.clear();
    scene->on(scene_event::TIMER_PANEL_START, [this](rt::Event& e) { events.push_back(e.type()); });
    greet();
    EXPECT_EQ(timer->starts, 1);
    click(trayControl("tool1"));
    ASSERT_TRUE(waitFor([&] { return clothesOpen(); }, 2000));
    wait(700);
    timer->dispatch(LevelTimerPanel::LEVEL_TIMER_OVER);
    EXPECT_FALSE(clothesOpen());
    wait(500);
    EXPECT_EQ(scene->clothesPanel()->stage(), nullptr);

    scene.reset();
    level->dispose();
    level->removeFromParent();
}

TEST_F(LevelAloneTest, OnItsOwnTheMiniGameIsWonAtOnceInsideTheRequest) {
    pramvale::LevelStandalone alone(game.stage(), level_test::levelPack(1));
    Level& level = alone.level();
    space = alone.space().shared_from_this();
    ASSERT_NE(level.partOne(), nullptr);
    EXPECT_EQ(level.parent(), &game.stage());
    // The track and the five effects of the level.
    EXPECT_EQ(played().back(), "PV027_Pramvale_1_sound_bg");
    for (const std::string* fx :
         {&musics().FX_AO, &musics().FX_PANEL, &musics().FX_READYGO, &musics().FX_YES, &musics().FX_OVER})
        EXPECT_NE(rt::SoundLibrary::instance().get(*fx), nullptr) << *fx;

    // Straight to scene three: the scenes before are played as the road test plays them.
    scene = std::static_pointer_cast<pramvale::PartOne>(level.partOne()->shared_from_this());
    events.clear();
    scene->on(scene_event::TIMER_PANEL_START, [this](rt::Event& e) { events.push_back(e.type()); });
    greet();
    chooseOutfit("mc3");
    openFoodBar();
    feedThree();
    makeJuice();
    applyJuice();
    scan();
    if (HasFatalFailure()) return;
    click(*scene->nextButton());
    wait(350);
    ASSERT_NE(level.partTwo(), nullptr);
    pramvale::PartTwo& two = *level.partTwo();
    ASSERT_TRUE(waitFor([&] { return two.tray()->y() == 512; }, 2000));
    for (const char* tool : {"tool4", "tool5", "tool6"}) {
        treatAll(two.cure(), tool);
        ASSERT_TRUE(waitFor([&] { return two.tray()->childrenTakePointer(); }, 2000));
    }
    pressBadge(*two.cure().getToolItemByName("tool7")->ui());
    treatAll(two.cure(), "tool7");
    ASSERT_TRUE(two.openBonePanel() && waitFor([&] { return two.openBonePanel()->arrived(); }, 1500));
    treatAll(two.openBonePanel()->cure(), "tool1");
    treatAll(two.openBonePanel()->cure(), "tool2");
    ASSERT_NE(two.nextButton(), nullptr);
    click(*two.nextButton());
    wait(350);
    ASSERT_NE(level.partThree(), nullptr);
    pramvale::PartThree& three = *level.partThree();
    ASSERT_TRUE(waitFor([&] { return answers(*three.leftTray()->childByName("tool8")); }, 2000));
    click(*three.leftTray()->childByName("tool8"));
    ASSERT_TRUE(waitFor([&] { return three.bottomTray()->childrenTakePointer(); }, 3000));
    treatAll(three.cure(), "tool11");
    treatAll(three.cure(), "tool12");
    pressBadge(*three.cure().getToolItemByName("tool13")->ui());
    treatAll(three.cure(), "tool13");
    ToolItem* tool9 = three.cure().getToolItemByName("tool9");
    ASSERT_TRUE(
        waitFor([&] { return tool9->status() == ToolItemStatus::NORMAL && answers(*tool9->ui()); }, 3000));
    pressBadge(*tool9->ui());
    treatAll(three.cure(), "tool9");
    if (HasFatalFailure()) return;

    // The icon's press is answered before the press returns: the icon is gone, tool10 usable.
    bool hiddenInsideRequest = false;
    three.on(scene_event::LITTLE_GAME,
             [&](rt::Event&) { hiddenInsideRequest = !three.gameIcon()->visible(); });
    const auto p = pointOn(*three.gameIcon());
    ASSERT_TRUE(p);
    press(*p);
    EXPECT_TRUE(hiddenInsideRequest);
    EXPECT_FALSE(three.gameIcon()->visible());
    EXPECT_EQ(status(three.cure(), "tool10"), ToolItemStatus::NORMAL);
    release(*p);
    scene.reset();
    space.reset();
}

}  // namespace
