#pragma once
// The units every scene and panel of a level places things in: W and H, the design width and
// height (375 and 512); d, the screen's density factor; and sh(v), a length of v device points
// in design units, measured on the vertical axis (the scenes use it for offsets from the
// horizontal edges too). A scene lies at the stage's origin, unscaled, so stage coordinates
// are scene coordinates.
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"

namespace pramvale::units {

inline double W() {
    return GameInfo::stageOriginalWidth;
}
inline double H() {
    return GameInfo::stageOriginalHeight;
}
inline double d() {
    return GameInfo::dpiScaleFactor;
}
inline double sh(double points) {
    return LayoutUtils::screenHeightToFlashHeight(points);
}

}  // namespace pramvale::units
