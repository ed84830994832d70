#pragma once
// Shows an element as a modal pop-up on the stage: a black cover at alpha 0.6 over the whole
// design area, the element centred in a new container fitted to a share of the design size,
// grown in over 0.6 s with an optional sound, and the banner advertisement hidden while it is
// open. Closing (removal through the registry, the element sending "close", or a tap on the
// cover when asked for) shrinks and fades it over 0.3 s; the element leaves the stage with its
// container and is not given back to its former parent.
#include <memory>

#include "property/inner/PropertyBase.h"
#include "rt/display.h"
#include "rt/sound.h"

class PopupProperty : public PropertyBase {
  public:
    static constexpr const char* CLOSE = "close";
    static constexpr double COVER_ALPHA = 0.6;
    static constexpr double OPEN_SECONDS = 0.6;
    static constexpr double CLOSE_SECONDS = 0.3;
    static constexpr double CLOSE_SCALE = 0.3;

    explicit PopupProperty(bool removeWhenClickOutside = false,
                           std::shared_ptr<const rt::SoundData> sound = nullptr, double scaleNum = 0.6);

    bool removeWhenClickOutside;
    // Played once when the pop-up opens.
    std::shared_ptr<const rt::SoundData> sound;
    // The share of the design width or height the pop-up fills.
    double scaleNum;
    // Whether the banner was visible when the pop-up opened (only then is it shown again).
    bool bannerAdVisible = false;

    // The cover and the container while they are on the stage (opening, open or closing).
    std::shared_ptr<rt::Sprite> mask() const { return mask_.lock(); }
    std::shared_ptr<rt::Sprite> uiContainer() const { return uiContainer_.lock(); }

  protected:
    void init() override;
    void dispose() override;

  private:
    void onClose(rt::Event& event);
    void onCoverClick(rt::Event& event);

    // The stage owns both; a finished closing leaves them empty.
    std::weak_ptr<rt::Sprite> mask_;
    std::weak_ptr<rt::Sprite> uiContainer_;
};
