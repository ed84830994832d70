#pragma once
// A child playing a level's scenes through the stage only (press, move, release; never a
// handler): scene one's greeting, clothes, food bar, juicer, juice and scan; the care tools of
// scenes two and three and their panels; and each scene of a level document from its start to
// its Next (or, in scene three, to the mini-game icon and after it to the scene's end).
//
// The player works on the level whose module space it is given (a fixture's member, which may
// change as levels come and go) and reads the recording host only to check what a badge asks.
#include <memory>
#include <string>
#include <vector>

#include "StageFinger.h"
#include "design/Level.h"
#include "design/PartOne.h"
#include "host/RecordingHost.h"
#include "modules/cure/CureItem.h"
#include "modules/cure/CureModule.h"
#include "rt/clip.h"

class ModuleSpace;

namespace scene_play {

class ScenePlayer : public StageFinger {
  public:
    ScenePlayer(rt::Headless& game, std::shared_ptr<ModuleSpace>& space, RecordingHost& host)
        : StageFinger(game), space_(space), host_(host) {}

    // Scene one, made by the fixture or by the level (useSceneOne), with the reports of its
    // tray's arrival written to events.
    std::shared_ptr<pramvale::PartOne> scene;
    std::vector<std::string> events;

    rt::Container& tray() { return *scene->tray(); }
    rt::Clip& trayControl(const char* name) { return *tray().childAs<rt::Clip>(name); }
    rt::DisplayObject& motherPart(const char* name) { return *scene->mother()->childByName(name); }
    rt::DisplayObject& okButton();
    bool clothesOpen();
    bool juicerOpen();

    // The doctor's greeting: wait for the speech box, OK, wait for the tray.
    void greet();
    void chooseOutfit(const std::string& item);
    void openFoodBar();
    // The food bar's three wanted foods, paging to each, a badge's first press when shown.
    void feedThree();
    void feed(rt::DisplayObject& food, rt::Point mouth);
    // Drags a care tool so that its catching point comes over the spot, holds until the spot is
    // caught, lets go, and waits until the spot is clean.
    void dragToolOnto(rt::Container& tool, CureItem& spot);
    // The juicer: each fruit of its recipe into its slot, then the juicer's run.
    void makeJuice();
    // The juice on every spot it serves.
    void applyJuice();
    // The wand over the scan point, and the scan to its end.
    void scan();

    // Where a tool catches spots: the centre of its "hit_mc" if it has one, else its origin.
    static rt::Point catchPointOf(const rt::Container& tool);
    // Picks the tool up and brings it over the spot until it catches a spot (on the way it may
    // catch another one first, as a child's finger would), lets go, then waits until what it
    // caught is clean and the tool is back and fully shown (a hiding tool fades in).
    void treat(CureModule& care, const std::string& toolName, const std::string& spotName);
    // Every spot of the tool, by key, in the order the tool serves them.
    static std::vector<std::string> spotsOf(CureModule& care, const std::string& toolName);
    // Uses the tool on its spots, the first one not yet clean each time, until all are clean.
    void treatAll(CureModule& care, const std::string& toolName);
    // A first press on an item with a watch-an-ad badge: only the advertisement.
    void pressBadge(rt::DisplayObject& item) { click(item); }
    static std::string status(CureModule& care, const std::string& toolName);

    // The scenes of a level document, as a child plays them.
    void useSceneOne(pramvale::Level& level);
    // Scene one from the doctor to Next (a badged outfit chosen on the way).
    void playSceneOne(pramvale::Level& level);
    // Scene two from its tray to Next.
    void playSceneTwo(pramvale::Level& level);
    // Scene three up to its mini-game icon shown.
    void playSceneThreeToIcon(pramvale::Level& level);
    void pressIcon(pramvale::Level& level);
    // Scene three after the won mini game: tool10 on its spots.
    void finishSceneThree(pramvale::Level& level);
    // The clothes items that carry a watch-an-ad badge while the pop-up is open.
    static std::vector<std::string> badgedClothes();

  private:
    std::shared_ptr<ModuleSpace>& space_;
    RecordingHost& host_;
};

}  // namespace scene_play
