#pragma once
// The level's pop-ups are behaviours held under an id ("addClothesPanel", "addjuicerMc").
// These close the one held under an id, but only when it shows the given element, so that an
// object never closes a pop-up it did not open.
#include <string>

#include "rt/display.h"

namespace pramvale {

// With its closing animation. Returns whether there was such a pop-up.
bool closePopup(const std::string& id, const rt::DisplayObject& element);
// At once, cover and all: for an owner that is going away while its pop-up is open.
void takeDownPopup(const std::string& id, const rt::DisplayObject& element);

}  // namespace pramvale
