#pragma once
// A loader stands in the screen stack for a level or the mini game. Each time it reaches the
// stage it shows the shared loading screen, waits 1000 ms, reads "swfs/" + its file name and
// shows the module's document as its only content, fading it in over 0.5 s. The same loader
// serves every visit of its module; dispose() discards the module and everything it runs.
//
// States: idle -> (arrival) waiting -> (1000 ms) reading -> shown, or failed (toast
// "模块加载失败：" + file name for 10000 ms, loading screen stays). dispose() goes back to
// idle from any state: a wait or read under way is dropped and the loading art is given back.
//
// A file fails to read when it is not a plain file name inside "swfs/", cannot be opened as a
// pack, names another document class than the module's own, or lacks art the module's code
// needs (the contract its class registered).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/GameModuleBase.h"
#include "rt/display.h"
#include "rt/timer.h"

class MainBase;
class ModuleLoader;

// Where module files and the framework's own art are read from.
struct ModuleFiles {
    // The folder that holds "swfs/"; none means the application folder the system reports.
    static inline std::optional<std::filesystem::path> applicationFolder;
    // The pack with the framework's shared art (the loading screen), inside "swfs/".
    static std::string frameworkPackName;

    static std::filesystem::path folder();
    static std::filesystem::path pathOf(const std::string& swfName);
};

class LoaderModule : public rt::Sprite {
  public:
    static constexpr const char* SWF_FOLDER = "swfs/";
    static constexpr int LOAD_DELAY_MS = 1000;
    static constexpr double FADE_IN_SECONDS = 0.5;
    static constexpr const char* LOAD_FAILED_INFO = "模块加载失败：";
    static constexpr int INFO_DELAY_MS = 10000;
    static constexpr const char* LOADING_BG_CLASS = "ModuleLoadingBG_C";
    static constexpr const char* LOADING_CLASS = "ModuleLoading_C";

    enum class State { Idle, Waiting, Reading, Shown, Failed };

    LoaderModule(std::string swfName, std::string moduleClass);
    ~LoaderModule() override;

    const std::string& swfName() const { return _swfName; }
    // The document class the module's file must name.
    const std::string& moduleClass() const { return moduleClass_; }
    // A module file is named by a plain name inside "swfs/": no folder, no "." or "..".
    static bool isPlainFileName(const std::string& name);
    MainBase* mainBase() const;
    // The module's document, or null before a load and after dispose.
    GameModuleBase* content() const { return _swfContent.get(); }
    const std::shared_ptr<GameModuleBase>& contentPtr() const { return _swfContent; }
    State state() const;

    // dispose(), then init(): the module is read again, with the loading screen and the wait.
    void reset();
    // Discards the content and the load.
    virtual void dispose();

    // The shared loading art, made at first need (null until then).
    static rt::DisplayObject* loadingBackground();
    static rt::DisplayObject* loadingAnimation();
    // Frees the shared loading art (at shutdown, and between tests).
    static void releaseSharedArt();

  protected:
    virtual void setContent(std::shared_ptr<GameModuleBase> content);
    void init();

    std::int64_t moduleStartTime = 0;
    std::string _swfName;
    std::shared_ptr<GameModuleBase> _swfContent;

  private:
    friend class MainBase;

    void addedToStageHandler(rt::Event& e);
    void loadSWFContent();
    void loadSWFContentTimerHandler();
    void loadSWFEventsHandler(rt::Event& e);
    void showLoadingArt();
    void giveBackLoadingArt();
    void loadFailed(const std::string& reason);

    MainBase* _mainBase = nullptr;
    std::weak_ptr<const void> mainBaseLife_;
    std::shared_ptr<ModuleLoader> _swfLoader;
    std::string _swfMainClassName;
    std::string moduleClass_;
    rt::TimerHandle loadSWFContentTimer;
    bool failed_ = false;
};
