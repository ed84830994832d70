#include "rt/display.h"
