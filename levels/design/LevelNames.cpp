/*
 * Builds a level's names from its number and recognises a module id by comparing it with those of
 * the valid numbers.
 */
#include "design/LevelNames.h"

#include <stdexcept>

namespace pramvale {

LevelNames::LevelNames(int number) : number_(number) {
    if (number < FIRST_LEVEL || number > LAST_LEVEL)
        throw std::out_of_range("there is no level " + std::to_string(number));
    moduleId_ = MODULE_PREFIX + std::to_string(number);
}

std::optional<LevelNames> LevelNames::fromModuleId(std::string_view moduleId) {
    // The whole text must match, so "PV027_Pramvale_02" or an id with a suffix gives none.
    for (int n = FIRST_LEVEL; n <= LAST_LEVEL; ++n) {
        LevelNames names(n);
        if (names.moduleId() == moduleId) return names;
    }
    return std::nullopt;
}

std::string LevelNames::of(std::string_view suffix) const {
    std::string name = moduleId_;
    name += '_';
    name += suffix;
    return name;
}

std::string LevelNames::clothesItemWithBadge4() const {
    return "mc" + std::to_string(number_);
}

// Level 4 gives "mc5", one past LAST_LEVEL, which is fine for an item name.
std::string LevelNames::clothesItemWithBadge5() const {
    return "mc" + std::to_string(number_ + 1);
}

}  // namespace pramvale
