#pragma once
// The class registry: document class name -> factory. A module's library registers its document
// class here; the loader makes the document of a pack by the class name the pack gives, inside
// the fresh ModuleSpace of that load (see game/ModuleSpace.h).
//
// In a module's own .cpp:
//     GAME_MODULE_CLASS(PV027_Pramvale_1)
// registers the class under its own name at start-up. The class takes a ModuleSpace& in its
// constructor, or nothing. Because the registration lives in a static object, link the module's
// library whole into the program (an OBJECT library, or
// target_link_libraries(game PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,pramvale_level1>")), or
// call ModuleRegistry::add yourself from code the program reaches.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "rt/display.h"

class GameModuleBase;
class ModuleSpace;

using ModuleFactory = std::function<std::shared_ptr<GameModuleBase>(ModuleSpace&)>;

class ModuleRegistry {
  public:
    ModuleRegistry() = delete;

    // Registers a document class; a second registration of a name raises std::logic_error.
    static void add(const std::string& className, ModuleFactory factory);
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

#define GAME_MODULE_CLASS(ClassName)                                                     \
    namespace {                                                                          \
    const bool gameModuleRegistered_##ClassName =                                        \
        (ModuleRegistry::add(#ClassName, ModuleRegistry::factoryOf<ClassName>()), true); \
    }
