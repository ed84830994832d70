// Level 1's module.
#include "LevelModule.h"

PRAMVALE_LEVEL_MODULE(1)
