#pragma once
// The mini game run on its own, as a module at the root of the stage: no main module and no
// loader. Its own GameInfo::init then counts, with debug mode off. The developer launchers use
// this; tests use it to play the module without a main module.
//
// The document is made by its class name in a module space of its own, as a loader would, so
// ending the run stops everything the module started.
#include <filesystem>
#include <functional>
#include <memory>

namespace rt {
class Stage;
}
class LR004;
class ModuleSpace;

class LR004Standalone {
  public:
    // Opens the module file (a pack, or an unpacked pack folder while the art is being made)
    // and puts the mini game on the stage; beforeShowing, when given, sees it first (to listen
    // for its start). Raises rt::ArtError when the file cannot be used and std::runtime_error
    // when it does not hold this mini game.
    LR004Standalone(rt::Stage& stage, const std::filesystem::path& moduleFile,
                    const std::function<void(LR004&)>& beforeShowing = nullptr);
    // Takes the mini game off the stage and ends its space: nothing it started runs again.
    ~LR004Standalone();
    LR004Standalone(const LR004Standalone&) = delete;
    LR004Standalone& operator=(const LR004Standalone&) = delete;

    // "swfs/LR004.pack" in the application folder (see ModuleFiles).
    static std::filesystem::path defaultModuleFile();

    LR004& game() const { return *game_; }
    ModuleSpace& space() const { return *space_; }

  private:
    std::shared_ptr<ModuleSpace> space_;
    std::shared_ptr<LR004> game_;
};
