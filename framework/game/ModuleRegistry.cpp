#include "game/ModuleRegistry.h"

#include <map>
#include <stdexcept>

#include "game/GameModuleBase.h"

namespace {
std::map<std::string, ModuleFactory>& factories() {
    static std::map<std::string, ModuleFactory> f;
    return f;
}
std::map<std::string, rt::ArtContract>& contracts() {
    static std::map<std::string, rt::ArtContract> c;
    return c;
}
std::multimap<std::string, std::string>& standIns() {
    static std::multimap<std::string, std::string> s;
    return s;
}
}  // namespace

// The factory goes first: a duplicate name throws there, before the contract table is touched.
void ModuleRegistry::add(const std::string& className, ModuleFactory factory, rt::ArtContract contract) {
    add(className, std::move(factory));
    contracts().emplace(className, std::move(contract));
}

const rt::ArtContract* ModuleRegistry::contractOf(const std::string& className) {
    auto it = contracts().find(className);
    return it == contracts().end() ? nullptr : &it->second;
}

void ModuleRegistry::allowStandIn(const std::string& moduleClass, const std::string& standInClass) {
    if (!isStandIn(moduleClass, standInClass)) standIns().emplace(moduleClass, standInClass);
}

// One-way: after allowStandIn("A", "B"), the pair ("A", "B") holds and ("B", "A") does not.
bool ModuleRegistry::isStandIn(const std::string& moduleClass, const std::string& className) {
    auto [from, to] = standIns().equal_range(moduleClass);
    for (auto it = from; it != to; ++it)
        if (it->second == className) return true;
    return false;
}

void ModuleRegistry::clearStandIns() {
    standIns().clear();
}

void ModuleRegistry::add(const std::string& className, ModuleFactory factory) {
    if (!factory) throw std::logic_error("module class without a factory: " + className);
    // emplace keeps the first factory. Thrown while a macro's static object is being initialised,
    // this error ends the program.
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
    // Refused here, so the loader can use the result as root and content without a null test.
    if (!made) throw std::runtime_error("module class " + className + " made nothing");
    return made;
}
