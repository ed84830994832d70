#pragma once
// The flags of a spot, combined with OR. The art adds the first two through "$" segments of the
// spot's instance name; the others come only from code.

class CureItemProperty {
  public:
    CureItemProperty() = delete;

    // Once caught, the spot plays on to its end after the tool leaves it (name segment 1).
    static constexpr int AUTO_CLEAN_WHEN_CATCHED = 1;
    // When cleaned, the spot goes back to frame 1 and can be cleaned again (name segment 2).
    static constexpr int RESET_WHEN_CLEANED = 2;
    // Every drag start of a tool that serves the spot puts the spot back to frame 1.
    static constexpr int RESET_WHEN_AIMED = 4;
    // While caught, the spot pauses when the pointer rests and goes on when it moves.
    static constexpr int STOP_CLEAN_WHEN_STAY = 8;
};
