/*
 * Builds a dimmed cover and a sliding panel, and ties the panel's spots and tools to a CureModule.
 * The constructor does all the building and starts the drop, whose end calls arrive() to open the
 * panel to the pointer. After that the close button or the module's all-clean event leads to
 * startRemoval(), and the end of that slide tells the owner. Timers, tweens and child listeners
 * all run through work_.
 */
#include "design/BonePanel.h"

#include "design/ArtLookup.h"
#include "design/LevelContext.h"
#include "design/Units.h"
#include "layout/LayoutUtils.h"
#include "modules/cure/CureEvent.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/ToolItemProperty.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "rt/tween.h"

namespace pramvale {

namespace {
constexpr int TOOL_FLAGS =
    ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED | ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED;
}

BonePanel::BonePanel() {
    // The cover takes every press on the dimmed scene, so nothing beneath it can be used.
    maskSpr = rt::make<rt::Sprite>();
    auto fill = rt::make<rt::Shape>();
    fill->fillRect({0, 0, 100, 100}, 0x000000, COVER_ALPHA);
    maskSpr->addChild(fill);
    maskSpr->setWidth(units::W());
    maskSpr->setHeight(units::H());
    addChild(maskSpr);

    bonePanel = work_.context().createClip(symbol::BONE_PANEL);
    addChild(bonePanel);
    LayoutUtils::adjustSize(*bonePanel);
    bonePanel->setX(units::W() * 0.5);
    // Measured after adjustSize. A panel 400 high starts at y = -240; with its origin at
    // mid-height, its lower edge is then 40 above the screen.
    bonePanel->setY(-(bonePanel->height() * OUT_OF_SIGHT));
    setAnswersPointer(*bonePanel, false);

    rt::TweenOptions drop;
    drop.delay = DROP_DELAY_SECONDS;
    drop.ease = rt::Ease::BackOut;
    drop.onComplete = [this] { arrive(); };
    work_.tween(*bonePanel, DROP_SECONDS, {{rt::Prop::Y, units::H() * 0.5}}, drop);

    toolsMc = &child<rt::Container>(*bonePanel, "tools");
    dirtysMc = &child<rt::Container>(*bonePanel, "dirtys");
    auto& closeBtn = child(*bonePanel, "closeBtn");
    work_.listen(closeBtn, rt::events::CLICK, [this](rt::Event&) { startRemoval(); });
    PropertyManager::addProperty(&closeBtn, std::make_shared<ButtonProperty>());

    cureModule = std::make_unique<CureModule>();
    work_.listen(*cureModule, CureEvent::MODULE_ALL_DIRTY_CLEANED, [this](rt::Event&) { onAllClean(); });
    // Children with other names stay out of the care work.
    for (const auto& spot : dirtysMc->children())
        if (startsWithNoCase(spot->name(), "dirty"))
            cureModule->addCureItemUI(spot->as<rt::Clip>(), CureItemProperty::AUTO_CLEAN_WHEN_CATCHED);
    for (const auto& tool : toolsMc->children()) {
        if (!startsWithNoCase(tool->name(), "tool")) continue;
        auto* container = tool->as<rt::Container>();
        // The extra list ties tool2 to tool1; a child named tool3 would pass the prefix test yet
        // not be registered.
        if (tool->name() == "tool1")
            cureModule->addToolItemUI(container, TOOL_FLAGS);
        else if (tool->name() == "tool2")
            cureModule->addToolItemUI(container, TOOL_FLAGS, {"tool1"});
    }
}

BonePanel::~BonePanel() = default;

void BonePanel::arrive() {
    arrived_ = true;
    child<rt::Clip>(*bonePanel, "bootMc").gotoAndPlay(2);
    setAnswersPointer(*bonePanel, true);
}

void BonePanel::onAllClean() {
    dispatch(BONE_OVER);
    work_.after(LEAVE_DELAY_MS, [this] { startRemoval(); });
}

void BonePanel::startRemoval() {
    // Closing during the wait leaves the timer pending. Closed 100 ms in, the slide ends at 900
    // and the timer at 1200 stops here; closed at 900, the timer restarts the slide, which ends at
    // 2000.
    if (gone_) return;
    // A new slide takes the panel's height over from a slide under way, so it starts again
    // from where the panel is, with a full 0.8 s.
    rt::TweenOptions leave;
    leave.ease = rt::Ease::BackInOut;
    leave.onComplete = [this] {
        // Set before the event goes out, so its listeners find gone() true.
        gone_ = true;
        if (maskSpr->parent() == this) removeChild(maskSpr.get());
        dispatch(REMOVE_BONE_PANEL);
    };
    work_.tween(*bonePanel, LEAVE_SECONDS, {{rt::Prop::Y, -(bonePanel->height() * OUT_OF_SIGHT)}}, leave);
}

}  // namespace pramvale
