#pragma once
// A click sound at every pointer release over the element (wherever the press began). The
// element's size is never touched.
#include <memory>

#include "property/inner/PropertyBase.h"
#include "rt/sound.h"

class ClickSoundProperty : public PropertyBase {
  public:
    // Without a sound the shared default click sound is used.
    explicit ClickSoundProperty(std::shared_ptr<const rt::SoundData> clickSound = nullptr);

    std::shared_ptr<const rt::SoundData> clickSound;

  protected:
    void init() override;
    void dispose() override;

  private:
    void onRelease(rt::Event& event);
};
