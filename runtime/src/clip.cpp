#include "rt/clip.h"
