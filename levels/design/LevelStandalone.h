#pragma once
// A level run on its own: its document at the root of the stage, with no main module and no
// loader. The document's own GameInfo::init then counts (in debug mode), and its mini-game
// request is answered with success at once. The developer launcher and the tests use this.
//
// The document is made by its class name in a module space of its own, as a loader would, so
// ending the run stops everything the level started.
#include <filesystem>
#include <memory>

namespace rt {
class Stage;
}
class ModuleSpace;

namespace pramvale {

class Level;

class LevelStandalone {
  public:
    // Opens the module file (a pack, or an unpacked pack folder) and puts the level on the
    // stage. Raises rt::ArtError when the file cannot be used and std::runtime_error when it
    // does not hold a level (or the level's module is not linked into the program).
    LevelStandalone(rt::Stage& stage, const std::filesystem::path& moduleFile);
    // Disposes the level, takes it off the stage and ends its space.
    ~LevelStandalone();
    LevelStandalone(const LevelStandalone&) = delete;
    LevelStandalone& operator=(const LevelStandalone&) = delete;

    // "swfs/PV027_Pramvale_<n>.pack" in the application folder (see ModuleFiles).
    static std::filesystem::path moduleFileOf(int level);

    Level& level() const { return *level_; }
    ModuleSpace& space() const { return *space_; }

  private:
    std::shared_ptr<ModuleSpace> space_;
    std::shared_ptr<Level> level_;
};

}  // namespace pramvale
