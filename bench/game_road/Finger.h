#pragma once
// A scripted child's finger on the headless game: it finds things by name, presses only where a
// press really reaches them (an advertisement or a pop-up over a thing hides it), drags, and
// lets game time pass frame by frame through the frame meter, so that every frame is drawn and
// timed as in the window. Every wait has a limit; something that never comes stops the road
// with a RoadStopped that says what was awaited.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "FrameMeter.h"
#include "rt/display.h"
#include "rt/headless.h"

namespace road {

struct RoadStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The first object of this name under root, depth first, bottom child first.
rt::DisplayObject* findNamed(const rt::DisplayObject& root, const std::string& name);
// The same, or a RoadStopped.
rt::DisplayObject& need(const rt::DisplayObject* root, const std::string& name);

class Finger {
  public:
    static constexpr std::int64_t PATIENCE_MS = 4000;

    Finger(rt::Headless& app, FrameMeter& meter) : app_(app), meter_(meter) {}

    rt::Stage& stage() { return app_.stage(); }
    std::int64_t now() const { return app_.loop().now(); }

    // Game time, one frame at a time.
    void frames(int n = 1);
    void wait(std::int64_t ms);
    void waitFor(const std::function<bool()>& condition, const std::string& what,
                 std::int64_t maxMs = PATIENCE_MS);

    // A point of the design area where a press reaches o (o or something inside it): the centre
    // of its box if that will do, else the point of a grid over the box nearest its centre.
    std::optional<rt::Point> pointOn(const rt::DisplayObject& o);
    bool answers(const rt::DisplayObject& o) { return pointOn(o).has_value(); }
    // Waits until a press reaches o, then presses and lets go with a frame after each.
    void click(const rt::DisplayObject& o, std::int64_t maxMs = PATIENCE_MS);
    // The same with no frame between press and release.
    void tap(const rt::DisplayObject& o, std::int64_t maxMs = PATIENCE_MS);
    // Holds o and moves it round a circle of this radius for the given number of frames, then
    // lets go where it was taken.
    void circle(const rt::DisplayObject& o, double radius, int frames);

    void press(rt::Point p) { app_.press(p); }
    void move(rt::Point p) { app_.move(p); }
    void release(rt::Point p) { app_.release(p); }
    rt::Point pointer() const { return app_.stage().pointer(); }

  private:
    bool reaches(rt::Point p, const rt::DisplayObject& o);
    rt::Point reachablePoint(const rt::DisplayObject& o, std::int64_t maxMs);

    rt::Headless& app_;
    FrameMeter& meter_;
};

}  // namespace road
