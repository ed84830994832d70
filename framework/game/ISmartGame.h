#pragma once
// Marks a mini game's document. It adds nothing, and nothing tests for it.
class ISmartGame {
  public:
    virtual ~ISmartGame() = default;
};
