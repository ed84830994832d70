#include "game/ModuleLoader.h"

#include <exception>
#include <filesystem>

#include "game/GameModuleBase.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "rt/art_pack.h"
#include "rt/loop.h"

ModuleLoader::ModuleLoader() = default;

ModuleLoader::~ModuleLoader() {
    unload();
}

void ModuleLoader::load(std::string path) {
    unload();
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
            if (rt::Loop::current().frameCount() == askedOnFrame)
                self->readOnLaterFrame(std::move(path), askedOnFrame);
            else
                self->read(path);
        },
        pending_);
}

void ModuleLoader::read(const std::string& path) {
    pending_.reset();
    std::shared_ptr<ModuleSpace> space;
    try {
        std::shared_ptr<const rt::ArtPack> pack = openPack(path);
        const std::string className = pack->documentClass();
        space = ModuleSpace::create(className, pack);
        std::shared_ptr<GameModuleBase> made;
        {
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

void ModuleLoader::unload() {
    pending_.reset();
    if (space_) space_->end();
    content_.reset();
    space_.reset();
    className_.clear();
}

std::shared_ptr<const rt::ArtPack> ModuleLoader::openPack(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return rt::ArtPack::fromDirectory(path);
    return rt::ArtPack::open(path);
}
