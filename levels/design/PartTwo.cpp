/*
 * Runs the second scene, in which four tools are used in a fixed order from a tray two screens
 * wide and the last tool opens a bone panel. Care module events drive it: the end of tool5 turns
 * the tray to its second page and the end of tool7 opens the panel. The scene is over only when
 * the module reports every spot clean and the panel reports its work done, in whichever order
 * these come. Two flags record those ends and a third lets the closing steps run once.
 */
#include "design/PartTwo.h"

#include "design/ArtLookup.h"
#include "design/BonePanel.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/SceneFrame.h"
#include "design/SneezeBreathing.h"
#include "design/Units.h"
#include "layout/LayoutUtils.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemProperty.h"
#include "property/PropertyManager.h"
#include "property/core/GetFreeProperty.h"
#include "rt/tween.h"

namespace pramvale {

namespace {
constexpr int HIDE_AND_RETIRE =
    ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED | ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED;
// The spot the bone panel stands for; it goes when the panel's work is done.
constexpr const char* BONE_SPOT = "dirty7_1";
}  // namespace

std::shared_ptr<PartTwo> PartTwo::create() {
    auto scene = rt::make<PartTwo>();
    scene->build();
    return scene;
}

PartTwo::PartTwo() = default;

PartTwo::~PartTwo() = default;

// Gives the button only while it is alive and still a child of this scene, so one that has been
// taken off the scene reads as null.
rt::DisplayObject* PartTwo::nextButton() const {
    auto next = nextBtn_.lock();
    return next && next->parent() == this ? next.get() : nullptr;
}

void PartTwo::build() {
    const double W = units::W(), H = units::H();
    SceneFrame::addBackground(*this, work_, symbol::BG2);

    body2 = work_.context().createClip(symbol::BODY2);
    LayoutUtils::adjustSize(*body2);
    body2->setPosition(W * 0.5, H * 0.5);
    addChild(body2);
    SneezeBreathing::of(work_.space()).start(*body2);

    toolMc2 = work_.context().createClip(symbol::TOOL_MC2);
    // Twice the screen width makes two pages, and onToolAllClean later moves the tray by one
    // screen width to turn the page.
    LayoutUtils::adjustWidthTo(*toolMc2, 2 * W);
    toolMc2->setPosition(W * 0.5, H + toolMc2->height());
    addChild(toolMc2);
    Musics::of(work_.space()).play(Musics::of(work_.space()).FX_PANEL);
    rt::TweenOptions rise;
    rise.delay = TRAY_RISE_DELAY_SECONDS;
    rise.ease = rt::Ease::BackOut;
    work_.tween(*toolMc2, TRAY_RISE_SECONDS, {{rt::Prop::Y, H}}, rise);

    homeBtn = SceneFrame::addHomeButtons(*this, work_, [this] {
                  SneezeBreathing::of(work_.space()).stop();
              }).homeBtn;

    addCareWork();
}

// Needs the mother and the tray already built, since their children become the spots and tools.
// Each tool names the one before it as its dependency, so the order is tool4, tool5, tool6, tool7.
void PartTwo::addCareWork() {
    cureModule = std::make_unique<CureModule>();
    work_.listen(*cureModule, CureEvent::TOOL_ALL_DIRTY_CLEANED, [this](rt::Event& e) {
        if (auto* cure = dynamic_cast<CureEvent*>(&e)) onToolAllClean(*cure);
    });
    work_.listen(*cureModule, CureEvent::MODULE_ALL_DIRTY_CLEANED, [this](rt::Event&) { onAllClean(); });

    for (const auto& spot : body2->children()) {
        const std::string& name = spot->name();
        if (!startsWithNoCase(name, "dirty")) continue;
        int flags = CureItemProperty::AUTO_CLEAN_WHEN_CATCHED;
        // A prefix test that, unlike the one above, minds letter case: "dirty7_1" gets both flags,
        // "dirty5_1" only the first. The reset lets tool7's spots be worked again if the bone
        // panel is closed early.
        if (name.rfind("dirty7", 0) == 0) flags |= CureItemProperty::RESET_WHEN_CLEANED;
        cureModule->addCureItemUI(spot->as<rt::Clip>(), flags);
    }

    // A copy: registering a tool may reorder the tray's children.
    const auto tools = toolMc2->children();
    for (const auto& tool : tools) {
        if (auto* clip = tool->as<rt::Clip>()) clip->gotoAndStop(1);
        auto* container = tool->as<rt::Container>();
        const std::string& name = tool->name();
        if (name == "tool4") {
            cureModule->addToolItemUI(container, ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED);
        } else if (name == "tool5") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE, {"tool4"});
        } else if (name == "tool6") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE, {"tool5"});
        } else if (name == "tool7") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE, {"tool6"});
            PropertyManager::addProperty(
                container, std::make_shared<GetFreeProperty>(childPtr(*container, "getfree_mc")));
        }
    }
}

void PartTwo::onToolAllClean(CureEvent& event) {
    if (event.toolItem() == nullptr) return;
    const std::string& tool = event.toolItem()->ui()->name();
    if (tool == "tool5") {
        // Over to the second page; the tray takes no presses while it moves.
        setAnswersPointer(*toolMc2, false);
        rt::TweenOptions slide;
        slide.delay = PAGE_DELAY_SECONDS;
        slide.ease = rt::Ease::BackOut;
        slide.onComplete = [this] { setAnswersPointer(*toolMc2, true); };
        // The target is worked out now, from the tray's present x: with W = 1000 it goes from 500
        // to -500. Presses stay off through the delay as well as the slide.
        work_.tween(*toolMc2, PAGE_SECONDS, {{rt::Prop::X, toolMc2->x() - units::W()}}, slide);
    } else if (tool == "tool7") {
        openBone();
    }
}

void PartTwo::openBone() {
    // tool7 can finish its spots more than once because they reset, so a report is ignored while a
    // panel is open or after the bone work is done.
    if (isEndBone || bonePanel) return;
    bonePanel = rt::make<BonePanel>();
    addChild(bonePanel);
    work_.listen(*bonePanel, BonePanel::BONE_OVER, [this](rt::Event&) { onBoneOver(); });
    work_.listen(*bonePanel, BonePanel::REMOVE_BONE_PANEL, [this](rt::Event&) { onBoneRemoved(); });
}

// If the spots are finished first, this only sets its flag and onBoneOver ends the scene; if the
// bone work came first, the scene ends here.
void PartTwo::onAllClean() {
    isEndWhole = true;
    if (isEndBone) endIfDone();
}

// Setting isEndBone here is what stops onBoneRemoved from making tool7 usable again. The panel
// itself stays up until it sends its remove event.
void PartTwo::onBoneOver() {
    if (ToolItem* tool7 = cureModule->getToolItemByName("tool7")) tool7->setAvailable(false);
    if (CureItem* spot = cureModule->getCureItemByName(BONE_SPOT)) spot->ui()->setVisible(false);
    isEndBone = true;
    if (isEndWhole) endIfDone();
}

void PartTwo::onBoneRemoved() {
    // Emptying the member lets openBone make a new panel. The local pointer keeps the old one
    // alive to the end of this function, which is called from one of that panel's own events.
    auto panel = std::move(bonePanel);
    bonePanel.reset();
    if (panel) {
        work_.unlisten(*panel, BonePanel::BONE_OVER);
        work_.unlisten(*panel, BonePanel::REMOVE_BONE_PANEL);
        if (panel->parent() == this) removeChild(panel.get());
    }
    // Closed before its work was done: tool7 can be used again, and its next round of spots
    // opens a new panel, so the scene never ends up with no way on.
    if (!isEndBone)
        if (ToolItem* tool7 = cureModule->getToolItemByName("tool7")) tool7->setAvailable(true);
}

void PartTwo::endIfDone() {
    // Both callers can get here, and the module may report all clean again after a reset; a second
    // pass would add another Next button.
    if (ended_) return;
    ended_ = true;
    rt::TweenOptions leave;
    leave.delay = TRAY_LEAVE_DELAY_SECONDS;
    work_.tween(*toolMc2, TRAY_LEAVE_SECONDS, {{rt::Prop::Y, units::H() + toolMc2->height()}}, leave);
    // Requested at once, without waiting for the tray to leave.
    nextBtn_ = SceneFrame::addNextButton(*this, work_, work_.context().names().partTwoOver(),
                                         [this] { SneezeBreathing::of(work_.space()).stop(); });
}

}  // namespace pramvale
