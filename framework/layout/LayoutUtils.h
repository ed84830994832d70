#pragma once
// Conversions between device pixels and design units on each axis, and corrections that let an
// element keep its drawn proportions although the design area is stretched unequally (see
// GameInfo::stageScaleX/Y). Each formula is evaluated left to right as written, which fixes
// the floating-point results.
#include <map>
#include <optional>
#include <string>

#include "layout/GameObjInfo.h"
#include "rt/geometry.h"

namespace rt {
class DisplayObject;
}

class LayoutUtils {
  public:
    static double screenWidthToFlashWidth(double w);
    static double screenHeightToFlashHeight(double h);
    static double flashWidthToScreenWidth(double w);
    static double flashHeightToScreenHeight(double h);
    static double screenXToFlashX(double x);
    static double screenYToFlashY(double y);
    static double flashXToScreenX(double x);
    static double flashYToScreenY(double y);

    // Shrinks the more stretched axis so the element shows at its design size times the
    // smaller stretch on both axes.
    static void adjustSize(rt::DisplayObject& element);
    // Undoes adjustSize.
    static void resetSize(rt::DisplayObject& element);
    // Exactly this many design units wide (or high), the other axis corrected.
    static void adjustWidthTo(rt::DisplayObject& element, double width);
    static void adjustHeightTo(rt::DisplayObject& element, double height);
    // Fits the element into the rectangle (in its parent's units), corrected and centred.
    static void adjustSizeToRec(rt::DisplayObject& element, const rt::Rect& rectangle);

    static void setGameObjInfo(const std::string& name, int offsetX = 0, int offsetY = 0, double scale = 1,
                               int rotation = 0);
    static std::optional<GameObjInfo> getGameObjInfo(const std::string& name);
    // Places the element by the layout of that name; without one the element is left as it is.
    static void setConfigInfo(rt::DisplayObject& element, const std::string& name);

    // Screen edges in device pixels, less the margin, truncated toward zero.
    static int getStateTop(int margin = 0);
    static int getStateLeft(int margin = 0);
    static int getStateBottom(int margin = 0);
    static int getStateRight(int margin = 0);
    static int getStateCenterX(int margin = 0);
    static int getStateCenterY(int margin = 0);

  private:
    static inline std::map<std::string, GameObjInfo> _uiInfoMap;
};
