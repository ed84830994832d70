#pragma once
// Makes level n's document class: PV027_Pramvale_<n>, the design's document made in the space
// of a load of that module, registered under its own name so that the module's pack can name
// it. Each module's one source says PRAMVALE_LEVEL_MODULE(<n>).
#include "design/Level.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"

#define PRAMVALE_LEVEL_MODULE(N)                                                    \
    class PV027_Pramvale_##N final : public pramvale::Level {                       \
      public:                                                                       \
        explicit PV027_Pramvale_##N(ModuleSpace& space) : pramvale::Level(space) {} \
    };                                                                              \
    GAME_MODULE_CLASS(PV027_Pramvale_##N)
