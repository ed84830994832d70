#pragma once
// Tweens of display object properties over the loop's clock (seconds), stepped by the frame loop.
//
// When a tween starts (after its delay) it reads its start values and, unless it runs side by
// side, takes over the properties it shares with the object's running tweens: those go on with
// their other properties and still complete, and one left with none ends without its callback.
// A tween holds its object weakly and ends silently when the object is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "rt/clip.h"  // Ease

namespace rt {

class Clock;
class DisplayObject;

enum class Prop { X, Y, Width, Height, Alpha, ScaleX, ScaleY, Rotation };

struct TweenOptions {
    double delay = 0;           // seconds
    Ease ease = Ease::QuadOut;  // the default curve
    std::function<void()> onComplete{};
    // Run beside other tweens of the object without taking their properties over.
    bool sideBySide = false;
};

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    // Stops without completing; the values stay where they are.
    void stop();
    // Starts again from the beginning, delay included, reading start values anew when it starts.
    void restart();
    bool running() const { return state_ != State::Done; }
    // Still waiting for its delay to pass.
    bool waiting() const { return state_ == State::Waiting; }

  private:
    friend class TweenManager;
    enum class State { Waiting, Running, Done };
    std::weak_ptr<DisplayObject> target_;
    double duration_ = 0;  // seconds
    TweenOptions options_;
    std::vector<std::pair<Prop, double>> to_;
    std::vector<double> from_;
    std::vector<bool> owned_;   // false once a newer tween took the property over
    std::int64_t startAt_ = 0;  // ms: when the delay ends
    std::uint64_t order_ = 0;   // start order, for completing tweens of one tick
    State state_ = State::Done;
    bool callbackDue_ = false;  // reached its end; the callback runs once the tick's values are set
    class TweenManager* manager_ = nullptr;
};

class TweenManager {
  public:
    explicit TweenManager(const Clock& clock) : clock_(clock) {}
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens the object's properties to the given values over seconds. A tween without delay
    // starts at once (start values read now); its values move from the next step on.
    // The object must be owned by a shared_ptr (see rt::make).
    std::shared_ptr<Tween> to(DisplayObject& target, double seconds,
                              std::vector<std::pair<Prop, double>> props, TweenOptions options = {});
    // Stops every tween of the object. With complete, first brings them all to their end values,
    // then runs their callbacks in start order.
    void stopTweensOf(const DisplayObject& target, bool complete = false);
    bool isTweening(const DisplayObject& target) const;
    void step(std::int64_t now);
    std::size_t running() const;

  private:
    friend class Tween;
    void schedule(const std::shared_ptr<Tween>& t);
    void begin(Tween& t);
    const Clock& clock_;
    std::vector<std::shared_ptr<Tween>> tweens_;  // in start order
    std::uint64_t order_ = 0;
};

// Shorthands on the current loop.
std::shared_ptr<Tween> tweenTo(DisplayObject& target, double seconds,
                               std::vector<std::pair<Prop, double>> props, TweenOptions options = {});
void stopTweensOf(const DisplayObject& target, bool complete = false);

double readProp(const DisplayObject& o, Prop p);
void writeProp(DisplayObject& o, Prop p, double v);

}  // namespace rt
