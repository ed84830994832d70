#pragma once
// Reads one module file: on a later loop turn (never inside the call that asks) it opens and
// checks the art pack, then makes the document class the pack names, by that name, in a fresh
// ModuleSpace. It then sends COMPLETE, or IO_ERROR when the file is missing or damaged, names
// an unknown class or another class than the one expected, lacks art that the class's contract
// requires, or the document cannot be made. unload() ends the space: nothing the module
// started runs afterwards.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/event.h"

namespace rt {
class ArtPack;
}

class GameModuleBase;
class ModuleSpace;

// Always owned by a shared_ptr: a read in progress keeps its loader alive until it returns.
class ModuleLoader : public rt::EventSource, public std::enable_shared_from_this<ModuleLoader> {
  public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* IO_ERROR = "ioError";

    ModuleLoader();
    ~ModuleLoader() override;

    // Starts reading; a read already under way is dropped. expectedClass: the document class
    // the pack must name (its registered stand-in is accepted too); empty accepts any.
    void load(std::string path, std::string expectedClass = {});
    bool busy() const { return pending_ != nullptr; }

    const std::shared_ptr<GameModuleBase>& content() const { return content_; }
    const std::string& className() const { return className_; }
    // What went wrong, for the developer's log.
    const std::string& errorText() const { return errorText_; }
    // The space of the loaded module, or null.
    ModuleSpace* space() const { return space_.get(); }

    // Drops a pending read, ends the module's space and forgets the module.
    void unload();

    // Opens and checks a pack: a packed file, or (while art is being made) an unpacked pack
    // folder. Raises rt::ArtError when it cannot be used.
    static std::shared_ptr<const rt::ArtPack> openPack(const std::string& path);

  private:
    void readOnLaterFrame(std::string path, std::int64_t askedOnFrame);
    void read(const std::string& path);
    // The class the pack names, once it is the expected one and its art holds the contract.
    std::string checkedDocumentClass(const rt::ArtPack& pack) const;

    std::shared_ptr<const void> pending_;  // life of the read that is waiting for its turn
    std::shared_ptr<ModuleSpace> space_;
    std::shared_ptr<GameModuleBase> content_;
    std::string className_;
    std::string expectedClass_;
    std::string errorText_;
};
