#pragma once
// Marks on a drawn frame what a finger can press and where tools work, so touch areas can be
// checked by eye: picked points tinted, every marker box (hit_mc, spot boxes) outlined.
#include "rt/display.h"

namespace artview {

// `picture` shows `root`, which sits on `stage` at the view `view` (stage units → pixels).
void markTouchAreas(rt::Image& picture, rt::Stage& stage, const rt::DisplayObject& root,
                    const rt::Matrix& view);

}  // namespace artview
