#include "rt/tween.h"
