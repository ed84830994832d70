// Level 2's module.
#include "LevelModule.h"

PRAMVALE_LEVEL_MODULE(2)
