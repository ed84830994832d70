#pragma once
// What the advertising buttons share: an icon whose side is given in device points (larger on a
// pad), shown centred on the button's own origin, and a grey square that stands in for it in
// debug mode. The buttons decide what the icon is and when it shows.
#include <cstdint>

#include "rt/display.h"

class AdIconButton : public rt::Sprite {
  public:
    static constexpr int DEFAULT_ICON_SIZE = 50;  // device points; times 1.5 on a pad
    static constexpr double PAD_ICON_FACTOR = 1.5;
    static constexpr std::uint32_t DEBUG_COLOR = 0x999999;
    static constexpr double DEBUG_ALPHA = 0.8;
    static constexpr double BREATHE_FACTOR = 1.1;

    int iconSize() const { return _iconSize; }

    // The icon's side in design units on each axis, whatever is shown and whatever the scale;
    // writing them changes nothing.
    double width() const override;
    double height() const override;
    void setWidth(double) override {}
    void setHeight(double) override {}

  protected:
    // iconSize: the icon's side in device points; 0 or less takes the default.
    explicit AdIconButton(int iconSize);

    // False when the size is already this one.
    bool changeIconSize(int value);
    // The debug stand-in: a grey square of the icon's side, shown at once.
    void showDebugSquare();
    // Stretches o to w x h with its middle on the button's origin.
    static void fitCentred(rt::DisplayObject& o, double w, double h);

  private:
    int _iconSize;
};
