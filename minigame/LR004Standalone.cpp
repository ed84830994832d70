/*
 * Opens a pack, checks its document class, builds the game in a fresh module space and puts it on
 * the stage.
 */
#include "LR004Standalone.h"

#include <stdexcept>

#include "LR004.h"
#include "LR004Art.h"
#include "game/LoaderModule.h"
#include "game/ModuleLoader.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "rt/art_pack.h"
#include "rt/stage.h"

LR004Standalone::LR004Standalone(rt::Stage& stage, const std::filesystem::path& moduleFile,
                                 const std::function<void(LR004&)>& beforeShowing) {
    auto pack = ModuleLoader::openPack(moduleFile.string());
    const std::string className = pack->documentClass();
    // Checked before a space exists, so a wrong pack leaves nothing to end.
    if (className != lr004_art::kDocumentClass)
        throw std::runtime_error(moduleFile.string() + " holds the module " + className +
                                 ", not the mini game");
    space_ = ModuleSpace::create(className, pack);
    // Stays open to the end of the constructor, so creation, beforeShowing and addChild all run
    // inside it.
    ModuleSpace::Scope scope(*space_);
    game_ = std::dynamic_pointer_cast<LR004>(ModuleRegistry::create(className, *space_));
    if (!game_) {
        // A constructor that throws never gets its destructor run, so the space is ended here.
        space_->end();
        throw std::runtime_error("the class " + className + " is not the mini game");
    }
    space_->setRoot(game_);
    if (beforeShowing) beforeShowing(*game_);
    stage.addChild(game_);
}

LR004Standalone::~LR004Standalone() {
    game_->dispose();
    game_->removeFromParent();
    space_->end();
}

std::filesystem::path LR004Standalone::defaultModuleFile() {
    return ModuleFiles::pathOf(lr004_art::kPackFile);
}
