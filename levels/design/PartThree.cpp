/*
 * Lays out the third scene and then moves it along purely by callbacks: presses, care module
 * events and the ends of tweens. The build order matters, since the care work registers spots and
 * tools out of the mother and trays made before it. Tools are opened and held back through their
 * availability in the care module, while a counter and two flags remember how far the play has
 * come. Listeners and tweens go through the scene's work object, and breathing is looked up by
 * module space, so it is stopped explicitly wherever the scene needs it still.
 */
#include "design/PartThree.h"

#include "design/ArtLookup.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/SceneFrame.h"
#include "design/SneezeBreathing.h"
#include "design/Units.h"
#include "layout/LayoutUtils.h"
#include "modules/cure/CureItem.h"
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
// Must equal the number of tool names counted together in onToolAllClean; with a larger value the
// bottom tray would never leave.
constexpr int BOTTOM_TOOLS = 3;
}  // namespace

std::shared_ptr<PartThree> PartThree::create() {
    auto scene = rt::make<PartThree>();
    scene->build();
    return scene;
}

PartThree::PartThree() = default;

PartThree::~PartThree() = default;

void PartThree::build() {
    const double W = units::W(), H = units::H();
    SceneFrame::addBackground(*this, work_, symbol::BG3);

    body3 = work_.context().createClip(symbol::BODY3);
    LayoutUtils::adjustSize(*body3);
    body3->setPosition(W * 0.5, H * 0.5);
    addChild(body3);
    body = childPtr<rt::Clip>(*body3, "body");
    // Read once, before any swelling, because swell() shrinks the body back to these sizes. Read
    // during a swell, they would make the enlarged size permanent.
    bodyW = body->width();
    bodyH = body->height();

    // Added after the mother so that it covers her, and before the trays so that they are not
    // hidden behind it. It rests on frame 1 until tool8 plays it from frame 2.
    boxMc = work_.context().createClip(symbol::BOX_MC);
    addChild(boxMc);
    boxMc->gotoAndStop(1);
    boxMc->setPosition(W * 0.5, H * 0.5);
    LayoutUtils::adjustHeightTo(*boxMc, H);

    SneezeBreathing::of(work_.space()).start(*body3);

    addTrays();
    homeBtn = SceneFrame::addHomeButtons(*this, work_, [this] {
                  SneezeBreathing::of(work_.space()).stop();
              }).homeBtn;
    addCareWork();
}

void PartThree::addTrays() {
    const double W = units::W(), H = units::H();
    Musics& musics = Musics::of(work_.space());

    toolMc3 = work_.context().createClip(symbol::TOOL_MC3);
    LayoutUtils::adjustHeightTo(*toolMc3, H * 0.6);
    // Both ends of the slide come from the width, so the tray is sized first. A tray 200 wide
    // starts at x = -200 and comes to rest at x = 100.
    toolMc3->setPosition(-toolMc3->width(), H * 0.5);
    addChild(toolMc3);
    musics.play(musics.FX_PANEL);
    rt::TweenOptions in;
    in.delay = LEFT_TRAY_IN_DELAY_SECONDS;
    in.ease = rt::Ease::BackOut;
    work_.tween(*toolMc3, TRAY_SECONDS, {{rt::Prop::X, toolMc3->width() * 0.5}}, in);

    toolMc4 = work_.context().createClip(symbol::TOOL_MC4);
    LayoutUtils::adjustWidthTo(*toolMc4, W);
    // Parked one tray height below its resting place: with H = 600 and a tray 150 high it waits at
    // y = 750 and later rises to 600. It ignores the pointer until that rise has finished.
    toolMc4->setPosition(W * 0.5, H + toolMc4->height());
    setAnswersPointer(*toolMc4, false);
    addChild(toolMc4);
}

// The listeners go on before anything is registered, so no event of the module can be missed.
// Handlers that need the tool or the spot get the event through a checked cast, and an event of
// another type is dropped.
void PartThree::addCareWork() {
    cureModule = std::make_unique<CureModule>();
    work_.listen(*cureModule, CureEvent::TOOL_ALL_DIRTY_CLEANED, [this](rt::Event& e) {
        if (auto* cure = dynamic_cast<CureEvent*>(&e)) onToolAllClean(*cure);
    });
    work_.listen(*cureModule, CureEvent::MODULE_ALL_DIRTY_CLEANED, [this](rt::Event&) { onAllClean(); });
    work_.listen(*cureModule, CureEvent::DIRTY_CATCHED, [this](rt::Event& e) {
        if (auto* cure = dynamic_cast<CureEvent*>(&e)) onCatch(*cure);
    });

    // Spots are found by name alone, in either letter case; other children of the mother are left
    // as plain art.
    for (const auto& spot : body3->children())
        if (startsWithNoCase(spot->name(), "dirty"))
            cureModule->addCureItemUI(spot->as<rt::Clip>(), CureItemProperty::AUTO_CLEAN_WHEN_CATCHED);

    // Every registration sets each tool to what its dependencies give, so tool9 and tool10,
    // which wait for nothing but the scene, are held back after each tray's registration.
    for (rt::Container* tray :
         {static_cast<rt::Container*>(toolMc3.get()), static_cast<rt::Container*>(toolMc4.get())}) {
        registerTray(*tray);
        for (const char* held : {"tool9", "tool10"})
            if (ToolItem* tool = cureModule->getToolItemByName(held)) tool->setAvailable(false);
    }
}

// Wires each child of a tray by its name; a child with an unlisted name is at most stopped on
// frame 1. The names in braces are the tools a tool waits for, which gives the order tool11,
// tool12, tool13. tool8 and the game icon are not registered as tools, so their presses are
// listened to directly.
void PartThree::registerTray(rt::Container& tray) {
    // A copy: registering a tool may reorder the tray's children.
    const auto children = tray.children();
    for (const auto& item : children) {
        if (auto* clip = item->as<rt::Clip>()) clip->gotoAndStop(1);
        auto* container = item->as<rt::Container>();
        const std::string& name = item->name();
        if (name == "tool8") {
            work_.listen(*item, rt::events::PRESS, [this](rt::Event&) { onTool8Press(); });
        } else if (name == "tool9") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE);
            // The tool's art must be a container with a child named "getfree_mc", which is looked
            // up here.
            PropertyManager::addProperty(
                container, std::make_shared<GetFreeProperty>(childPtr(*container, "getfree_mc")));
        } else if (name == "tool10") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE);
        } else if (name == "tool11") {
            cureModule->addToolItemUI(container, ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED);
        } else if (name == "tool12") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE, {"tool11"});
        } else if (name == "tool13") {
            cureModule->addToolItemUI(container, HIDE_AND_RETIRE, {"tool12"});
            PropertyManager::addProperty(
                container, std::make_shared<GetFreeProperty>(childPtr(*container, "getfree_mc")));
        } else if (name == "game") {
            // The cast is not checked at run time, so the child named "game" must really be a
            // clip. It is kept because tool9's end shows it and a won game hides it.
            GameIconBtn = std::static_pointer_cast<rt::Clip>(item);
            GameIconBtn->setVisible(false);
            work_.listen(*item, rt::events::PRESS, [this](rt::Event&) { onIconPress(); });
        }
    }
}

void PartThree::onTool8Press() {
    // A second press would replay the box and start both tray moves again, so only the first one
    // counts.
    if (tool8Pressed_) return;
    tool8Pressed_ = true;
    Musics& musics = Musics::of(work_.space());
    child<rt::Clip>(*toolMc3, "tool8").gotoAndStop(2);
    boxMc->gotoAndPlay(2);
    musics.play(musics.FX_PANEL);

    // The slide out takes the tray over when it starts moving, from wherever the slide in has
    // brought it by then.
    rt::TweenOptions out;
    // Counted from the press, the left tray leaves at 0.8 s and is gone at 1.4 s; the bottom tray
    // then starts at 1.6 s, arrives at 2.2 s and only then takes presses. Chaining through
    // onComplete keeps the two trays from crossing.
    out.delay = LEFT_TRAY_OUT_DELAY_SECONDS;
    out.ease = rt::Ease::BackOut;
    out.onComplete = [this] {
        Musics& fx = Musics::of(work_.space());
        fx.play(fx.FX_PANEL);
        rt::TweenOptions up;
        up.delay = BOTTOM_TRAY_DELAY_SECONDS;
        up.ease = rt::Ease::BackOut;
        up.onComplete = [this] { setAnswersPointer(*toolMc4, true); };
        work_.tween(*toolMc4, TRAY_SECONDS, {{rt::Prop::Y, units::H()}}, up);
    };
    work_.tween(*toolMc3, TRAY_SECONDS, {{rt::Prop::X, -toolMc3->width()}}, out);
}

void PartThree::onToolAllClean(CureEvent& event) {
    if (event.toolItem() == nullptr) return;
    const std::string& tool = event.toolItem()->ui()->name();
    if (tool == "tool11" || tool == "tool12" || tool == "tool13") {
        // The test is for equality, so the tray is sent away once: the count runs 1, 2, 3 and
        // fires at 3, and a later report would make it 4 and do nothing.
        if (++tool4McInt == BOTTOM_TOOLS) bottomTrayDone();
    } else if (tool == "tool9") {
        GameIconBtn->setVisible(true);
        // Registration stopped the icon on frame 1, so it has to be set playing as well as made
        // visible.
        GameIconBtn->gotoAndPlay(1);
    } else if (tool == "tool10") {
        body->gotoAndStop(2);
    }
}

// The bottom tray returns to its parking place, 0.8 s in all, before the left tray moves. tool9,
// held back since registration, becomes available as the left tray starts its way back, not when
// it arrives.
void PartThree::bottomTrayDone() {
    Musics& musics = Musics::of(work_.space());
    musics.play(musics.FX_PANEL);
    rt::TweenOptions down;
    down.delay = BOTTOM_TRAY_DELAY_SECONDS;
    down.ease = rt::Ease::BackOut;
    down.onComplete = [this] {
        Musics& fx = Musics::of(work_.space());
        fx.play(fx.FX_PANEL);
        rt::TweenOptions back;
        back.ease = rt::Ease::BackOut;
        work_.tween(*toolMc3, TRAY_SECONDS, {{rt::Prop::X, toolMc3->width() * 0.5}}, back);
        if (ToolItem* tool9 = cureModule->getToolItemByName("tool9")) tool9->setAvailable(true);
    };
    work_.tween(*toolMc4, TRAY_SECONDS, {{rt::Prop::Y, units::H() + toolMc4->height()}}, down);
}

void PartThree::onCatch(CureEvent& event) {
    if (event.cureItem() != nullptr && event.cureItem()->ui()->name() == SWELL_SPOT) swell();
}

// Breathing stops first and resumes only after the shrink, so it does not run during the swell.
// The swell ends 0.9 s after the catch and the shrink at 1.6 s. The swell sets an absolute scale
// while the shrink aims at the stored sizes: a body 200 wide at scale 1 grows to 260 and returns
// to 200.
void PartThree::swell() {
    SneezeBreathing::of(work_.space()).stop();
    rt::TweenOptions grow;
    grow.delay = SWELL_DELAY_SECONDS;
    grow.onComplete = [this] {
        rt::TweenOptions shrink;
        shrink.delay = SHRINK_DELAY_SECONDS;
        shrink.onComplete = [this] { SneezeBreathing::of(work_.space()).start(*body3); };
        work_.tween(*body, SHRINK_SECONDS, {{rt::Prop::Width, bodyW}, {rt::Prop::Height, bodyH}}, shrink);
    };
    work_.tween(*body, SWELL_SECONDS, {{rt::Prop::ScaleX, SWELL_SCALE}, {rt::Prop::ScaleY, SWELL_SCALE}},
                grow);
}

void PartThree::onIconPress() {
    // The icon can be pressed many times, and the flag keeps one listener instead of one for each
    // press. Listening starts before the request goes out, so even an immediate answer is heard.
    // The answer must be dispatched on this scene.
    if (!listensForSuccess_) {
        listensForSuccess_ = true;
        work_.listen(*this, scene_event::SUCCESS, [this](rt::Event&) { onSuccess(); });
    }
    dispatch(scene_event::LITTLE_GAME);
}

void PartThree::onSuccess() {
    GameIconBtn->setVisible(false);
    if (ToolItem* tool10 = cureModule->getToolItemByName("tool10")) tool10->setAvailable(true);
}

// The end event goes last, after the breathing has stopped, so nothing here touches the scene once
// its listeners have reacted.
void PartThree::onAllClean() {
    SneezeBreathing::of(work_.space()).stop();
    dispatch(work_.context().names().partThreeOver());
}

}  // namespace pramvale
