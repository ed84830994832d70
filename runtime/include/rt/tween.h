#pragma once
// Tweens of display object properties over real time (seconds), stepped by the frame loop.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "rt/clip.h"  // Ease

namespace rt {

class DisplayObject;

enum class Prop { X, Y, Width, Height, Alpha, ScaleX, ScaleY, Rotation };

struct TweenOptions {
    double delay = 0;  // seconds
    Ease ease = Ease::QuadOut;  // the default curve
    std::function<void()> onComplete;
    // Run beside other tweens of the object without taking their properties over.
    bool sideBySide = false;
};

class Tween {
public:
    // Stops without completing; the values stay where they are.
    void stop();
    // Starts again from the beginning, delay included, reading start values anew.
    void restart();
    bool running() const { return state_ != State::Done; }

private:
    friend class TweenManager;
    enum class State { Waiting, Running, Done };
    std::weak_ptr<DisplayObject> target_;
    double duration_ = 0;  // seconds
    TweenOptions options_;
    std::vector<std::pair<Prop, double>> to_;
    std::vector<double> from_;
    std::vector<bool> owned_;  // false once a newer tween took the property over
    std::int64_t startAt_ = 0;  // ms: when the delay ends
    std::uint64_t order_ = 0;
    State state_ = State::Done;
    class TweenManager* manager_ = nullptr;
};

class TweenManager {
public:
    std::shared_ptr<Tween> to(DisplayObject& target, double seconds, std::vector<std::pair<Prop, double>> props,
                              TweenOptions options = {});
    // Stops every tween of the object. With complete, first brings them to their end values and
    // runs their callbacks in start order.
    void stopTweensOf(const DisplayObject& target, bool complete = false);
    bool isTweening(const DisplayObject& target) const;
    void step(std::int64_t now);
    std::size_t running() const;

private:
    friend class Tween;
    void start(const std::shared_ptr<Tween>& t, std::int64_t now);
    void begin(Tween& t);
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::uint64_t order_ = 0;
};

// Shorthands on the current loop.
std::shared_ptr<Tween> tweenTo(DisplayObject& target, double seconds, std::vector<std::pair<Prop, double>> props,
                               TweenOptions options = {});
void stopTweensOf(const DisplayObject& target, bool complete = false);

double readProp(const DisplayObject& o, Prop p);
void writeProp(DisplayObject& o, Prop p, double v);

}  // namespace rt
