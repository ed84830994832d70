#pragma once
// The music on/off switch: a two-frame clip (frame 1 music on, frame 2 music off) whose taps
// silence or restore every module's background track for the rest of the run. All switches
// share one state, so tapping one sets every other one to the same frame. Effects and click
// sounds are not affected, and nothing is stored.
#include <memory>
#include <vector>

#include "property/core/ToggleButtonProperty.h"

class SoundControllerButtonProperty : public ToggleButtonProperty {
  public:
    static constexpr const char* NOT_TWO_FRAMES_MESSAGE = "声音控制按钮必须是两帧的剪辑";

    SoundControllerButtonProperty();
    ~SoundControllerButtonProperty() override;

    // Every attached switch, in the order of attachment.
    static std::vector<std::shared_ptr<SoundControllerButtonProperty>> ALL_PROPERTIES();
    // Music off; starts false in every run.
    static bool mute();

    // Tests only: music on and no switches listed.
    static void resetForTests();

  protected:
    // Raises std::logic_error with NOT_TWO_FRAMES_MESSAGE when the element is not a clip of
    // exactly two frames; nothing else happens then.
    void init() override;
    void dispose() override;

  private:
    static void applyMute(bool value);
    void onChange(rt::Event& event);
};
