#pragma once
// The small shared pictures and clips of the framework's art pack. Every call makes a new
// instance that the caller owns (adds to the display, plays, removes); nothing is kept. Raises
// rt::ArtError when the shared pack or the symbol cannot be used.
#include <memory>

#include "rt/clip.h"
#include "rt/display.h"

class UIAssets {
  public:
    UIAssets() = delete;

    static constexpr double CIRCLE_TIP_ALPHA = 0.7;

    static std::shared_ptr<rt::Container> lockImage();
    static std::shared_ptr<rt::Clip> loadingMC();
    // A clip marking a target, at alpha 0.7.
    static std::shared_ptr<rt::Clip> circleTip();
    static std::shared_ptr<rt::Container> fingerTapTip();
    // A one-shot flash that plays by itself; its users remove it at its last frame.
    static std::shared_ptr<rt::Clip> flashEffect();
};
