#pragma once
// Press feel for a button: the element shrinks to 0.8 of its size while pressed and springs
// back with a click sound at the next release anywhere on the stage. It does not perform the
// button's action; the owner listens for clicks on the element for that.
#include <cmath>
#include <limits>
#include <memory>

#include "property/inner/PropertyBase.h"
#include "rt/sound.h"
#include "rt/stage.h"

class ButtonProperty : public PropertyBase {
  public:
    static constexpr double PRESS_SCALE = 0.8;
    static constexpr double PRESS_SECONDS = 0.2;
    static constexpr double RELEASE_SECONDS = 0.3;

    // Without a sound the shared default click sound is used.
    explicit ButtonProperty(std::shared_ptr<const rt::SoundData> clickSound = nullptr);

    // Played once at every release that ends a press; none plays nothing.
    std::shared_ptr<const rt::SoundData> clickSound;
    // The element's size at the first press, kept for the behaviour's life, so that layout
    // applied after the attach is what the button returns to.
    double originalWidth = std::numeric_limits<double>::quiet_NaN();
    double originalHeight = std::numeric_limits<double>::quiet_NaN();

  protected:
    void init() override;
    void dispose() override;

  private:
    void onPress(rt::Event& event);
    void onStageRelease(rt::Event& event);
    void stopWaitingForRelease();

    // The stage we listen on for the release of a pending press.
    rt::Stage* releaseStage_ = nullptr;
    std::weak_ptr<const void> releaseStageLife_;
};
