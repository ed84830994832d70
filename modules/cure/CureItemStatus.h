#pragma once
// What a spot is doing.

class CureItemStatus {
  public:
    CureItemStatus() = delete;

    // At rest: untouched, paused where a tool left it, or reset to frame 1.
    static constexpr const char* NORMAL = "normal";
    // Caught and playing its cleaning frames; further catches are ignored.
    static constexpr const char* CLEANING = "cleaning";
    // On its last frame; tools no longer catch it.
    static constexpr const char* CLEANED = "cleaned";
};
