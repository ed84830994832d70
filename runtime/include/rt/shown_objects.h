#pragma once
// What a scripted player outside the program needs to find the controls: every named object that
// shows on the stage now, with its path of names and the box of what it draws on the screen.
// Programs that offer it write the list to a file when asked by a signal, so normal play pays
// nothing for it.
#include <csignal>
#include <string>
#include <vector>

#include "rt/event.h"
#include "rt/geometry.h"

namespace rt {

class Stage;

struct ShownObject {
    std::string path;  // names from the stage down, '/'-separated; unnamed objects left out
    // In screen pixels: the box of what the object and its descendants draw; for an object that
    // draws nothing itself or beneath it (a marker, a see-through touch area), its bounds.
    Rect box;
    bool drawn = false;            // whether the box is of drawn pixels
    int frame = 0;                 // a clip's current frame; 0 for anything else
    bool answersAtCentre = false;  // a press at the box's centre picks this object or one inside it
};

// Named objects that are visible with every ancestor, in drawing order (a parent before its
// children). Objects and subtrees at alpha 0 are listed as not drawn, the parts of a masked
// container only where the mask lets them show. pixelsX and pixelsY are the screen's pixels per
// stage unit.
std::vector<ShownObject> shownObjects(Stage& stage, double pixelsX, double pixelsY);

// One line per object, tab-separated: path, then x, y, width and height rounded to pixels, 1 or
// 0 for drawn, the frame, and 1 or 0 for answering at the centre.
std::string describeShownObjects(Stage& stage, double pixelsX, double pixelsY);

// While alive: after the process receives SIGUSR1, the next frame writes describeShownObjects to
// the file (whole, replacing it at once, so a reader never sees half a list).
class ShownObjectsOnSignal {
  public:
    ShownObjectsOnSignal(Stage& stage, std::string path, double pixelsX, double pixelsY);
    ~ShownObjectsOnSignal();
    ShownObjectsOnSignal(const ShownObjectsOnSignal&) = delete;
    ShownObjectsOnSignal& operator=(const ShownObjectsOnSignal&) = delete;

    // Writes the file now; false when it cannot be written.
    bool write() const;

  private:
    void onFrame(Event&);
    Stage& stage_;
    std::string path_;
    double pixelsX_, pixelsY_;
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace rt
