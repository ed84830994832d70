#pragma once
// A child playing one of the built levels inside the running game, through the stage only:
// scene one from the doctor's greeting to Next, scene two with its bone panel, scene three to
// the mini-game icon and, after the mini game, to its last spot. Positions come from the art
// as drawn, so the same play works on every level's pack. The road's measurements hook in at
// three moments of scene one: the food bar just risen, the juicer just opened, and the juicer
// running (from its last fruit to its last frame, the stretch its blade spins).
#include <functional>
#include <string>

#include "Finger.h"
#include "design/Level.h"
#include "design/PartOne.h"

namespace road {

class LevelPlay {
  public:
    using Moment = std::function<void(pramvale::PartOne& scene)>;
    // Called with the stretch to play through; it must call it once.
    using Stretch = std::function<void(pramvale::PartOne& scene, const std::function<void()>& play)>;

    LevelPlay(Finger& finger, pramvale::Level& level) : finger_(finger), level_(level) {}

    void playSceneOne(const Moment& foodBarOpen = {}, const Moment& juicerOpen = {},
                      const Stretch& juicerRuns = {});
    void playSceneTwo();
    // Until the mini-game icon shows, then a press on it.
    void playSceneThreeToIcon();
    void pressIcon();
    // After the mini game's win: the last tool on its spots.
    void finishSceneThree();
    // Scene one's home button, as soon as it answers.
    void leaveFromSceneOne();

  private:
    pramvale::PartOne& sceneOne();
    void greet();
    void chooseOutfit();
    void openFoodBar();
    void feedThree();
    void makeJuice(const Moment& juicerOpen, const Stretch& juicerRuns);
    void applyJuice();
    void scan();

    Finger& finger_;
    pramvale::Level& level_;
};

}  // namespace road
