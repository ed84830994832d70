#include "rt/stage.h"
