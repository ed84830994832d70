#include "GameCore.h"

#include "EndPanel.h"
#include "GameCoreEvent.h"
#include "LevelsScene.h"
#include "StartGameScene.h"
#include "game/GameEvent.h"
#include "layout/GameInfo.h"

namespace {
// The level events after which an open end panel must not stay: the level leaves or starts over.
const char* const LEAVE_OR_RESTART_EVENTS[] = {GameEvent::LEVEL_QUIT, GameEvent::LEVEL_COMPLETE,
                                               GameEvent::LEVEL_GO_HOME, GameEvent::LEVEL_RESET,
                                               GameEvent::NEXT_LEVEL};
}  // namespace

GameCore::GameCore(rt::Stage& stage, bool debug) {
    GameInfo::init(stage, DESIGN_WIDTH, DESIGN_HEIGHT, debug);

    for (const ModuleEntry& level : LEVELS)
        addLevel(rt::make<LevelModule>(level.id, level.file, level.moduleClass));
    addSmartGame(rt::make<SmartGameModule>(SMART_GAME.id, SMART_GAME.file, SMART_GAME.moduleClass));

    listen(GameEvent::LEVEL_PRE_COMPLETE, this, &GameCore::onLevelPreComplete);
    for (const char* type : LEAVE_OR_RESTART_EVENTS) listen(type, this, &GameCore::onLevelLeavesOrRestarts);

    startScene_ = rt::make<StartGameScene>();
    startScene_->listen(GameCoreEvent::START_GAME, this, &GameCore::onStartGame);
    push(startScene_);
}

GameCore::~GameCore() = default;

EndPanel* GameCore::endPanel() const {
    auto panel = endPanel_.lock();
    return panel && panel->isOpen() ? panel.get() : nullptr;
}

void GameCore::onStartGame(rt::Event&) {
    if (!levelsScene_) {
        levelsScene_ = rt::make<LevelsScene>();
        levelsScene_->listen(GameCoreEvent::GO_BACK, this, &GameCore::onGoBack);
        levelsScene_->listen(GameCoreEvent::LEVEL_SELECTED, this, &GameCore::onLevelSelected);
    }
    push(levelsScene_);
}

void GameCore::onGoBack(rt::Event&) {
    pop();
}

void GameCore::onLevelSelected(rt::Event& e) {
    auto* event = dynamic_cast<GameCoreEvent*>(&e);
    if (!event || !event->data().isText()) return;
    enterLevel(event->data().asText());
}

bool GameCore::levelIsPlaying() const {
    LevelModule* level = currentLevel();
    return level && !currentSmartGame() && stackElement(stackLength() - 1) == level;
}

void GameCore::onLevelPreComplete(rt::Event&) {
    // A level that is already leaving (its home button was tapped just before) gets no panel,
    // and neither does a level that shows one.
    if (!levelIsPlaying() || endPanel()) return;
    GameModuleBase* content = currentLevel()->content();
    if (!content) return;
    auto panel = rt::make<EndPanel>();
    content->addChild(panel);
    endPanel_ = panel;
    endPopup_ = panel->popup();
}

void GameCore::onLevelLeavesOrRestarts(rt::Event&) {
    if (auto panel = endPanel_.lock()) panel->dismiss();
    // The panel object may have gone with the level's content while its pop-up is still up.
    EndPanel::closePopup(endPopup_);
    endPanel_.reset();
    endPopup_.reset();
}
