#pragma once
// Timeline clips: containers with numbered frames (from 1) that play by themselves.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"

namespace rt {

// What the art says happens when the play head enters a frame.
struct FrameAction {
    enum class Kind { Stop, GotoAndPlay, GotoAndStop, Dispatch };
    Kind kind = Kind::Stop;
    int frame = 0;          // for the gotos
    std::string eventName;  // for Dispatch (a plain, non-bubbling event sent on the clip)

    static FrameAction stop() { return {Kind::Stop, 0, {}}; }
    static FrameAction gotoAndPlay(int frame) { return {Kind::GotoAndPlay, frame, {}}; }
    static FrameAction gotoAndStop(int frame) { return {Kind::GotoAndStop, frame, {}}; }
    static FrameAction dispatch(std::string eventName) { return {Kind::Dispatch, 0, std::move(eventName)}; }
};

// Where a timeline child sits on one frame.
struct Placement {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    bool operator==(const Placement&) const = default;
};

// Where an object stands now, and putting it where a placement says.
Placement readPlacement(const DisplayObject& o);
void writePlacement(DisplayObject& o, const Placement& p);

// Interpolation curves for tweened spans (shared with the tween manager).
enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, BackIn, BackOut, BackInOut, BounceOut };
double applyEase(Ease ease, double t);

// One child across the frames that hold it: one object for the whole life of the clip.
struct TimelineTrack {
    std::string name;  // instance name
    std::function<std::shared_ptr<DisplayObject>()> make;
    struct Span {
        int first = 1, last = 1;  // inclusive frame range
        Placement start;
        Placement end;  // used when tweened
        bool tweened = false;
        Ease ease = Ease::Linear;
    };
    std::vector<Span> spans;  // in frame order, not overlapping
};

struct Timeline {
    int frameCount = 1;
    std::vector<TimelineTrack> tracks;  // bottom first
    std::map<std::string, int> labels;
    std::map<int, std::vector<FrameAction>> actions;
};

// A clip plays once it is whole (a clip whose building throws never plays), whether it is in a
// shared_ptr or not (one on the stack plays too, reached through its life token).
class Clip : public Sprite {
  public:
    // A clip without a timeline has one empty frame.
    explicit Clip(std::shared_ptr<const Timeline> timeline = nullptr);
    ~Clip() override;

    int currentFrame() const { return frame_; }
    int totalFrames() const;
    bool isPlaying() const { return playing_; }
    std::string currentLabel() const;  // the label of the latest labelled frame at or before this one
    int frameOfLabel(const std::string& label) const;  // 0 when unknown

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    // Gotos clamp to 1..totalFrames, enter the frame at once and run its script in this call.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(const std::string& label);
    void nextFrame();
    void prevFrame();

    // Replaces whatever the frame does when entered (the art's actions or an earlier script).
    // An empty function leaves the frame doing nothing.
    void setFrameScript(int frame, std::function<void()> script);

    // Driven by the frame loop: when playing, moves the play head one frame (wrapping at the end)
    // without running the entered frame's script yet, and returns whether a frame was entered...
    bool advance();
    // ...the script runs here, after the frame events of the same tick. Also runs the script of
    // frame 1 still owed from construction. Does nothing when no script is owed.
    void runPendingScript();
    bool scriptPending() const { return scriptPending_; }

  private:
    struct TrackState {
        std::shared_ptr<DisplayObject> object;  // made once, kept for the clip's whole life
        int span = -1;                          // the span shown last, -1 when none
        Placement written;                      // as read back after the clip last wrote it
        bool hasWritten = false;
        bool takenOver = false;  // code moved it: the clip leaves its placement alone
    };
    void enterFrame(int frame);
    void applyFrame();
    void placeTrack(std::size_t track, const TimelineTrack::Span& span);
    std::size_t insertionIndex(std::size_t track) const;
    void runScript(int frame);
    void runActions(const std::vector<FrameAction>& actions);
    std::shared_ptr<const Timeline> timeline_;
    std::vector<TrackState> tracks_;
    std::map<int, std::function<void()>> scripts_;
    int frame_ = 1;
    bool playing_ = true;
    bool scriptPending_ = true;  // frame 1's script runs on the first tick after construction
    int scriptDepth_ = 0;        // nested frame entries from scripts and art gotos
    unsigned applySerial_ = 0;   // tells a frame application that a nested goto took over
};

}  // namespace rt
