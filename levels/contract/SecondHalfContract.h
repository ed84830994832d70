#pragma once
// What the second half of a level's code (scene two with its bone panel, scene three) needs of
// the level's art pack: every symbol it makes, every child it looks up, the frames it drives and
// the stops and loops the art must carry by itself. The level's art test holds each of the four
// packs to this contract together with the first half's.
#include <string>
#include <string_view>

#include "rt/art_contract.h"

namespace levels {

// The contract for level `level` (1..4), whose names begin with "PV027_Pramvale_<level>_".
rt::ArtContract secondHalfContract(int level = 1);
// The same for a module id such as "PV027_Pramvale_3".
rt::ArtContract secondHalfContract(std::string_view moduleId);

}  // namespace levels
