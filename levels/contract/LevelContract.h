#pragma once
// Everything a level's code needs of its art pack: both halves together. The level's document
// class registers it, so a pack short of it fails to load instead of building half a level.
#include "rt/art_contract.h"

namespace levels {

rt::ArtContract levelContract(int level);

}  // namespace levels
