/*
 * Builds a temporary application folder and a recording host around the main module, then drives
 * the game by taps and a manual clock. The constructor sets up process-wide services and the
 * destructor undoes them, so that one test's settings do not reach the next. launch() makes the
 * game; the steps from toLevelSelect() to finishLevel() each rely on the screen that the step
 * before left. The command readers turn the host's recorded calls into short text that tests can
 * compare.
 */
#include "FrontFixture.h"

#include <fstream>

#include "ConfigData.h"
#include "SoundAssets.h"
#include "data/IO.h"
#include "frontend/FrontendArt.h"
#include "frontend/LevelsScene.h"
#include "game/GameModuleBase.h"
#include "game/LoaderModule.h"
#include "game/ModuleRegistry.h"
#include "game/SoundControllerButtonProperty.h"
#include "layout/GameInfo.h"
#include "rt/browser.h"
#include "rt/picture_loader.h"
#include "support/ServiceReset.h"
#include "support/SilentTrack.h"
#include "utils/CallLater.h"

namespace fs = std::filesystem;

namespace {

// Found from this source file's own path, so the source tree must still be in place when the tests
// run.
fs::path fixtureSwfs() {
    return fs::path(__FILE__).parent_path() / "fixtures" / "swfs";
}

// "swfs/": the built packs of the main module and the framework, and the stand-in modules.
void makeApplicationFolder(const fs::path& folder) {
    const fs::path swfs = folder / "swfs";
    fs::create_directories(swfs);
    for (const char* pack : {frontend_art::kPackFile, "framework.pack"})
        fs::copy_file(fs::path(GAME_SWFS_DIR) / pack, swfs / pack);
    fs::copy(fixtureSwfs(), swfs, fs::copy_options::recursive);
    for (int n = 1; n <= 4; ++n)
        std::ofstream(swfs / ("PV027_Pramvale_" + std::to_string(n) + ".pack") / "FrontTestLevel_bg.wav",
                      std::ios::binary)
            << test_support::silentWav();
    std::ofstream(swfs / "LR004.pack" / "FrontTestMini_bg.wav", std::ios::binary)
        << test_support::silentWav();
}

// A child is compared before its own descendants, and those before its next sibling, so the first
// match wins when names repeat. The root's own name is not compared.
rt::DisplayObject* findIn(rt::DisplayObject& root, const std::string& name) {
    auto* container = root.as<rt::Container>();
    if (!container) return nullptr;
    for (const auto& child : container->children()) {
        if (child->name() == name) return child.get();
        if (auto* found = findIn(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

FrontTest::FrontTest(double frameRate) : app({375, 512, frameRate, 750, 1024}) {
    // Errors are only collected here; the destructor turns them into test failures.
    rt::setErrorSink([this](const std::string& where, const std::string& message) {
        errors.push_back(where + ": " + message);
    });
    makeApplicationFolder(application.path());
    facts.osName = "linux 6.1";
    facts.language = "zh-CN";
    facts.fullScreenWidth = 750;
    facts.fullScreenHeight = 1024;
    facts.appDescriptor =
        "<application><id>com.pramvale.care</id><aspectRatio>portrait</aspectRatio></application>";
    facts.applicationFolder = application.path().string();
    facts.storageFolder = (storage.path() / "data").string();
    facts.debugStorageFolder = (storage.path() / "data-debug").string();
    // Applied once with the defaults. A test that edits facts has to call applyFacts() again,
    // before launch().
    applyFacts();
    // No network and no browser in tests.
    rt::setPictureSource([](const std::string&) -> std::shared_ptr<const rt::Image> { return nullptr; });
    rt::setBrowserOpener([](const std::vector<std::string>&) { return true; });
    // The log is one static object for the whole process, so counts left by an earlier test are
    // cleared here.
    frontModuleLog() = FrontModuleLog{};
    // The stand-in modules' packs name their own classes where the game expects its modules'.
    for (int n = 1; n <= 4; ++n)
        ModuleRegistry::allowStandIn("PV027_Pramvale_" + std::to_string(n),
                                     "FrontTestLevel" + std::to_string(n));
    ModuleRegistry::allowStandIn("LR004", "FrontTestMini");
    host.install();
}

FrontTest::~FrontTest() {
    // A listener, timer or frame script that failed along the way fails the test.
    for (const auto& error : errors) ADD_FAILURE() << error;
    // The game goes first, while the art, sounds and services it may still use are in place; those
    // are reset after it.
    if (game) game->removeFromParent();
    game.reset();
    stage.removeChildren();
    CallLater::instance().clearCallLater();
    FrontendArt::use(nullptr);
    LibAssets::use(nullptr);
    SoundAssets::resetForTests();
    SoundControllerButtonProperty::resetForTests();
    ConfigData::releaseInstance();
    test_support::resetGameServices();
    rt::setPictureSource(nullptr);
    rt::setBrowserOpener(nullptr);
    ModuleRegistry::clearStandIns();
    // The sink captures this fixture, so it must not stay set once the fixture is gone.
    rt::setErrorSink(nullptr);
}

void FrontTest::applyFacts() {
    rt::setSystemFacts(facts);
}

void FrontTest::useBuiltModules() {
    const fs::path swfs = application.path() / "swfs";
    std::vector<std::string> files;
    for (const auto& level : GameCore::LEVELS) files.push_back(level.file);
    files.push_back(GameCore::SMART_GAME.file);
    for (const auto& file : files) {
        fs::remove_all(swfs / file);
        fs::copy_file(fs::path(GAME_SWFS_DIR) / file, swfs / file);
    }
}

void FrontTest::launch(bool debug) {
    game = rt::make<GameCore>(stage, debug);
    stage.addChildAt(game, 0);
}

void FrontTest::tap(rt::DisplayObject* object) {
    // A failed ASSERT leaves only this function: the test is marked as failed but runs on after
    // the tap.
    ASSERT_NE(object, nullptr);
    app.tap(object->stageBounds().center());
}

rt::DisplayObject* FrontTest::find(const std::string& name, rt::DisplayObject* root) const {
    return findIn(root ? *root : static_cast<rt::DisplayObject&>(stage), name);
}

std::vector<rt::DisplayObject*> FrontTest::stack() const {
    std::vector<rt::DisplayObject*> out;
    for (int i = 0; i < game->stackLength(); ++i) out.push_back(game->stackElement(i));
    return out;
}

namespace {
// For example, an analytics call whose key is "ulevelcomp_time" becomes "track(ulevelcomp_time)".
// A key or info that is not text shows as "?", and a command without a short form keeps its full
// name.
std::string shortForm(const RecordingHost::Call& call) {
    const std::string& c = call.command;
    if (c == "TALLOMIR_SHOW_SCENE_CHANGE_AD") return "ad";
    // Only a Boolean true reads as "true"; the number 1 does not equal it and would read as
    // "false".
    if (c == "TALLOMIR_SET_BANNER_AD_VISIBLE")
        return std::string("banner(") + (call.payload.get("visible") == Value(true) ? "true" : "false") + ")";
    if (c == "TALLOMIR_GOOGLE_ANALYTICS") {
        const Value key = call.payload.get("key");
        return "track(" + (key.isText() ? key.asText() : std::string("?")) + ")";
    }
    if (c == "TALLOMIR_SHOW_INFO") {
        const Value info = call.payload.get("info");
        return "toast(" + (info.isText() ? info.asText() : std::string("?")) + ")";
    }
    return c;
}
bool leftOut(const std::string& command) {
    return command == "TALLOMIR_API_INIT" || command == "TALLOMIR_GET_APP_STORE_DATA";
}
}  // namespace

std::vector<std::string> FrontTest::commands() const {
    std::vector<std::string> out;
    for (const auto& call : host.calls())
        if (!leftOut(call.command)) out.push_back(shortForm(call));
    return out;
}

std::vector<std::string> FrontTest::newCommands() {
    std::vector<std::string> out;
    const auto& calls = host.calls();
    for (std::size_t i = seen_; i < calls.size(); ++i)
        if (!leftOut(calls[i].command)) out.push_back(shortForm(calls[i]));
    // seen_ counts raw host calls, the left-out ones included, so it can be used directly as an
    // index into calls() next time.
    seen_ = calls.size();
    return out;
}

// Reads the whole history and does not move seen_, so it can be mixed freely with newCommands().
std::vector<Value> FrontTest::levelTracks() const {
    std::vector<Value> out;
    for (const auto& call : host.calls())
        if (call.command == "TALLOMIR_GOOGLE_ANALYTICS" &&
            call.payload.get("key") == Value("ulevelcomp_time"))
            out.push_back(call.payload.get("data"));
    return out;
}

void FrontTest::toLevelSelect() {
    launch();
    wait(100);
    tap(find("startBtn"));
    // Long enough for the slide to level select to end; a tap on a level button comes next.
    wait(410);
}

FrontTestLevel* FrontTest::enterLevel(int n) {
    tap(find("level_" + std::to_string(n), game->levelsScene()));
    wait(LoaderModule::LOAD_DELAY_MS + 20);
    return level();
}

FrontTestLevel* FrontTest::level() const {
    LevelModule* loader = game->currentLevel();
    return loader ? dynamic_cast<FrontTestLevel*>(loader->content()) : nullptr;
}

rt::DisplayObject* FrontTest::inLevel(const std::string& name) const {
    FrontTestLevel* doc = level();
    // Without this check a missing level would pass a null root to find(), which would then search
    // the whole stage.
    return doc ? find(name, doc) : nullptr;
}

void FrontTest::toSceneThree() {
    // Two taps lead from scene one to scene three. Each wait outlasts the 300 ms scene delay by 10
    // ms, so the new scene's button exists before the next tap.
    for (int i = 0; i < 2; ++i) {
        tap(inLevel("nextBtn"));
        wait(FrontTestLevel::NEXT_SCENE_DELAY_MS + 10);
    }
}

void FrontTest::playMiniGame(bool win) {
    tap(inLevel("game"));
    wait(LoaderModule::LOAD_DELAY_MS + 20);
    SmartGameModule* loader = game->currentSmartGame();
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(loader->content(), nullptr);
    tap(find(win ? "winBtn" : "closeBtn", loader->content()));
    // 1000 ms until the mini game reports and leaves, then 410 ms for the way back to the level.
    wait(FrontTestMini::LEAVE_DELAY_MS + 410);
}

void FrontTest::finishLevel() {
    tap(inLevel("finishBtn"));
    // 2010 ms brings the level's end and opens the panel; the further 600 ms lets it grow in.
    wait(FrontTestLevel::PRE_COMPLETE_DELAY_MS + 10);
    wait(600);
}
