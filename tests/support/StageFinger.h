#pragma once
// A child's finger on a headless game: it presses only where a press really reaches a thing (a
// pop-up or an advertisement over it hides it) and lets game time pass frame by frame until
// something has happened. Positions come from the art as it is drawn, so the same play works on
// stand-in art and on every level's own pack, whatever the frame rate of the game.
#include <cstdint>
#include <functional>
#include <optional>

#include "rt/display.h"
#include "rt/headless.h"

namespace scene_play {

// Where a display object's origin, or the centre of its box, lies on the stage.
inline rt::Point originOf(const rt::DisplayObject& o) {
    return o.localToStage({0, 0});
}
inline rt::Point centreOf(const rt::DisplayObject& o) {
    return o.stageBounds().center();
}

class StageFinger {
  public:
    explicit StageFinger(rt::Headless& game) : game_(game) {}
    StageFinger(const StageFinger&) = delete;
    StageFinger& operator=(const StageFinger&) = delete;

    // Frames pass until the condition holds, at most maxMs of game time; false if it never did.
    bool waitFor(const std::function<bool()>& condition, std::int64_t maxMs = 10000);

    // Whether a press at p reaches o (o itself or something inside it).
    bool reaches(rt::Point p, const rt::DisplayObject& o);
    // A point of the design area where a press reaches o: the centre of its box if that will
    // do, else the first of a grid over the box.
    std::optional<rt::Point> pointOn(const rt::DisplayObject& o);
    bool answers(const rt::DisplayObject& o) { return pointOn(o).has_value(); }

    // Presses and lets go on the object, a frame after each.
    void click(const rt::DisplayObject& o);
    // The same once a press reaches the object (a closing pop-up's cover goes, a slide ends),
    // waiting at most maxMs of game time.
    void clickWhenAnswering(const rt::DisplayObject& o, std::int64_t maxMs = 2000);

  protected:
    rt::Headless& game_;
};

}  // namespace scene_play
