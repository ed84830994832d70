/*
 * Sets up the game's services around a headless stage, runs the mini game in one of two ways and
 * takes everything down again after the test. Both ways meet in game(), and the lookups of the
 * play screen start there, so they work alike for either and search anew on each call. A test
 * calls startAlone() or startLevel() first, and enterMiniGame() only after startLevel(). Taps and
 * clock steps then drive the game, while its events and errors gather in lists the test can read.
 */
#include "MiniGameFixture.h"

#include <fstream>
#include <stdexcept>

#include "LR004Art.h"
#include "SoundAssets.h"
#include "data/IO.h"
#include "game/GameEvent.h"
#include "game/GameModuleBase.h"
#include "game/LoaderModule.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "rt/render.h"
#include "rt/sound.h"
#include "rt/system.h"
#include "support/ServiceReset.h"
#include "support/SilentTrack.h"

namespace {

namespace art = lr004_art;
namespace fs = std::filesystem;

// The application folder: the built framework and mini-game packs, and the test level's pack.
void makeApplicationFolder(const fs::path& folder) {
    const fs::path swfs = folder / "swfs";
    fs::create_directories(swfs);
    for (const char* pack : {"framework.pack", art::kPackFile})
        fs::create_symlink(fs::path(GAME_SWFS_DIR) / pack, swfs / pack);
    const fs::path level = swfs / TestLevel::PACK;
    // The level's pack is copied, not linked like the others, because the next step writes a file
    // into it; through a link that would land in the source tree.
    fs::copy(fs::path(__FILE__).parent_path() / "fixtures" / TestLevel::PACK, level,
             fs::copy_options::recursive);
    // The stream is a temporary, so the file is closed and complete once this statement ends.
    std::ofstream(level / (std::string(TestLevel::TRACK) + ".wav"), std::ios::binary)
        << test_support::silentWav();
}

// Returns the first child in list order that is visible, or null when the holder is empty or all
// are hidden.
rt::DisplayObject* firstVisibleChild(const rt::Container& holder) {
    for (const auto& child : holder.children())
        if (child->visible()) return child.get();
    return nullptr;
}

}  // namespace

// The stage size stays fixed while the screen may vary: 750 x 1024 over 375 x 512 gives 2 pixels
// per unit both ways.
MiniGameTest::MiniGameTest(int screenWidth, int screenHeight)
    : headless(rt::Headless::Options{.designWidth = 375,
                                     .designHeight = 512,
                                     .frameRate = 100,
                                     .screenWidth = screenWidth,
                                     .screenHeight = screenHeight}) {
    // Errors are collected rather than thrown, so a test that cares must check the list itself.
    // The sink holds this fixture, hence its removal in the destructor.
    rt::setErrorSink([this](const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    });
    rt::SystemFacts facts;
    facts.osName = "linux 6.1";
    facts.fullScreenWidth = screenWidth;
    facts.fullScreenHeight = screenHeight;
    facts.appDescriptor = "<application><id>test.game</id><aspectRatio>portrait</aspectRatio></application>";
    makeApplicationFolder(application.path());
    facts.applicationFolder = application.path().string();
    facts.storageFolder = storage.path().string();
    facts.debugStorageFolder = (storage.path() / "debug").string();
    rt::setSystemFacts(facts);
    StorageSettings settings;
    settings.folder = storage.path();
    IO::configure(settings);
    LibAssets::setPath((fs::path(GAME_SWFS_DIR) / "framework.pack").string());
    // Drops any source an earlier test left. A derived fixture's constructor runs after this one,
    // so a generator it sets there stays in force.
    LR004::setRandomSource(nullptr);
    host.install();
}

// The games go first, while the stage and the services they were built on still stand; the shared
// state is reset after them. The error sink goes last, so errors raised on the way down still have
// a live list to land in.
MiniGameTest::~MiniGameTest() {
    alone.reset();
    if (main) main->removeFromParent();
    main.reset();
    levelLoader.reset();
    miniLoader.reset();
    headless.stage().removeChildren();
    test_support::resetGameServices();
    SoundAssets::resetForTests();
    rt::SoundLibrary::instance().clear();
    LR004::setRandomSource(nullptr);
    rt::setErrorSink(nullptr);
}

LR004& MiniGameTest::startAlone() {
    // Listening is passed in as a callback, so the standalone attaches it to the game itself.
    alone = std::make_unique<LR004Standalone>(headless.stage(), application.path() / "swfs" / art::kPackFile,
                                              [this](LR004& g) { listenToGame(g); });
    return alone->game();
}

TestLevel& MiniGameTest::startLevel() {
    GameInfo::init(headless.stage(), 375, 512, false);
    main = rt::make<TestMain>();
    headless.stage().addChild(main);
    levelLoader = rt::make<LevelModule>("level_1", TestLevel::PACK, TestLevel::CLASS_NAME);
    miniLoader = rt::make<SmartGameModule>(LR004::GAME_ID, art::kPackFile, LR004::GAME_ID);
    main->addLevel(levelLoader);
    main->addSmartGame(miniLoader);
    listenToGame(*miniLoader);  // the mini game's events rise through its loader
    main->push(rt::make<rt::Sprite>());
    main->enterLevel("level_1");
    advance(1010);
    auto* level = dynamic_cast<TestLevel*>(levelLoader->content());
    // The cast gives null both for missing content and for content of another type, so either ends
    // here, with the latest recorded error as the reason.
    if (!level)
        throw std::runtime_error("the test level did not load: " + (errors.empty() ? "" : errors.back()));
    advance(500);  // faded in
    return *level;
}

// Relies on the loaders startLevel() made. The level's answer comes later, when the game ends, and
// is found in its answers list.
LR004& MiniGameTest::enterMiniGame() {
    dynamic_cast<TestLevel&>(*levelLoader->content()).askMiniGame();
    advance(1010);
    LR004* loaded = loadedGame();
    if (!loaded) throw std::runtime_error("the mini game did not load");
    return *loaded;
}

LR004* MiniGameTest::loadedGame() const {
    return miniLoader ? dynamic_cast<LR004*>(miniLoader->content()) : nullptr;
}

// The standalone game takes precedence over a loaded one.
LR004& MiniGameTest::game() const {
    if (alone) return alone->game();
    if (LR004* loaded = loadedGame()) return *loaded;
    throw std::logic_error("no mini game is running");
}

void MiniGameTest::listenToGame(rt::EventSource& game) {
    for (const char* type : {GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_SUCCESS,
                             GameEvent::SMART_GAME_FAIL, GameEvent::SMART_GAME_EXIT})
        game.on(type, [this](rt::Event& e) { gameEvents.push_back(e.type()); });
}

// Knows the play screen by the stack holder inside it. The search runs from the last child back,
// so if two qualify, the later one is taken.
rt::Container& MiniGameTest::playScreen() const {
    const LR004& g = game();
    for (auto it = g.children().rbegin(); it != g.children().rend(); ++it)
        if (auto* screen = (*it)->as<rt::Container>(); screen && screen->childByName(art::kStackHolder))
            return *screen;
    throw std::logic_error("the mini game shows no play screen");
}

rt::DisplayObject& MiniGameTest::control(const char* name) const {
    if (auto* found = playScreen().childByName(name)) return *found;
    throw std::logic_error(std::string("the play screen has no ") + name);
}

rt::Container& MiniGameTest::stackHolder() const {
    return dynamic_cast<rt::Container&>(control(art::kStackHolder));
}

// The text exactly as shown, leading zero included: "06/40" after six sorted blocks.
std::string MiniGameTest::countText() const {
    auto& holder = dynamic_cast<rt::Container&>(control(art::kCountHolder));
    return holder.childAs<rt::TextField>(art::kCountText)->text();
}

std::string MiniGameTest::timeText() const {
    auto& holder = dynamic_cast<rt::Container&>(control(art::kTimeHolder));
    return holder.childAs<rt::TextField>(art::kTimeText)->text();
}

// Null covers three cases: no pop-up under this id, a pop-up without a panel, and a panel that is
// no container.
rt::Container* MiniGameTest::popupPanel(const char* popupId) const {
    auto popup = PropertyManager::getProperty(popupId);
    if (!popup) return nullptr;
    auto panel = popup->ui();
    return panel ? panel->as<rt::Container>() : nullptr;
}

rt::DisplayObject& MiniGameTest::panelButton(const char* popupId, const char* button) const {
    rt::Container* panel = popupPanel(popupId);
    if (!panel) throw std::logic_error(std::string("no pop-up ") + popupId);
    if (auto* found = panel->childByName(button)) return *found;
    throw std::logic_error(std::string("the pop-up ") + popupId + " has no " + button);
}

// The point is worked out at the moment of the tap, so a control that is moving or scaling is hit
// where it stands now.
void MiniGameTest::tap(const rt::DisplayObject& target) {
    headless.tap(target.stageBounds().center());
}

rt::DisplayObject* MiniGameTest::lowestBlock() const {
    return firstVisibleChild(stackHolder());
}

// A block's side is told by the name of the child it contains, not by its position.
int MiniGameTest::lowestSide() const {
    rt::DisplayObject* block = lowestBlock();
    if (!block) throw std::logic_error("no block is left");
    auto* container = block->as<rt::Container>();
    if (container && container->childByName("leftBlock")) return LR004::LEFT;
    if (container && container->childByName("rightBlock")) return LR004::RIGHT;
    throw std::logic_error("the lowest block points nowhere");
}

// The side is read anew before each tap, since each block may differ. Asking for more blocks than
// are left throws; sortBlocks(40) on a full stack of 40 moves the clock 4000 ms.
void MiniGameTest::sortBlocks(int n) {
    for (int i = 0; i < n; ++i) {
        tap(control(lowestSide() == LR004::LEFT ? art::kLeftButton : art::kRightButton));
        advance(100);
    }
}

// Leaves the clock to the caller, who must advance it to see what follows.
void MiniGameTest::tapWrongSide() {
    tap(control(lowestSide() == LR004::LEFT ? art::kRightButton : art::kLeftButton));
}

void MiniGameTest::closePrompt() {
    advance(600);  // grown in
    tapPanelButton(LR004::PROMPT_POPUP_ID, art::kPromptStartButton);
    // Read straight after the tap, before any further advance, as the zero point for
    // advanceToSecond().
    roundStartedAt = headless.loop().now();
}

// With a round begun at 1300 and the clock at 1500, second 3 means a step of 1300 + 3000 - 1500 =
// 2800 ms. A second already past would give a negative step, so ask in rising order.
void MiniGameTest::advanceToSecond(int second) {
    advance(roundStartedAt + 1000 * second - headless.loop().now());
}

std::vector<std::string> MiniGameTest::soundsPlayed() const {
    std::vector<std::string> out;
    for (const auto& play : headless.audio().plays) out.push_back(play.name);
    return out;
}

// Counts exact name matches; a sound never started gives 0.
int MiniGameTest::timesPlayed(const std::string& sound) const {
    int n = 0;
    for (const auto& play : headless.audio().plays) n += play.name == sound ? 1 : 0;
    return n;
}

rt::Image MiniGameTest::screenshot() const {
    return rt::screenshot(headless.stage(), headless.options().screenWidth, headless.options().screenHeight);
}
