/*
 * Carries a module from a file name to a visible document and back. Arrival on the stage leads to
 * init(), which shows the loading art and starts a timer; the timer creates a ModuleLoader, whose
 * completion or error event ends in setContent() or loadFailed(). Loaders share one pair of
 * loading art objects, so each checks that it is still their parent before taking them away.
 * dispose() undoes whichever stage was reached, and the content is removed and disposed before the
 * ModuleLoader behind it is unloaded.
 */
#include "game/LoaderModule.h"

#include <exception>
#include <string_view>

#include "FrameworkArt.h"
#include "api/UtilsAPI.h"
#include "game/MainBase.h"
#include "game/ModuleLoader.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "rt/art_pack.h"
#include "rt/clip.h"
#include "rt/loop.h"
#include "rt/system.h"
#include "rt/tween.h"

namespace {
// One set for all loaders. The pack is kept beside the two objects so that making the second one
// does not open the file again.
struct SharedLoadingArt {
    std::shared_ptr<rt::DisplayObject> loadingBG;
    std::shared_ptr<rt::DisplayObject> loading;
    std::shared_ptr<const rt::ArtPack> pack;
};
SharedLoadingArt& sharedArt() {
    static SharedLoadingArt art;
    return art;
}

std::shared_ptr<const rt::ArtPack> frameworkPack() {
    auto& art = sharedArt();
    // If opening throws, the slot stays empty and the next call tries again.
    if (!art.pack)
        art.pack = ModuleLoader::openPack(ModuleFiles::pathOf(ModuleFiles::frameworkPackName).string());
    return art.pack;
}

// Made once from the framework's art; a pack that cannot be read leaves the loader without a
// loading screen rather than stopping the game.
std::shared_ptr<rt::DisplayObject> makeFrameworkArt(const char* className) {
    try {
        return frameworkPack()->create(className);
    } catch (const std::exception& e) {
        rt::reportError("loading screen", e.what());
        return nullptr;
    }
}
}  // namespace

// Compares the characters, not the pointers, so a class name that differs between the header and
// the art table stops the build.
static_assert(std::string_view(LoaderModule::LOADING_BG_CLASS) == framework_art::kLoadingBackground);
static_assert(std::string_view(LoaderModule::LOADING_CLASS) == framework_art::kLoadingAnimation);

std::string ModuleFiles::frameworkPackName = framework_art::kPackFile;

std::filesystem::path ModuleFiles::folder() {
    return applicationFolder ? *applicationFolder
                             : std::filesystem::path(rt::systemFacts().applicationFolder);
}

std::filesystem::path ModuleFiles::pathOf(const std::string& swfName) {
    return folder() / (std::string(LoaderModule::SWF_FOLDER) + swfName);
}

LoaderModule::LoaderModule(std::string swfName, std::string moduleClass)
    : _swfName(std::move(swfName)), moduleClass_(std::move(moduleClass)) {
    listen(rt::events::ADDED_TO_STAGE, this, &LoaderModule::addedToStageHandler);
}

LoaderModule::~LoaderModule() {
    loadSWFContentTimer.cancel();
    if (_swfLoader) _swfLoader->unload();
}

bool LoaderModule::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the zero byte in the set; without it the view would end after
    // the backslash. "a/b" is refused, while "a..b" passes because only the whole names "." and
    // ".." are special.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

MainBase* LoaderModule::mainBase() const {
    // The raw pointer is handed out only while the main module's life token exists. A loader that
    // was never registered has an empty token, which also counts as expired, so it gets null.
    return mainBaseLife_.expired() ? nullptr : _mainBase;
}

// Worked out from the members instead of being stored. Content is tested first, so a module on
// show counts as Shown whatever the timer or the loader says.
LoaderModule::State LoaderModule::state() const {
    if (_swfContent) return State::Shown;
    if (loadSWFContentTimer.active()) return State::Waiting;
    if (_swfLoader && _swfLoader->busy()) return State::Reading;
    if (failed_) return State::Failed;
    return State::Idle;
}

rt::DisplayObject* LoaderModule::loadingBackground() {
    return sharedArt().loadingBG.get();
}
rt::DisplayObject* LoaderModule::loadingAnimation() {
    return sharedArt().loading.get();
}

void LoaderModule::releaseSharedArt() {
    // Detached before the slots are cleared, since a parent still holding the objects would keep
    // them on display.
    auto& art = sharedArt();
    if (art.loadingBG) art.loadingBG->removeFromParent();
    if (art.loading) art.loading->removeFromParent();
    art = SharedLoadingArt{};
}

void LoaderModule::addedToStageHandler(rt::Event& e) {
    if (e.target() == this) init();
}

// Has two ways to content: making the class again in the space that is still loaded, or the full
// load. The first needs a recorded class name, which dispose() clears.
void LoaderModule::init() {
    // A module loaded before and not disposed since is made again from its class, in the space
    // it was loaded into, without reading the file. (Every loader of the game is disposed before
    // it is shown again, so this serves only other uses.)
    if (!_swfMainClassName.empty() && _swfLoader && _swfLoader->space()) {
        ModuleSpace& space = *_swfLoader->space();
        if (_swfContent) {
            removeChild(_swfContent.get());
            _swfContent->dispose();
            _swfContent.reset();
        }
        std::shared_ptr<GameModuleBase> made;
        {
            // The scope covers the construction, so the module's constructor runs in its own
            // space.
            ModuleSpace::Scope scope(space);
            made = ModuleRegistry::create(_swfMainClassName, space);
        }
        // Goes straight to the virtual setContent(), so a subclass reacts as after a load, but
        // there is no wait and no fade.
        setContent(std::move(made));
        return;
    }
    loadSWFContent();
}

void LoaderModule::showLoadingArt() {
    auto& art = sharedArt();
    if (!art.loadingBG) {
        art.loadingBG = makeFrameworkArt(LOADING_BG_CLASS);
        if (art.loadingBG) {
            art.loadingBG->setWidth(GameInfo::stageOriginalWidth);
            art.loadingBG->setHeight(GameInfo::stageOriginalHeight);
        }
    }
    // The background is added before the animation so that the animation lies on top of it.
    if (art.loadingBG) addChild(art.loadingBG);
    if (!art.loading) {
        art.loading = makeFrameworkArt(LOADING_CLASS);
        if (art.loading) {
            // With a scale factor of 2 this gives 60 * 2 = 120, or 60 * 2 * 1.3 = 156 on a pad;
            // the result is then converted from screen to stage units.
            const double points = 60 * GameInfo::dpiScaleFactor * (GameInfo::isPad ? 1.3 : 1);
            LayoutUtils::adjustWidthTo(*art.loading, LayoutUtils::screenWidthToFlashWidth(points));
            art.loading->setPosition(GameInfo::stageOriginalWidth / 2, GameInfo::stageOriginalHeight / 2);
        }
    }
    if (art.loading) addChild(art.loading);
}

void LoaderModule::giveBackLoadingArt() {
    auto& art = sharedArt();
    // Another loader may have taken the art since; then it has a different parent and is left
    // there.
    if (art.loading && art.loading->parent() == this) removeChild(art.loading.get());
    if (art.loadingBG && art.loadingBG->parent() == this) removeChild(art.loadingBG.get());
}

void LoaderModule::loadSWFContent() {
    failed_ = false;
    showLoadingArt();
    // A second arrival during the wait restarts it instead of causing two reads: arriving again
    // after 600 ms puts the read at 1600 ms.
    loadSWFContentTimer.cancel();
    loadSWFContentTimer = rt::Loop::current().timers().after(
        LOAD_DELAY_MS, [this] { loadSWFContentTimerHandler(); }, lifeToken());
}

void LoaderModule::loadSWFContentTimerHandler() {
    loadSWFContentTimer = rt::TimerHandle();
    if (_swfLoader) _swfLoader->unload();
    _swfLoader.reset();
    // Checked before a path is built, so a refused name never reaches the file system and no
    // ModuleLoader is made for it.
    if (!isPlainFileName(_swfName)) {
        loadFailed("\"" + _swfName + "\" is not a plain file name inside " + SWF_FOLDER);
        return;
    }
    _swfLoader = std::make_shared<ModuleLoader>();
    // The listeners are attached before load() so that an outcome reported during that call is not
    // missed.
    _swfLoader->listen(ModuleLoader::COMPLETE, this, &LoaderModule::loadSWFEventsHandler);
    _swfLoader->listen(ModuleLoader::IO_ERROR, this, &LoaderModule::loadSWFEventsHandler);
    // Our modules always get a space of their own below the main module's, also on iOS: the
    // framework's services are shared either way, and a fresh space keeps a replay clean.
    _swfLoader->load(ModuleFiles::pathOf(_swfName).string(), moduleClass_);
}

void LoaderModule::loadSWFEventsHandler(rt::Event& e) {
    auto loader = _swfLoader;  // the module's arrival may dispose this loader's load
    // An event from a ModuleLoader that has since been dropped or replaced is ignored.
    if (!loader || e.target() != loader.get()) return;
    loader->unlisten(ModuleLoader::COMPLETE, this, &LoaderModule::loadSWFEventsHandler);
    loader->unlisten(ModuleLoader::IO_ERROR, this, &LoaderModule::loadSWFEventsHandler);
    if (e.type() == ModuleLoader::IO_ERROR) {
        loadFailed(loader->errorText());
        return;
    }
    auto content = loader->content();
    setContent(content);
    if (_swfLoader != loader || _swfContent != content) return;  // discarded by its own arrival
    // Recorded only once the content has survived its own arrival, as init() takes a non-empty
    // name as leave to skip the file.
    _swfMainClassName = loader->className();
    giveBackLoadingArt();
    content->setAlpha(0);
    rt::tweenTo(*content, FADE_IN_SECONDS, {{rt::Prop::Alpha, 1}});
}

void LoaderModule::loadFailed(const std::string& reason) {
    failed_ = true;
    // The detailed reason goes to the error report, while the toast carries only the file name.
    rt::reportError("module load", reason);
    UtilsAPI::showInfo(LOAD_FAILED_INFO + _swfName, INFO_DELAY_MS);
}

void LoaderModule::setContent(std::shared_ptr<GameModuleBase> content) {
    moduleStartTime = rt::Loop::current().now();
    // Stored before addChild(), so that module code which calls for disposal during its arrival
    // finds content to discard.
    _swfContent = content;
    // The module's arrival work runs here, as the module's own code.
    ModuleSpace::Scope scope(content->moduleSpace());
    addChild(content);
}

void LoaderModule::reset() {
    // Clearing the class name here is what makes the following init() read the file again. init()
    // is called directly because a loader already on the stage gets no new arrival.
    dispose();
    init();
}

void LoaderModule::dispose() {
    loadSWFContentTimer.cancel();
    loadSWFContentTimer = rt::TimerHandle();
    failed_ = false;
    // Moved into a local first: if the module's removal code calls dispose() again, the inner call
    // finds no content, and the object lives until this block ends.
    if (auto content = std::move(_swfContent)) {
        _swfContent.reset();
        ModuleSpace::Scope scope(content->moduleSpace());
        bool takenOut = false;
        try {
            removeChild(content.get());
            takenOut = true;
        } catch (const std::exception& e) {
            rt::reportError("module dispose", e.what());
        }
        // Removal and disposal catch their own exceptions, so a failing module cannot keep the
        // ModuleLoader below from being unloaded. If removal throws, the content's dispose() is
        // not called.
        if (takenOut) {
            try {
                content->dispose();
            } catch (const std::exception& e) {
                rt::reportError("module dispose", e.what());
            }
        }
    }
    if (auto loader = std::move(_swfLoader)) {
        _swfLoader.reset();
        // Unlistening first keeps a read that is cut short by unload() from reporting back to this
        // loader.
        loader->unlisten(ModuleLoader::COMPLETE, this, &LoaderModule::loadSWFEventsHandler);
        loader->unlisten(ModuleLoader::IO_ERROR, this, &LoaderModule::loadSWFEventsHandler);
        loader->unload();
    }
    _swfMainClassName.clear();
    giveBackLoadingArt();
}
