#pragma once
// Plays the shared flash clip once over an element: centred on the element's stage bounds,
// fitted to it (or at a given scale), on top of the stage, never in the way of taps. The
// behaviour detaches itself when the clip shows its last frame. On an element that is not on
// the stage it shows nothing and stays attached.
#include <memory>
#include <optional>

#include "property/inner/PropertyBase.h"
#include "rt/clip.h"

class FlashEffectProperty : public PropertyBase {
  public:
    static constexpr double FIT_FACTOR = 1.2;

    explicit FlashEffectProperty(std::optional<double> scale = std::nullopt) : effectScale(scale) {}
    ~FlashEffectProperty() override;

    // None fits the clip to the element.
    std::optional<double> effectScale;
    // The flash clip while it plays.
    std::shared_ptr<rt::Clip> effect;

  protected:
    void init() override;
    void dispose() override;

  private:
    void onEffectFrame(rt::Event& event);
    void takeDownEffect();
};
