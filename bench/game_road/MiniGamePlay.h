#pragma once
// A child playing the built left-right mini game inside the running game, by taps only: the
// prompt's button, then for each block the button of the side the lowest visible block points
// to. A first round can be lost on purpose (one wrong tap, then play again from the failure
// panel); the won round is left through the success panel's done button.
#include "Finger.h"

class LR004;

namespace road {

class MiniGamePlay {
  public:
    MiniGamePlay(Finger& finger, LR004& game) : finger_(finger), game_(game) {}

    // From the prompt to the success panel's done button.
    void play(bool loseFirst);

  private:
    void sortAll();

    Finger& finger_;
    LR004& game_;
};

}  // namespace road
