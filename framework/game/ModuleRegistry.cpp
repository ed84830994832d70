#include "game/ModuleRegistry.h"

#include <map>
#include <stdexcept>

#include "game/GameModuleBase.h"

namespace {
std::map<std::string, ModuleFactory>& factories() {
    static std::map<std::string, ModuleFactory> f;
    return f;
}
}  // namespace

void ModuleRegistry::add(const std::string& className, ModuleFactory factory) {
    if (!factory) throw std::logic_error("module class without a factory: " + className);
    if (!factories().emplace(className, std::move(factory)).second)
        throw std::logic_error("module class registered twice: " + className);
}

bool ModuleRegistry::has(const std::string& className) {
    return factories().count(className) != 0;
}

std::shared_ptr<GameModuleBase> ModuleRegistry::create(const std::string& className, ModuleSpace& space) {
    auto it = factories().find(className);
    if (it == factories().end()) throw std::runtime_error("no module class named " + className);
    auto made = it->second(space);
    if (!made) throw std::runtime_error("module class " + className + " made nothing");
    return made;
}
