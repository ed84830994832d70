/*
 * Drives the game's screens from one stack, whose last element is the screen in front. Entering a
 * level or mini game makes it current, attaches the event listeners and then pushes its loader.
 * Leaving runs the other way: the pop starts the slide, and the loader is disposed in the callback
 * when the slide ends, so it stays current until then. Moving to the next level differs, as the
 * old level is kept in preLevel until the new one reports its start.
 */
#include "game/MainBase.h"

#include <stdexcept>

#include "game/GameEvent.h"

namespace {
// Used for both attaching and detaching, so a type added here is covered on both sides; it also
// needs a branch in the handler to have an effect.
const char* const LEVEL_EVENTS[] = {GameEvent::LEVEL_START, GameEvent::LEVEL_GO_HOME,
                                    GameEvent::LEVEL_QUIT,  GameEvent::LEVEL_COMPLETE,
                                    GameEvent::LEVEL_RESET, GameEvent::NEXT_LEVEL};
const char* const SMART_GAME_EVENTS[] = {GameEvent::SMART_GAME_START, GameEvent::SMART_GAME_EXIT};
}  // namespace

MainBase::MainBase() : GameModuleBase("", MadeAsRoot{}) {}

MainBase::~MainBase() = default;

rt::DisplayObject* MainBase::stackElement(int index) const {
    auto* entry = stackEntry(index);
    return entry ? entry->ui() : nullptr;
}

PushUI* MainBase::stackEntry(int index) const {
    if (index < 0 || index >= stackLength()) return nullptr;
    return uiStack[static_cast<std::size_t>(index)].get();
}

bool MainBase::isTopEntry(const rt::DisplayObject* ui) const {
    return ui && !uiStack.empty() && uiStack.back()->ui() == ui;
}

void MainBase::push(std::shared_ptr<rt::DisplayObject> ui, bool toBitmap, std::function<void()> callback) {
    auto entry = rt::make<PushUI>(std::move(ui), toBitmap);
    // On the stack before addChild(), so code that runs on the element's arrival already sees it
    // as the top.
    uiStack.push_back(entry);
    addChild(entry);  // a loader reaches the stage here and begins to load
    if (uiStack.size() >= 2) {
        entry->moveInFromRight(std::move(callback));
        uiStack[uiStack.size() - 2]->moveOutToLeft();
    }
}

rt::DisplayObject* MainBase::pop(int count, std::function<void()> callback) {
    // One entry must remain: with three entries pop(2) leaves one, while pop(3) changes nothing,
    // returns null and never runs the callback.
    if (count < 1 || uiStack.size() < static_cast<std::size_t>(count) + 1) return nullptr;
    auto leaving = uiStack.back();
    uiStack.pop_back();
    // Only the top entry is animated. The loop starts at 1 because that entry is already off:
    // pop(2) on start, select, level slides the level out, drops select unseen and brings back
    // start.
    leaving->moveOutToRight();
    // The others were hidden when they were covered and stay hidden where they are.
    for (int i = 1; i < count; ++i) uiStack.pop_back();
    auto& uncovered = uiStack.back();
    bringToFront(uncovered.get());
    uncovered->moveInFromLeft(std::move(callback));
    return leaving->ui();
}

void MainBase::addLevel(std::shared_ptr<LevelModule> level) {
    // Tested before anything is changed, so a duplicate id leaves both the level and the list as
    // they were.
    if (getLevel(level->levelID())) throw std::logic_error(LEVEL_ID_TAKEN + level->levelID());
    level->_mainBase = this;
    // Lets the level's mainBase() return null once this object is gone, instead of a dangling
    // pointer.
    level->mainBaseLife_ = lifeToken();
    levels.push_back(std::move(level));
}

LevelModule* MainBase::getLevel(const std::string& levelID) const {
    for (auto& level : levels)
        if (level->levelID() == levelID) return level.get();
    return nullptr;
}

void MainBase::listenToLevel(LevelModule& level) {
    for (const char* type : LEVEL_EVENTS) level.listen(type, this, &MainBase::levelEventsHandler);
}

void MainBase::enterLevel(const std::string& levelID) {
    if (_currentLevel) throw std::logic_error(LEVEL_NOT_REMOVED + _currentLevel->levelID());
    std::shared_ptr<LevelModule> level;
    for (auto& candidate : levels)
        if (candidate->levelID() == levelID) {
            level = candidate;
            break;
        }
    if (!level) throw std::logic_error(LEVEL_NOT_FOUND + levelID);
    // Current and listened to before the push, because the push can start the load at once.
    _currentLevel = level;
    listenToLevel(*level);
    push(level, false);
}

void MainBase::exitLevel() {
    if (!_currentLevel) return;
    // The level stays current while it slides out, so enterLevel() throws until the callback has
    // run.
    pop(1, [this] { disposeCurrentLevel(); });
}

bool MainBase::isLastLevel() const {
    // With no levels registered, the answer is true only outside a level. With levels registered,
    // it is false outside a level.
    if (levels.empty()) return !_currentLevel;
    return _currentLevel && levels.back() == _currentLevel;
}

void MainBase::nextLevel() {
    if (_currentSmartGame) throw std::logic_error(NEXT_LEVEL_DURING_SMART_GAME);
    if (!_currentLevel) throw std::logic_error(NEXT_LEVEL_OUTSIDE_LEVEL);
    if (isLastLevel()) return;
    std::string nextID;
    // The bound i + 1 keeps the successor inside the list: with three levels i takes 0 and 1.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i)
        if (levels[i] == _currentLevel) nextID = levels[i + 1]->levelID();
    // The old level is parked, not disposed, so it remains until its successor has loaded.
    // _currentLevel must be emptied before enterLevel(), which throws while a level is current.
    preLevel = _currentLevel;
    _currentLevel.reset();
    enterLevel(nextID);
}

void MainBase::disposeCurrentLevel() {
    if (!_currentLevel) return;
    auto level = _currentLevel;
    disposeLevel(*level);
    _currentLevel.reset();
}

void MainBase::disposeLevel(LevelModule& level) {
    // Detached first, so events sent while the level is being disposed do not come back to this
    // object.
    for (const char* type : LEVEL_EVENTS) level.unlisten(type, this, &MainBase::levelEventsHandler);
    level.dispose();
}

void MainBase::levelEventsHandler(rt::Event& e) {
    auto* from = dynamic_cast<LevelModule*>(e.currentTarget());
    const std::string& type = e.type();
    if (type == GameEvent::LEVEL_START) {
        // Empty on a first entry and after a reset, when there is nothing to clear away. Otherwise
        // the stack start, select, old, new becomes start, select, new, which keeps the pop counts
        // below correct.
        if (!preLevel) return;
        // The previous level's entry sits just below the new top; it leaves the stack and stays
        // hidden where it is.
        if (uiStack.size() >= 2) uiStack.erase(uiStack.end() - 2);
        auto previous = std::move(preLevel);
        preLevel.reset();
        disposeLevel(*previous);
        return;
    }
    // Only the level the player is in, on top and with no mini game over it, may leave.
    if (!from || from != _currentLevel.get() || _currentSmartGame || !isTopEntry(from)) return;
    if (type == GameEvent::LEVEL_QUIT || type == GameEvent::LEVEL_COMPLETE) {
        exitLevel();
    } else if (type == GameEvent::LEVEL_GO_HOME) {
        // Two entries go, the level and the screen it was opened from; quitting or completing
        // takes off only the level.
        pop(2, [this] { disposeCurrentLevel(); });
    } else if (type == GameEvent::LEVEL_RESET) {
        // The loader keeps its place on the stack and loads its module again there.
        _currentLevel->reset();
    } else if (type == GameEvent::NEXT_LEVEL) {
        nextLevel();
    }
}

void MainBase::addSmartGame(std::shared_ptr<SmartGameModule> game) {
    const std::string id = game->gameID();
    // A second game with the same id is refused before its back pointer is set.
    if (smartGames.count(id)) throw std::logic_error(SMART_GAME_ID_TAKEN + id);
    game->_mainBase = this;
    game->mainBaseLife_ = lifeToken();
    smartGames.emplace(id, std::move(game));
}

SmartGameModule* MainBase::getSmartGame(const std::string& gameID) const {
    auto it = smartGames.find(gameID);
    return it == smartGames.end() ? nullptr : it->second.get();
}

void MainBase::enterSmartGame(const std::string& gameID) {
    if (_currentSmartGame) throw std::logic_error(SMART_GAME_NOT_REMOVED + _currentSmartGame->gameID());
    auto it = smartGames.find(gameID);
    if (it == smartGames.end()) throw std::logic_error(SMART_GAME_NOT_FOUND + gameID);
    _currentSmartGame = it->second;
    for (const char* type : SMART_GAME_EVENTS)
        _currentSmartGame->listen(type, this, &MainBase::smartGameEventsHandler);
    push(_currentSmartGame, false);
}

void MainBase::exitSmartGame() {
    if (!_currentSmartGame) return;
    // The game counts as current until the slide ends, so events from the level beneath are still
    // ignored during the slide.
    pop(1, [this] { disposeSmartGame(); });
}

void MainBase::disposeSmartGame() {
    if (!_currentSmartGame) return;
    // The local reference keeps the loader alive through its own disposal; the member is cleared
    // last, which is what allows another mini game to be entered.
    auto game = _currentSmartGame;
    for (const char* type : SMART_GAME_EVENTS) game->unlisten(type, this, &MainBase::smartGameEventsHandler);
    game->dispose();
    _currentSmartGame.reset();
}

void MainBase::smartGameEventsHandler(rt::Event& e) {
    // The start event is listened for as well, but nothing is done on it.
    if (e.type() != GameEvent::SMART_GAME_EXIT) return;
    // Once, and only from the mini game on top: a late second exit during the slide back is
    // ignored.
    auto* from = dynamic_cast<SmartGameModule*>(e.currentTarget());
    if (!from || from != _currentSmartGame.get() || !isTopEntry(from)) return;
    exitSmartGame();
}
