/*
 * Converts and corrects sizes with plain ratios read from GameInfo at each call, so GameInfo::init
 * must have run; before it the sizes are NaN and so are the conversions. The corrections multiply
 * one axis by the ratio of the two stretches, which cancels the unequal stretch when the element
 * is drawn. Named layouts live in one map shared by the whole process.
 */
#include "layout/LayoutUtils.h"

#include <algorithm>

#include "layout/GameInfo.h"
#include "rt/display.h"

namespace {
double W() {
    return GameInfo::stageOriginalWidth;
}
double H() {
    return GameInfo::stageOriginalHeight;
}
double SW() {
    return GameInfo::screenWidth;
}
double SH() {
    return GameInfo::screenHeight;
}
double sx() {
    return GameInfo::stageScaleX;
}
double sy() {
    return GameInfo::stageScaleY;
}
// Drops the fraction: 360.5 gives 360. Converting NaN to int is undefined, so the screen size must
// be known before the edge getters that use it are called.
int truncated(double v) {
    return static_cast<int>(v);
}
}  // namespace

// With a 1920 pixel screen and a design 960 wide, 100 pixels are 50 units.
double LayoutUtils::screenWidthToFlashWidth(double w) {
    return w / SW() * W();
}
double LayoutUtils::screenHeightToFlashHeight(double h) {
    return h / SH() * H();
}
double LayoutUtils::flashWidthToScreenWidth(double w) {
    return w / W() * SW();
}
double LayoutUtils::flashHeightToScreenHeight(double h) {
    return h / H() * SH();
}
double LayoutUtils::screenXToFlashX(double x) {
    return W() * (x / SW());
}
double LayoutUtils::screenYToFlashY(double y) {
    return H() * y / SH();
}
double LayoutUtils::flashXToScreenX(double x) {
    return x / W() * SW();
}
double LayoutUtils::flashYToScreenY(double y) {
    return y / H() * SH();
}

// With stretches 2 and 1.5, a 100 by 100 element becomes 75 wide and is drawn 150 by 150. The
// factor applies to the current size, so a second call would shrink it again.
void LayoutUtils::adjustSize(rt::DisplayObject& e) {
    if (sx() > sy())
        e.setWidth(e.width() * sy() / sx());
    else
        e.setHeight(e.height() * sx() / sy());
}

void LayoutUtils::resetSize(rt::DisplayObject& e) {
    if (sx() > sy())
        e.setWidth(e.width() / sy() * sx());
    else
        e.setHeight(e.height() / sx() * sy());
}

void LayoutUtils::adjustWidthTo(rt::DisplayObject& e, double width) {
    // Back to natural size first, so the new scale does not build on an old one.
    e.setScale(1);
    e.setScale(width / e.width());
    e.setHeight(e.height() * sx() / sy());
}

void LayoutUtils::adjustHeightTo(rt::DisplayObject& e, double height) {
    e.setScale(1);
    e.setScale(height / e.height());
    e.setWidth(e.width() * sy() / sx());
}

void LayoutUtils::adjustSizeToRec(rt::DisplayObject& e, const rt::Rect& rec) {
    // Measured in the element's own coordinates, so its present scale plays no part. Both sides
    // must be above zero, as they are divisors below.
    rt::Rect own = e.bounds(&e);
    // The smaller ratio makes both sides fit, and adjustSize then only shrinks, so the element
    // stays inside.
    e.setScale(std::min(rec.width / own.width, rec.height / own.height));
    adjustSize(e);
    double rx = e.width() / own.width;
    double ry = e.height() / own.height;
    double left = own.left() * rx, right = own.right() * rx;
    double top = own.top() * ry, bottom = own.bottom() * ry;
    // Taking off left allows for an origin that is not at the edge. In a 100 wide rectangle at x
    // 0, content from -20 to 20 at scale 1 gets x = 30 + 20 = 50 and covers 30 to 70.
    e.setX(rec.x + (rec.width - (right - left)) / 2 - left);
    e.setY(rec.y + (rec.height - (bottom - top)) / 2 - top);
}

void LayoutUtils::setGameObjInfo(const std::string& name, int offsetX, int offsetY, double scale,
                                 int rotation) {
    _uiInfoMap[name] = GameObjInfo{offsetX, offsetY, scale, rotation};
}

std::optional<GameObjInfo> LayoutUtils::getGameObjInfo(const std::string& name) {
    auto it = _uiInfoMap.find(name);
    if (it == _uiInfoMap.end()) return std::nullopt;
    return it->second;
}

void LayoutUtils::setConfigInfo(rt::DisplayObject& e, const std::string& name) {
    auto info = getGameObjInfo(name);
    if (!info) return;
    e.setX(info->offsetX);
    e.setY(info->offsetY);
    e.setScale(info->scale);
    // Position and scale are replaced but the turn is added, so applying a layout twice turns the
    // element twice.
    e.setRotation(e.rotation() + info->rotation);
}

int LayoutUtils::getStateTop(int margin) {
    return -margin;
}
int LayoutUtils::getStateLeft(int margin) {
    return -margin;
}
int LayoutUtils::getStateBottom(int margin) {
    return truncated(SH() - margin);
}
int LayoutUtils::getStateRight(int margin) {
    return truncated(SW() - margin);
}
int LayoutUtils::getStateCenterX(int margin) {
    return truncated(SW() / 2 - margin);
}
int LayoutUtils::getStateCenterY(int margin) {
    return truncated(SH() / 2 - margin);
}
