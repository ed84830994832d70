// Level 4's module.
#include "LevelModule.h"

PRAMVALE_LEVEL_MODULE(4)
