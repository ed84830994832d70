/*
 * Turns a pack path into a running module in two stages. load() clears whatever came before and
 * queues a call on the loop; once the frame count has changed, that call runs read(), which opens
 * the pack, checks its class and art, and makes the document. pending_ ties the stages together:
 * the queued call lives only as long as that token.
 */
#include "game/ModuleLoader.h"

#include <exception>
#include <filesystem>

#include "game/GameModuleBase.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "rt/art_contract.h"
#include "rt/art_pack.h"
#include "rt/loop.h"

ModuleLoader::ModuleLoader() = default;

ModuleLoader::~ModuleLoader() {
    unload();
}

void ModuleLoader::load(std::string path, std::string expectedClass) {
    unload();
    expectedClass_ = std::move(expectedClass);
    pending_ = std::make_shared<char>(0);
    readOnLaterFrame(std::move(path), rt::Loop::current().frameCount());
}

void ModuleLoader::readOnLaterFrame(std::string path, std::int64_t askedOnFrame) {
    // Like a file read of the platform, the read ends on a frame after the one that asked,
    // even when the asking call ran inside a frame (a posted call can still run in that frame).
    std::weak_ptr<ModuleLoader> weak = weak_from_this();
    rt::Loop::current().post(
        [weak, path = std::move(path), askedOnFrame]() mutable {
            auto self = weak.lock();
            if (!self) return;
            // Asked on frame 7, a turn that still counts 7 queues the call again; the first turn
            // with another count reads.
            if (rt::Loop::current().frameCount() == askedOnFrame)
                self->readOnLaterFrame(std::move(path), askedOnFrame);
            else
                self->read(path);
        },
        pending_);
}

void ModuleLoader::read(const std::string& path) {
    // Cleared before anything is dispatched, so busy() is false in the listeners and a load() they
    // make keeps its new token.
    pending_.reset();
    std::shared_ptr<ModuleSpace> space;
    try {
        std::shared_ptr<const rt::ArtPack> pack = openPack(path);
        const std::string className = checkedDocumentClass(*pack);
        space = ModuleSpace::create(className, pack);
        std::shared_ptr<GameModuleBase> made;
        {
            // current() prefers an open Scope to the newest space, so without this one the
            // factory's code could land in an enclosing module's space.
            ModuleSpace::Scope scope(*space);
            made = ModuleRegistry::create(className, *space);
        }
        space->setRoot(made);
        space_ = std::move(space);
        content_ = std::move(made);
        className_ = className;
    } catch (const std::exception& e) {
        if (space) space->end();
        errorText_ = path + ": " + e.what();
        dispatch(IO_ERROR);
        return;
    }
    dispatch(COMPLETE);
}

std::string ModuleLoader::checkedDocumentClass(const rt::ArtPack& pack) const {
    std::string className = pack.documentClass();
    if (!expectedClass_.empty() && className != expectedClass_ &&
        !ModuleRegistry::isStandIn(expectedClass_, className))
        throw std::runtime_error("the pack names the document class \"" + className + "\", not \"" +
                                 expectedClass_ + "\"");
    if (const rt::ArtContract* contract = ModuleRegistry::contractOf(className)) {
        // Only what the code would stumble over: the pictures are parsed when a scene shows them.
        std::vector<std::string> problems = rt::checkContract(pack, *contract, rt::ContractCheck::Structure);
        if (!problems.empty()) {
            std::string text = "the pack lacks art that " + className + " needs:";
            for (const std::string& problem : problems) text += "\n  " + problem;
            throw std::runtime_error(text);
        }
    }
    return className;
}

void ModuleLoader::unload() {
    pending_.reset();
    // Ended while content_ still holds the document, because the space knows its root only weakly
    // and silences it here.
    if (space_) space_->end();
    content_.reset();
    space_.reset();
    className_.clear();
}

std::shared_ptr<const rt::ArtPack> ModuleLoader::openPack(const std::string& path) {
    std::error_code ec;
    // With ec, a failed query counts as no directory instead of throwing, and open() gets the
    // path.
    if (std::filesystem::is_directory(path, ec)) return rt::ArtPack::fromDirectory(path);
    return rt::ArtPack::open(path);
}
