/*
 * Merges a level's two half contracts into one list, first half leading; a class named in both
 * would appear twice.
 */
#include "contract/LevelContract.h"

#include <iterator>

#include "contract/FirstHalfContract.h"
#include "contract/SecondHalfContract.h"

namespace levels {

rt::ArtContract levelContract(int level) {
    rt::ArtContract all = firstHalfContract(level);
    rt::ArtContract second = secondHalfContract(level);
    all.symbols.insert(all.symbols.end(), std::make_move_iterator(second.symbols.begin()),
                       std::make_move_iterator(second.symbols.end()));
    all.sounds.insert(all.sounds.end(), std::make_move_iterator(second.sounds.begin()),
                      std::make_move_iterator(second.sounds.end()));
    // firstHalfContract names the document class for each level, so the second half's counts only
    // if that is empty.
    if (all.documentClass.empty()) all.documentClass = second.documentClass;
    return all;
}

}  // namespace levels
