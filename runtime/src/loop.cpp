#include "rt/loop.h"
