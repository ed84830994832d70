#pragma once
// Makes an element breathe for as long as it is attached: its scale shrinks by the factor over
// 1.2 s and grows back over 1.5 s, both with a quadratic in-out ease, again and again.
#include "property/inner/PropertyBase.h"

class BreatheProperty : public PropertyBase {
  public:
    static constexpr double SHRINK_SECONDS = 1.2;
    static constexpr double GROW_SECONDS = 1.5;

    explicit BreatheProperty(double factor = 1.1) : scaleFactor(factor) {}

    double scaleFactor;

  protected:
    void init() override;
    // Stops every tween of the element (other owners' too) and leaves it at its current scale.
    void dispose() override;

  private:
    void shrink();
    void grow();
};
