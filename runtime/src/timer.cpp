#include "rt/timer.h"
