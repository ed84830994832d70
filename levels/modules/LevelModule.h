#pragma once
// Makes level n's document class: PV027_Pramvale_<n>, the design's document made in the space
// of a load of that module, registered under its own name so that the module's pack can name
// it, with the art the level needs of that pack. Each module's one source says
// PRAMVALE_LEVEL_MODULE(<n>).
#include "contract/LevelContract.h"
#include "design/Level.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"

#define PRAMVALE_LEVEL_MODULE(N)                                                    \
    class PV027_Pramvale_##N final : public pramvale::Level {                       \
      public:                                                                       \
        explicit PV027_Pramvale_##N(ModuleSpace& space) : pramvale::Level(space) {} \
    };                                                                              \
    GAME_MODULE_CLASS_WITH_CONTRACT(PV027_Pramvale_##N, levels::levelContract(N))
