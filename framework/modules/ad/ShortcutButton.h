#pragma once
// A placeholder where a home-screen shortcut button once stood: it shows nothing, takes no
// pointer input and talks to nobody. The start screen places it and lines another button up
// with it.
#include <string>

#include "rt/display.h"

class ShortcutButton : public rt::Sprite {
  public:
    static constexpr int ICON_SIZE = 45;

    // The size is ignored.
    explicit ShortcutButton(int size = ICON_SIZE);

    void useRemoteAssets(const std::string& url);
    int iconSize() const { return ICON_SIZE; }
};
