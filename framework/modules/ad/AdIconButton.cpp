/*
 * Holds the icon's side in device points and derives the size in design units at each call.
 */
#include "modules/ad/AdIconButton.h"

#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"

// The default on a pad is 50 * 1.5 = 75. GameInfo must be filled before a button is built with the
// default size.
AdIconButton::AdIconButton(int size)
    : _iconSize(size > 0          ? size
                : GameInfo::isPad ? int(DEFAULT_ICON_SIZE * PAD_ICON_FACTOR)
                                  : DEFAULT_ICON_SIZE) {}

double AdIconButton::width() const {
    // Points become pixels, then units: 50 points at density 2 are 100 pixels, or 50 units when
    // 1920 pixels show 960 units.
    return LayoutUtils::screenWidthToFlashWidth(iconSize() * GameInfo::dpiScaleFactor);
}

double AdIconButton::height() const {
    return LayoutUtils::screenHeightToFlashHeight(iconSize() * GameInfo::dpiScaleFactor);
}

bool AdIconButton::changeIconSize(int value) {
    if (value == _iconSize) return false;
    _iconSize = value;
    return true;
}

void AdIconButton::showDebugSquare() {
    auto square = rt::make<rt::Shape>();
    const double side = iconSize();
    square->fillRect({-side / 2, -side / 2, side, side}, DEBUG_COLOR, DEBUG_ALPHA);
    addChild(square);
    setVisible(true);
}

void AdIconButton::fitCentred(rt::DisplayObject& o, double w, double h) {
    o.setWidth(w);
    o.setHeight(h);
    o.setPosition(-w / 2, -h / 2);
}
