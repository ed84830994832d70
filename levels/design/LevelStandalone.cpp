/*
 * Starts a level without a loader: it checks the pack's document class, makes a module space,
 * creates the document in it and puts that on the stage, and the destructor undoes this in
 * reverse.
 */
#include "design/LevelStandalone.h"

#include <stdexcept>

#include "design/Level.h"
#include "design/LevelNames.h"
#include "game/LoaderModule.h"
#include "game/ModuleLoader.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "rt/art_pack.h"
#include "rt/stage.h"

namespace pramvale {

LevelStandalone::LevelStandalone(rt::Stage& stage, const std::filesystem::path& moduleFile) {
    auto pack = ModuleLoader::openPack(moduleFile.string());
    const std::string className = pack->documentClass();
    if (!LevelNames::fromModuleId(className))
        throw std::runtime_error(moduleFile.string() + " holds the module \"" + className +
                                 "\", not a level");
    if (!ModuleRegistry::has(className))
        throw std::runtime_error("the level " + className + " is not linked into this program");
    space_ = ModuleSpace::create(className, pack);
    // Entered before the document is made, so that a LevelWork built by default inside it binds to
    // this space.
    ModuleSpace::Scope scope(*space_);
    level_ = std::dynamic_pointer_cast<Level>(ModuleRegistry::create(className, *space_));
    if (!level_) {
        // The destructor does not run when a constructor throws, so the space is ended here.
        space_->end();
        throw std::runtime_error("the class " + className + " is not a level's document");
    }
    space_->setRoot(level_);
    stage.addChild(level_);
}

LevelStandalone::~LevelStandalone() {
    ModuleSpace::Scope scope(*space_);
    // Disposal runs while the space is still live and current.
    level_->dispose();
    level_->removeFromParent();
    space_->end();
}

std::filesystem::path LevelStandalone::moduleFileOf(int level) {
    return ModuleFiles::pathOf(LevelNames(level).moduleId() + ".pack");
}

}  // namespace pramvale
