// Built only with the level and mini-game modules (see RealRoad.h).
#ifdef FRONTEND_WITH_BUILT_MODULES
#include "RealRoad.h"

#include "LR004Art.h"
#include "design/LevelContext.h"
#include "design/PartThree.h"
#include "design/PartTwo.h"
#include "frontend/EndPanel.h"
#include "frontend/LevelsScene.h"
#include "frontend/StartGameScene.h"
#include "game/LoaderModule.h"
#include "game/ModuleSpace.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemStatus.h"
#include "property/PropertyManager.h"

namespace art = lr004_art;

namespace {
constexpr std::int64_t SLIDE_MS = 410;    // a stack move, and a frame
constexpr std::int64_t GROW_IN_MS = 600;  // a pop-up's grow-in
}  // namespace

// The mini game's random source is set on the class, not on one object, so it can be put in place
// before any mini game exists and serves each one made during the test.
RealRoadTest::RealRoadTest() : FrontTest(FRAME_RATE) {
    useBuiltModules();
    LR004::setRandomSource(seededChance());
}

// The source given to LR004 captures this fixture, so it has to be taken back before the fixture's
// generator is destroyed; a later draw would otherwise use a dead object.
RealRoadTest::~RealRoadTest() {
    forgetLevel();
    LR004::setRandomSource(nullptr);
}

// Every function returned here draws from the same chance_ generator, in the range from 0 up to
// but not including 1. The values a level gets thus depend on how many draws came before it: an
// added or removed draw shifts all later ones.
std::function<double()> RealRoadTest::seededChance() {
    return [this] { return std::uniform_real_distribution<double>(0, 1)(chance_); };
}

void RealRoadTest::launchGame() {
    launch();
    ASSERT_TRUE(play.waitFor([&] { return game->startScene()->startEnabled(); }, 500));
}

void RealRoadTest::startGame() {
    play.clickWhenAnswering(*game->startScene()->startButton());
    wait(SLIDE_MS);
}

// No earlier document is handed over. An empty weak pointer counts as expired, so the wait depends
// on the new document alone.
pramvale::Level* RealRoadTest::openLevel(int n) {
    play.clickWhenAnswering(*find("level_" + std::to_string(n), game->levelsScene()));
    return awaitNewDocument({});
}

// Null also while the loader is current but its content has not arrived, since casting a null
// pointer gives null. Callers can therefore poll this during loading.
pramvale::Level* RealRoadTest::document() const {
    LevelModule* loader = game->currentLevel();
    return loader ? dynamic_cast<pramvale::Level*>(loader->content()) : nullptr;
}

pramvale::Level* RealRoadTest::awaitNewDocument(const std::weak_ptr<const rt::DisplayObject>& old) {
    // The old document is gone first; a new one may take its place in memory.
    const bool shown = play.waitFor(
        [&] { return old.expired() && document() && document()->stage() && document()->partOne(); },
        SLIDE_MS + LoaderModule::LOAD_DELAY_MS + 500);
    EXPECT_TRUE(shown) << "the level never showed";
    if (!shown) return nullptr;
    pramvale::Level* level = document();
    // This shares ownership of the level's module space, which is why forgetLevel has to run
    // before the level goes. The seeded source belongs to that space, so it is set again for each
    // new document, replays included.
    levelSpace = level->moduleSpace().shared_from_this();
    pramvale::LevelContext::of(*levelSpace).setRandom(seededChance());
    return level;
}

// A strong reference left in the player or in levelSpace could keep the old level's objects alive,
// and awaitNewDocument would then wait in vain for the old document to expire.
void RealRoadTest::forgetLevel() {
    play.scene.reset();
    play.events.clear();
    levelSpace.reset();
}

void RealRoadTest::playToMiniGame() {
    pramvale::Level* level = document();
    ASSERT_NE(level, nullptr);
    play.playSceneOne(*level);
    // A failed ASSERT inside the player returns only from the player's own function, so the
    // failure has to be asked for here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(
        play.waitFor([&] { return level->partTwo() && level->currentScene() == level->partTwo(); }, 1000));
    play.playSceneTwo(*level);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(play.waitFor(
        [&] { return level->partThree() && level->currentScene() == level->partThree(); }, 1000));
    play.playSceneThreeToIcon(*level);
}

LR004* RealRoadTest::miniGame() const {
    SmartGameModule* loader = game->currentSmartGame();
    return loader ? dynamic_cast<LR004*>(loader->content()) : nullptr;
}

// Null covers a pop-up that is not registered, one without a panel and a panel that is no
// container. The steps below also use null as the sign that a pop-up has closed.
rt::Container* RealRoadTest::popupPanel(const char* popupId) {
    auto popup = PropertyManager::getProperty(popupId);
    auto panel = popup ? popup->ui() : nullptr;
    return panel ? panel->as<rt::Container>() : nullptr;
}

void RealRoadTest::tapPanelButton(const char* popupId, const char* button) {
    ASSERT_TRUE(play.waitFor(
        [&] { return popupPanel(popupId) && play.answers(*popupPanel(popupId)->childByName(button)); }, 2000))
        << "no " << button << " on " << popupId;
    // The button can answer while the panel is still growing. The panel is looked up afresh after
    // this wait, not kept from before it.
    wait(GROW_IN_MS);
    play.clickWhenAnswering(*popupPanel(popupId)->childByName(button));
}

// The screen is recognised by the stack holder it contains, so other children of the mini game, in
// whatever order, are passed over.
rt::Container* RealRoadTest::playScreen() const {
    LR004* mini = miniGame();
    if (!mini) return nullptr;
    for (const auto& child : mini->children())
        if (auto* screen = child->as<rt::Container>(); screen && screen->childByName(art::kStackHolder))
            return screen;
    return nullptr;
}

void RealRoadTest::tapForLowestBlock(bool correctSide) {
    rt::Container* screen = playScreen();
    ASSERT_NE(screen, nullptr);
    // The lowest block is the first one still shown; it points the way its inner block says.
    rt::Container* lowest = nullptr;
    for (const auto& block : screen->childAs<rt::Container>(art::kStackHolder)->children())
        if (block->visible()) {
            lowest = block->as<rt::Container>();
            break;
        }
    ASSERT_NE(lowest, nullptr);
    // The direction is read from which inner block exists. With a "leftBlock" and correctSide true
    // the left button is tapped; with correctSide false, the right one. Without a "leftBlock" the
    // two are reversed.
    const bool pointsLeft = lowest->childByName("leftBlock") != nullptr;
    const bool tapLeft = correctSide ? pointsLeft : !pointsLeft;
    play.clickWhenAnswering(*screen->childByName(tapLeft ? art::kLeftButton : art::kRightButton));
}

// The phases are checked at each step: Prompt, Playing, then either Failing, Playing and Leaving,
// or Won and Leaving. A round that goes astray stops at the step where it did.
void RealRoadTest::playMiniGame(Round round) {
    pramvale::Level* level = document();
    ASSERT_NE(level, nullptr);
    play.pressIcon(*level);
    ASSERT_TRUE(play.waitFor([&] { return miniGame() && miniGame()->phase() == LR004::Phase::Prompt; },
                             SLIDE_MS + LoaderModule::LOAD_DELAY_MS + 500));
    // Pushed over the level.
    EXPECT_EQ(stack().back(), game->getSmartGame(LR004::GAME_ID));
    // The second entry from the top, directly beneath the mini game.
    EXPECT_EQ(stack().end()[-2], game->currentLevel());
    tapPanelButton(LR004::PROMPT_POPUP_ID, art::kPromptStartButton);
    ASSERT_EQ(miniGame()->phase(), LR004::Phase::Playing);
    // The prompt's cover takes taps until it has shrunk away.
    ASSERT_TRUE(play.waitFor([&] { return popupPanel(LR004::PROMPT_POPUP_ID) == nullptr; }, 1000));
    LR004* mini = miniGame();
    pramvale::PartThree& three = *level->partThree();
    if (round == Round::LoseAndLeave) {
        tapForLowestBlock(false);
        ASSERT_EQ(mini->phase(), LR004::Phase::Failing);
        tapPanelButton(LR004::FAIL_POPUP_ID, art::kDoneButton);
        ASSERT_TRUE(play.waitFor([&] { return popupPanel(LR004::FAIL_POPUP_ID) == nullptr; }, 1000));
        ASSERT_EQ(mini->phase(), LR004::Phase::Playing);
        play.clickWhenAnswering(*playScreen()->childByName(art::kCloseButton));
        ASSERT_EQ(mini->phase(), LR004::Phase::Leaving);
    } else {
        // Each pass looks for the lowest visible block again, so the loop relies on a right tap
        // hiding the block it answered. The last one has to bring the phase to Won.
        for (int i = 0; i < LR004::STACK_SIZE; ++i) {
            tapForLowestBlock(true);
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(mini->phase(), LR004::Phase::Won);
        tapPanelButton(LR004::SUCCESS_POPUP_ID, art::kDoneButton);
        ASSERT_EQ(mini->phase(), LR004::Phase::Leaving);
    }
    // The report, the exit and the slide back; then scene three answers again.
    ASSERT_TRUE(
        play.waitFor([&] { return game->currentSmartGame() == nullptr; }, LR004::EXIT_DELAY_MS + 500));
    wait(SLIDE_MS);
    // The two results leave scene three in different states: after a win "tool10" becomes usable,
    // after a loss the icon must answer again so another round can start.
    if (round == Round::Win) {
        ToolItem* tool10 = three.cure().getToolItemByName("tool10");
        ASSERT_TRUE(play.waitFor(
            [&] { return tool10->status() == ToolItemStatus::NORMAL && play.answers(*tool10->ui()); }, 1000));
    } else {
        ASSERT_TRUE(play.answers(*three.gameIcon()));
    }
}

void RealRoadTest::playToEndPanel() {
    pramvale::Level* level = document();
    ASSERT_NE(level, nullptr);
    play.finishSceneThree(*level);
    ASSERT_TRUE(play.waitFor([&] { return game->endPanel() != nullptr; },
                             pramvale::Level::PRE_COMPLETE_DELAY_MS + 500));
    wait(GROW_IN_MS);
}

void RealRoadTest::replayLevel() {
    ASSERT_NE(game->endPanel(), nullptr);
    ASSERT_NE(document(), nullptr);
    // Taken before the tap, while the old document still exists. Being weak, it does not prolong
    // the document's life but can tell when it has ended.
    const std::weak_ptr<const rt::DisplayObject> old = document()->shared_from_this();
    forgetLevel();
    play.clickWhenAnswering(*find("replay_btn", game->endPanel()->art()));
    ASSERT_NE(awaitNewDocument(old), nullptr);
}

void RealRoadTest::leaveLevelHome() {
    ASSERT_NE(game->endPanel(), nullptr);
    // The references go before the tap, so the fixture holds nothing of the level while it is
    // being taken down.
    forgetLevel();
    play.clickWhenAnswering(*find("home_btn", game->endPanel()->art()));
    ASSERT_TRUE(play.waitFor([&] { return game->currentLevel() == nullptr; }, 1000));
    wait(SLIDE_MS);
}

void RealRoadTest::tapOnLevelSelect(const std::string& name) {
    play.clickWhenAnswering(*find(name, game->levelsScene()));
    wait(SLIDE_MS);
}
#endif
