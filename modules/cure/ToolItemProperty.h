#pragma once
// The flags of a tool, combined with OR. The art adds the first five through "$" segments of the
// tool's instance name, in this order; the last one comes only from code. On a catch the first
// of DISAPEAR, ZOOM_OUT and GO_BACK_WHEN_CATCHED that is set acts; HIDE acts besides.

class ToolItemProperty {
  public:
    ToolItemProperty() = delete;

    // The drag ends in place and the tool leaves its container at once.
    static constexpr int DISAPEAR_WHEN_CATCHED = 1;
    // A tool still held when a spot it caught is cleaned goes back home.
    static constexpr int GO_BACK_WHEN_CLEANED = 2;
    // The drag ends with the tool back home; it stays draggable.
    static constexpr int GO_BACK_WHEN_CATCHED = 4;
    // Once every spot it serves has been cleaned, the tool turns unavailable.
    static constexpr int UNAVAILABLE_WHEN_ALL_CLEANED = 8;
    // The tool flies onto the spot, shrinking and fading to nothing, then leaves its container.
    static constexpr int ZOOM_OUT_WHEN_CATCHED = 16;
    // The tool hides (back home) until the spot is cleaned, then fades in.
    static constexpr int HIDE_UNTILL_CLEANED_WHEN_CATCHED = 32;
};
