/*
 * The constructor turns off pointer input for sprite and children; useRemoteAssets does nothing.
 */
#include "modules/ad/ShortcutButton.h"

ShortcutButton::ShortcutButton(int) {
    setTakesPointer(false);
    setChildrenTakePointer(false);
}

void ShortcutButton::useRemoteAssets(const std::string&) {}
