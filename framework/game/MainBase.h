#pragma once
// The main module's base: the one stack of screens the player moves through (start screen,
// level select, the current level's loader and, while it runs, the mini game's loader), the
// registries of levels (in level order) and mini games (by game id), entering and leaving both,
// and the reactions to the game events that rise from the current level and mini game.
//
// A level's quit, complete, reset, go-home and next-level events are acted on only while that
// level's entry is the top of the stack and no mini game is current, and a mini game's exit
// only while its entry is the top: a late second tap on home, or a home tap followed by the
// mini-game icon, then cannot pop a screen or dispose a level that is still needed.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/GameModuleBase.h"
#include "game/LevelModule.h"
#include "game/PushUI.h"
#include "game/SmartGameModule.h"

class MainBase : public GameModuleBase {
  public:
    static constexpr const char* LEVEL_ID_TAKEN = "请勿添加相同关卡ID的关卡模块:";
    static constexpr const char* LEVEL_NOT_REMOVED = "当前关卡还未移除：";
    static constexpr const char* LEVEL_NOT_FOUND = "无法找到关卡:";
    static constexpr const char* SMART_GAME_ID_TAKEN = "请勿添加相同小游戏ID的小游戏模块:";
    static constexpr const char* SMART_GAME_NOT_REMOVED = "当前小游戏还未移除：";
    static constexpr const char* SMART_GAME_NOT_FOUND = "无法找到小游戏:";
    static constexpr const char* NEXT_LEVEL_DURING_SMART_GAME = "在进行小游戏时不能进入下一关！";
    static constexpr const char* NEXT_LEVEL_OUTSIDE_LEVEL = "必须在一个关卡内才能进入下一个关卡！";

    MainBase();
    ~MainBase() override;

    LevelModule* getLevel(const std::string& levelID) const;
    void enterLevel(const std::string& levelID);
    void exitLevel();
    bool isLastLevel() const;
    SmartGameModule* getSmartGame(const std::string& gameID) const;
    void enterSmartGame(const std::string& gameID);
    void exitSmartGame();
    LevelModule* currentLevel() const { return _currentLevel.get(); }
    SmartGameModule* currentSmartGame() const { return _currentSmartGame.get(); }
    int stackLength() const { return static_cast<int>(uiStack.size()); }
    // The element held by the stack entry at index (0 is the bottom), or null.
    rt::DisplayObject* stackElement(int index) const;
    PushUI* stackEntry(int index) const;

    // Puts ui on top of the stack, sliding it in from the right over the entry below, which
    // slides out to the left. The first entry shows at once and its callback is never called.
    void push(std::shared_ptr<rt::DisplayObject> ui, bool toBitmap = true,
              std::function<void()> callback = nullptr);
    // Takes count entries off the top (the bottom entry never leaves): the top slides out to the
    // right, the one uncovered slides in from the left and callback runs when that ends. Returns
    // the element that slid out, or null when nothing was popped.
    rt::DisplayObject* pop(int count = 1, std::function<void()> callback = nullptr);

  protected:
    void addLevel(std::shared_ptr<LevelModule> level);
    void addSmartGame(std::shared_ptr<SmartGameModule> game);
    void nextLevel();

    std::shared_ptr<LevelModule> _currentLevel;
    std::shared_ptr<LevelModule> preLevel;
    std::shared_ptr<SmartGameModule> _currentSmartGame;
    std::vector<std::shared_ptr<LevelModule>> levels;
    std::map<std::string, std::shared_ptr<SmartGameModule>> smartGames;
    std::vector<std::shared_ptr<PushUI>> uiStack;

  private:
    void levelEventsHandler(rt::Event& e);
    void smartGameEventsHandler(rt::Event& e);
    void disposeCurrentLevel();
    void disposeLevel(LevelModule& level);
    void disposeSmartGame();
    void listenToLevel(LevelModule& level);
    bool isTopEntry(const rt::DisplayObject* ui) const;
};
