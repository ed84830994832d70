#pragma once
// The class registry: document class name -> factory. A module's library registers its document
// class here; the loader makes the document of a pack by the class name the pack gives, inside
// the fresh ModuleSpace of that load (see game/ModuleSpace.h).
//
// In a module's own .cpp:
//     GAME_MODULE_CLASS(PV027_Pramvale_1)
// registers the class under its own name at start-up;
//     GAME_MODULE_CLASS_WITH_CONTRACT(LR004, lr004_art::contract())
// also registers what the class needs of its pack, which the loader checks before it makes the
// document (a pack short of it fails to read). The class takes a ModuleSpace& in its
// constructor, or nothing. Because the registration lives in a static object, link the module's
// library whole into the program (an OBJECT library, or
// target_link_libraries(game PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pramvale_level1>")), or
// call ModuleRegistry::add yourself from code the program reaches.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "rt/art_contract.h"
#include "rt/display.h"

class GameModuleBase;
class ModuleSpace;

using ModuleFactory = std::function<std::shared_ptr<GameModuleBase>(ModuleSpace&)>;

class ModuleRegistry {
  public:
    ModuleRegistry() = delete;

    // Registers a document class; a second registration of a name raises std::logic_error.
    static void add(const std::string& className, ModuleFactory factory);
    // The same, with what the class needs of its module's pack (a level's is checked in about
    // 2 ms).
    static void add(const std::string& className, ModuleFactory factory, rt::ArtContract contract);
    // What a pack must hold for the class, or null.
    static const rt::ArtContract* contractOf(const std::string& className);

    // Lets a pack that names standInClass be read where moduleClass is expected: the front end's
    // tests play the game with small stand-ins in place of the real modules.
    static void allowStandIn(const std::string& moduleClass, const std::string& standInClass);
    static bool isStandIn(const std::string& moduleClass, const std::string& className);
    static void clearStandIns();
    static bool has(const std::string& className);
    // Makes the document; raises std::runtime_error for an unknown class or a factory that
    // makes nothing. Errors of the factory itself pass through.
    static std::shared_ptr<GameModuleBase> create(const std::string& className, ModuleSpace& space);

    template <class T>
    static ModuleFactory factoryOf() {
        return [](ModuleSpace& space) -> std::shared_ptr<GameModuleBase> {
            if constexpr (std::is_constructible_v<T, ModuleSpace&>)
                return rt::make<T>(space);
            else
                return rt::make<T>();
        };
    }
};

#define GAME_MODULE_CLASS_WITH_CONTRACT(ClassName, contract)                                         \
    namespace {                                                                                      \
    const bool gameModuleRegistered_##ClassName =                                                    \
        (ModuleRegistry::add(#ClassName, ModuleRegistry::factoryOf<ClassName>(), (contract)), true); \
    }

#define GAME_MODULE_CLASS(ClassName)                                                     \
    namespace {                                                                          \
    const bool gameModuleRegistered_##ClassName =                                        \
        (ModuleRegistry::add(#ClassName, ModuleRegistry::factoryOf<ClassName>()), true); \
    }
