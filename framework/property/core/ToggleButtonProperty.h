#pragma once
// A button with an on/off state flipped by each click. An element that is a clip shows frame 2
// while the state is set and frame 1 otherwise; every change sends the change event ("change",
// not bubbling), which the element hears first.
#include "property/core/ButtonProperty.h"

class ToggleButtonProperty : public ButtonProperty {
  public:
    explicit ToggleButtonProperty(std::shared_ptr<const rt::SoundData> sound = nullptr, bool toggled = false);

    bool toggled() const { return _toggled; }
    // Setting the current value does nothing.
    void setToggled(bool value);

  protected:
    void init() override;
    void dispose() override;

    bool _toggled;

  private:
    void onClick(rt::Event& event);
    void showState();
};
