// Level 3's module.
#include "LevelModule.h"

PRAMVALE_LEVEL_MODULE(3)
