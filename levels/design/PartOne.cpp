/*
 * Runs the first scene from the mother's entrance to the Next button. The constructor builds the
 * art and its listeners; after that each step is started by the completion or event of the one
 * before: doctor, OK click, tray, clothes, food bar, juicer, juice, scan. Several of these steps
 * end in addScanning(), a gate that lets the scan begin only when the others are done. The oxygen
 * mask works beside this chain at any time. The scene's own tweens and listeners go through work_,
 * so stopping it silences the callbacks that capture this.
 */
#include "design/PartOne.h"

#include <cctype>
#include <stdexcept>

#include "UIAssets.h"
#include "design/ArtLookup.h"
#include "design/FoodBarPanel.h"
#include "design/JuicerPanel.h"
#include "design/LevelContext.h"
#include "design/Musics.h"
#include "design/PlayerGuide.h"
#include "design/Popups.h"
#include "design/Units.h"
#include "layout/LayoutUtils.h"
#include "modules/cure/ToolItem.h"
#include "modules/cure/ToolItemProperty.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/GetFreeProperty.h"
#include "property/core/PopupProperty.h"
#include "rt/stage.h"

namespace pramvale {

namespace {
constexpr double MOTHER_DELAY_SECONDS = 0.6;
constexpr double MOTHER_SECONDS = 0.6;
constexpr double DOCTOR_IN_DELAY_SECONDS = 0.3;
constexpr double DOCTOR_OUT_DELAY_SECONDS = 0.4;
constexpr double DOCTOR_SECONDS = 0.5;
constexpr double TRAY_IN_DELAY_SECONDS = 0.8;
constexpr double TRAY_IN_SECONDS = 0.5;
constexpr double TRAY_BACK_DELAY_SECONDS = 0.8;
// Used both as the name of a child of toolMc1 and as the key of the tool in cureModule, so the two
// must stay the same.
constexpr const char* JUICE_TOOL = "tool3";

Musics& musicsOf(LevelWork& work) {
    return Musics::of(work.space());
}
}  // namespace

PartOne::PartOne() {
    initUI();
}

PartOne::~PartOne() {
    // Stopped before the pop-up is taken down, so that nothing set off by that reaches a handler
    // of a scene being destroyed.
    work_.stop();
    // The clothes pop-up lies on the stage, outside the scene's tree: it goes with the scene.
    // (A wand or mask still dragged needs nothing: the stage holds what it drags weakly.)
    if (clothesPanel_) takeDownPopup(CLOTHES_POPUP_ID, *clothesPanel_);
}

void PartOne::initUI() {
    addBg();
    addActor();
    addTray();
    initBtnUI();
    // Comes after addActor and addTray because it walks the children of body1 and toolMc1.
    addDirtyAndTool();
}

void PartOne::addBg() {
    SceneFrame::addBackground(*this, work_, symbol::BG);
}

void PartOne::addActor() {
    body1 = work_.context().createClip(symbol::BODY1);
    addChild(body1);
    LayoutUtils::adjustSize(*body1);
    // The width is read after adjustSize, so the offset matches the size the clip really has.
    body1->setX(-body1->width());
    body1->setY(units::H() * 0.5);
    // This and foodRamMc point at children of body1 without owning them, so they are good only
    // while body1 keeps those children.
    clothesMc = &child<rt::Clip>(*body1, "clothes");
    foodRamMc = &child<rt::Clip>(*body1, "foodRamMc");
    foodRamMc->setVisible(false);
    rt::TweenOptions slideIn;
    slideIn.delay = MOTHER_DELAY_SECONDS;
    slideIn.ease = rt::Ease::BackOut;
    slideIn.onComplete = [this] { doctorEnters(); };
    work_.tween(*body1, MOTHER_SECONDS, {{rt::Prop::X, units::W() * 0.5}}, slideIn);
}

void PartOne::addTray() {
    toolMc1 = work_.context().createContainer(symbol::TOOL_MC1);
    addChild(toolMc1);
    LayoutUtils::adjustHeightTo(*toolMc1, units::H() * 0.75);
    toolMc1->setX(-toolMc1->width());
    toolMc1->setY(units::H() * 0.6);

    oxygen = work_.context().createClip(symbol::OXYGEN);
    addChild(oxygen);
    LayoutUtils::adjustSize(*oxygen);
    oxygen->gotoAndStop(1);
    // The mask's resting place. Both a missed release and the end of its use tween back to this
    // point.
    oxygenPoint = {units::W() - units::sh(OXYGEN_EDGE_POINTS * units::d()), units::H() * 0.7};
    oxygen->setPosition(oxygenPoint.x, oxygenPoint.y);
    work_.listen(*oxygen, rt::events::PRESS, [this](rt::Event&) { onOxygenPress(); });
}

void PartOne::initBtnUI() {
    auto buttons = SceneFrame::addHomeButtons(*this, work_);
    homeBtn = buttons.homeBtn;
    appStoreBtn_ = buttons.appStoreBtn;
}

void PartOne::addDirtyAndTool() {
    cureModule = std::make_unique<CureModule>();
    work_.listen(*cureModule, CureEvent::TOOL_ALL_DIRTY_CLEANED,
                 [this](rt::Event& e) { onToolAllDirtyCleaned(static_cast<CureEvent&>(e)); });
    auto spots = body1->children();
    // Every clip whose name begins with "dirty", in upper or lower case, becomes a spot to clean;
    // a child of another kind is passed over.
    for (auto& spot : spots)
        if (startsWithNoCase(spot->name(), "dirty"))
            if (auto* clip = spot->as<rt::Clip>()) cureModule->addCureItemUI(clip);

    auto controls = toolMc1->children();
    for (auto& control : controls) {
        const std::string& name = control->name();
        // The handler is stored on the control itself, so a shared pointer captured here would
        // make a cycle and keep the control alive.
        std::weak_ptr<rt::DisplayObject> weak = control;
        auto onPress = [this, weak](rt::Event&) {
            if (auto c = weak.lock()) onTrayPress(*c);
        };
        if (name == "tool1") {
            tool1Mc = &child<rt::Clip>(*toolMc1, name);
            work_.listen(*control, rt::events::PRESS, onPress);
            tool1Mc->gotoAndStop(1);
        } else if (name == "tool2") {
            tool2Mc = &child<rt::Clip>(*toolMc1, name);
            work_.listen(*control, rt::events::PRESS, onPress);
            // The food button starts on frame 2 and deaf to the pointer; chooseClothes() puts it
            // on frame 1 and wakes it.
            tool2Mc->gotoAndStop(2);
            setAnswersPointer(*tool2Mc, false);
        } else if (name == JUICE_TOOL) {
            // The juice gets no onTrayPress listener: cureModule handles it and reports through
            // TOOL_ALL_DIRTY_CLEANED.
            cureModule->addToolItemUI(&child<rt::Container>(*toolMc1, name),
                                      ToolItemProperty::HIDE_UNTILL_CLEANED_WHEN_CATCHED |
                                          ToolItemProperty::UNAVAILABLE_WHEN_ALL_CLEANED);
        } else if (name == "game1") {
            game1 = &child<rt::Clip>(*toolMc1, name);
            work_.listen(*control, rt::events::PRESS, onPress);
            game1->gotoAndStop(1);
            game1->setVisible(false);
        }
    }
    // The juice cannot be used until onJuicerOver() makes it available.
    if (ToolItem* juice = cureModule->getToolItemByName(JUICE_TOOL)) juice->setAvailable(false);
    // Later steps use these controls without testing them, so art that lacks one fails here, at
    // construction, and not at some press in the middle of play.
    if (tool1Mc == nullptr || tool2Mc == nullptr || game1 == nullptr ||
        !cureModule->getToolItemByName(JUICE_TOOL))
        throw std::logic_error("the tray art \"" + toolMc1->name() +
                               "\" lacks one of tool1, tool2, tool3, game1");
}

// The doctor and the tray.

void PartOne::doctorEnters() {
    doctorMc = work_.context().createContainer(symbol::DOCTOR);
    addChild(doctorMc);
    LayoutUtils::adjustSize(*doctorMc);
    doctorMc->setX(-doctorMc->width());
    doctorMc->setY(units::H());
    auto& dialogBox = child<rt::Container>(*doctorMc, "dialogBox");
    dialogBox.setVisible(false);
    okBtn = &child(dialogBox, "okBtn");
    PropertyManager::addProperty(okBtn, std::make_shared<ButtonProperty>());
    rt::TweenOptions in;
    in.delay = DOCTOR_IN_DELAY_SECONDS;
    // The OK button is listened to only once the box is shown, so a click while the doctor slides
    // in does not count.
    in.onComplete = [this] {
        child(*doctorMc, "dialogBox").setVisible(true);
        work_.listen(*okBtn, rt::events::CLICK, [this](rt::Event&) { onOk(); });
    };
    work_.tween(*doctorMc, DOCTOR_SECONDS, {{rt::Prop::X, 0}}, in);
}

void PartOne::onOk() {
    // Only the first click counts.
    work_.unlisten(*okBtn, rt::events::CLICK);
    musicsOf(work_).play(musicsOf(work_).FX_READYGO);
    rt::TweenOptions out;
    out.delay = DOCTOR_OUT_DELAY_SECONDS;
    out.ease = rt::Ease::BackInOut;
    out.onComplete = [this] {
        child(*doctorMc, "dialogBox").setVisible(false);
        toolMc1->setVisible(true);
        rt::TweenOptions trayIn;
        trayIn.delay = TRAY_IN_DELAY_SECONDS;
        trayIn.ease = rt::Ease::BackOut;
        trayIn.onComplete = [this] { trayArrived(); };
        // The tray's places are measured in its own width. One 200 wide waits at -200, stands at
        // 100 in play and is sent out to -100.
        work_.tween(*toolMc1, TRAY_IN_SECONDS, {{rt::Prop::X, toolMc1->width() * 0.5}}, trayIn);
    };
    work_.tween(*doctorMc, DOCTOR_SECONDS, {{rt::Prop::X, -doctorMc->width()}}, out);
}

void PartOne::trayArrived() {
    dispatch(scene_event::TIMER_PANEL_START);
}

void PartOne::setTrayAnswers(bool answers) {
    // This switch sits on toolMc1, apart from the one set on tool2Mc, so turning the tray on again
    // leaves a finished food button as it was.
    toolMc1->setChildrenTakePointer(answers);
}

void PartOne::onTrayPress(rt::DisplayObject& control) {
    ToolClickMc = &control;
    musicsOf(work_).play(musicsOf(work_).FX_PANEL);
    // Controls are told apart by identity, not by name; the sound plays for whichever was pressed.
    if (&control == tool1Mc)
        addClothesPanel();
    else if (&control == tool2Mc)
        addFoodBarMc();
    else if (&control == game1)
        addJuicerPanel();
}

// Clothes.

void PartOne::addClothesPanel() {
    clothesPanel_ = work_.context().createContainer(symbol::CLOTHES_PANEL);
    rt::Container& panel = *clothesPanel_;
    PropertyManager::addProperty(clothesPanel_,
                                 std::make_shared<PopupProperty>(false, nullptr, CLOTHES_POPUP_SCALE),
                                 CLOTHES_POPUP_ID);
    // Set when the panel opens, not when an outfit is chosen, so closing the panel without a
    // choice also meets this condition of addScanning().
    isClothes = true;
    const LevelNames& names = work_.context().names();
    auto children = panel.children();
    for (auto& item : children) {
        const std::string name = item->name();
        // Length sorts the children: names up to CLOTHES_ITEM_MAX_NAME are outfits, and only
        // longer ones are searched for "closeBtn". Renaming a child in the art can therefore
        // change its role.
        if (name.size() <= CLOTHES_ITEM_MAX_NAME) {
            PropertyManager::addProperty(item, std::make_shared<ButtonProperty>());
            work_.listen(*item, rt::events::CLICK, [this, name](rt::Event&) { chooseClothes(name); });
            // In level 2, "mc2" gets the CLOTHES_BADGE_4 picture and "mc3" the CLOTHES_BADGE_5
            // one.
            if (name == names.clothesItemWithBadge4())
                PropertyManager::addProperty(
                    item, std::make_shared<GetFreeProperty>(childPtr(panel, CLOTHES_BADGE_4)));
            if (name == names.clothesItemWithBadge5())
                PropertyManager::addProperty(
                    item, std::make_shared<GetFreeProperty>(childPtr(panel, CLOTHES_BADGE_5)));
        } else if (name.find("closeBtn") != std::string::npos) {
            PropertyManager::addProperty(item, std::make_shared<ButtonProperty>());
            work_.listen(*item, rt::events::CLICK, [this](rt::Event&) { closeClothesPanel(); });
        }
    }
}

void PartOne::chooseClothes(const std::string& itemName) {
    if (!clothesPanel_) return;
    // A closing panel takes no second choice.
    setAnswersPointer(*clothesPanel_, false);
    // The third character picks the frame: "mc3" shows frame 3 of the clothes clip. A name without
    // a digit there leaves the clothes unchanged. The cast is needed because isdigit is undefined
    // for negative char values.
    if (itemName.size() >= 3 && std::isdigit(static_cast<unsigned char>(itemName[2])))
        clothesMc->gotoAndStop(itemName[2] - '0');
    closePopup(CLOTHES_POPUP_ID, *clothesPanel_);
    playFlashAtMother();
    musicsOf(work_).play(musicsOf(work_).FX_OVER);
    // A new outfit chosen after the food bar is over must not wake the food button again.
    if (!foodBarDone_) {
        tool2Mc->gotoAndStop(1);
        setAnswersPointer(*tool2Mc, true);
    }
    addScanning();
}

// Closing without a choice keeps the clothes as they are and does not wake the food button.
void PartOne::closeClothesPanel() {
    if (!clothesPanel_) return;
    setAnswersPointer(*clothesPanel_, false);
    closePopup(CLOTHES_POPUP_ID, *clothesPanel_);
    addScanning();
}

void PartOne::playFlashAtMother() {
    auto flash = UIAssets::flashEffect();
    addChild(flash);
    flash->setPosition(body1->x(), body1->y());
    // The flash lies over the mother, so it is made deaf to let presses reach what is beneath it.
    flash->setTakesPointer(false);
    flash->setChildrenTakePointer(false);
    std::weak_ptr<rt::Clip> weak = flash;
    // The flash removes itself on its last frame. The script belongs to the clip, hence the weak
    // pointer.
    flash->setFrameScript(flash->totalFrames(), [weak] {
        if (auto f = weak.lock()) f->removeFromParent();
    });
    flash->gotoAndPlay(1);
}

// The food bar.

void PartOne::addFoodBarMc() {
    // The tray answers nothing until it is back: a second bar, or a clothes choice taken for
    // the control pressed last, would break the order of play.
    setTrayAnswers(false);
    work_.tween(*toolMc1, TRAY_MOVE_SECONDS, {{rt::Prop::X, -toolMc1->width() * 0.5}});
    foodBar_ = rt::make<FoodBarPanel>();
    FoodBarPanel::Shared& shared = FoodBarPanel::shared(work_.space());
    // Scene and panel talk through this shared state: the scene writes where the mouth is, and
    // reads itemInt to choose the frame of foodRamMc, now and again at each FOOD_RAM_INT.
    shared.eatFoodPoint = eatFoodOnStage();
    foodRamMc->setVisible(true);
    foodRamMc->gotoAndStop(shared.itemInt);
    addChild(foodBar_);
    work_.listen(*foodBar_, FoodBarPanel::FOOD_RAM_INT,
                 [this](rt::Event&) { foodRamMc->gotoAndStop(FoodBarPanel::shared(work_.space()).itemInt); });
    work_.listen(*foodBar_, FoodBarPanel::FOOD_BAR_OVER, [this](rt::Event&) { onFoodBarOver(); });
}

void PartOne::onFoodBarOver() {
    foodRamMc->setVisible(false);
    foodBar_->removeFromParent();
    work_.unlisten(*foodBar_, FoodBarPanel::FOOD_RAM_INT);
    work_.unlisten(*foodBar_, FoodBarPanel::FOOD_BAR_OVER);
    // The food button itself is done, whatever was pressed last.
    tool2Mc->gotoAndStop(2);
    setAnswersPointer(*tool2Mc, false);
    foodBarDone_ = true;
    rt::TweenOptions back;
    back.delay = TRAY_BACK_DELAY_SECONDS;
    back.ease = rt::Ease::BackOut;
    back.onComplete = [this] {
        // If the scan was set up while the tray was on its way back, the tray is leaving for good
        // and must stay deaf.
        if (!scanSetUp_) setTrayAnswers(true);
    };
    work_.tween(*toolMc1, TRAY_MOVE_SECONDS, {{rt::Prop::X, toolMc1->width() * 0.5}}, back);
    musicsOf(work_).play(musicsOf(work_).FX_PANEL);
    // The first of the two counts addScanning() waits for; the juice adds the other.
    ++toolOverInt;
    addScanning();
    game1->gotoAndPlay(2);
    game1->setVisible(true);
    // The juicer button takes the juice's turn: the juice stays transparent until onJuicerOver()
    // hides game1 and shows it.
    child(*toolMc1, JUICE_TOOL).setAlpha(0);
}

// The juicer and the juice.

void PartOne::addJuicerPanel() {
    // game1 can be pressed again until the juicer is over, so a panel from an earlier press is
    // taken off first.
    if (juicer_) juicer_->removeFromParent();
    juicer_ = rt::make<JuicerPanel>();
    addChild(juicer_);
    work_.listen(*juicer_, JuicerPanel::JUICER_OVER, [this](rt::Event&) { onJuicerOver(); });
}

void PartOne::onJuicerOver() {
    game1->gotoAndStop(1);
    game1->setVisible(false);
    child(*toolMc1, JUICE_TOOL).setAlpha(1);
    if (ToolItem* juice = cureModule->getToolItemByName(JUICE_TOOL)) juice->setAvailable(true);
}

void PartOne::onToolAllDirtyCleaned(CureEvent& event) {
    // The event can come from other tools or carry none; only the juice counts towards the scan.
    if (event.toolItem() == nullptr || event.toolItem()->ui() == nullptr) return;
    if (event.toolItem()->ui()->name() != JUICE_TOOL) return;
    ++toolOverInt;
    addScanning();
}

// The scan.

void PartOne::addScanning() {
    // Called from each step that may be the last one missing. With the food bar done but the juice
    // not, the count is 1 and nothing happens; at 2, with the clothes panel opened, the scan is
    // set up, and scanSetUp_ keeps it to once.
    if (toolOverInt != 2 || !isClothes || scanSetUp_) return;
    scanSetUp_ = true;
    // Kept in stage coordinates, the same as the wand's stageBounds() it is tested against in
    // onWandMove().
    scanPoint_ = child(*body1, "scannMc").localToStage({0, 0});

    scanningMc = work_.context().createClip(symbol::SCANNING_MC);
    scanningMc->setName(WAND_NAME);
    addChild(scanningMc);
    scanningMc->gotoAndStop(1);
    wandHome_ = {0, units::H() * 0.2};
    scanningMc->setPosition(-scanningMc->width(), wandHome_.y);
    work_.listen(*scanningMc, rt::events::PRESS, [this](rt::Event&) { onWandPress(); });

    // The tray leaves for good.
    setTrayAnswers(false);
    rt::TweenOptions trayOut;
    // The steps are nested to run in turn: the tray leaves, then the wand slides in, and only then
    // is the hand shown, since its start is read from where the wand has come to rest.
    trayOut.onComplete = [this] {
        rt::TweenOptions wandIn;
        wandIn.onComplete = [this] {
            auto guide = PlayerGuide::of(work_.space());
            addChild(guide);
            guide->showGuideHand(scanningMc->localToStage({0, 0}),
                                 child(*body1, "scannMc").localToStage({0, 0}));
        };
        work_.tween(*scanningMc, WAND_MOVE_SECONDS, {{rt::Prop::X, 0}}, wandIn);
    };
    work_.tween(*toolMc1, TRAY_MOVE_SECONDS, {{rt::Prop::X, -toolMc1->width() * 0.5}}, trayOut);
}

void PartOne::onWandPress() {
    rt::Stage* stage = scanningMc->stage();
    if (stage == nullptr || scanned_) return;
    wandStage_ = stage;
    stage->startDrag(*scanningMc);
    work_.listen(*scanningMc, rt::events::POINTER_MOVE, [this](rt::Event&) { onWandMove(); });
    // The release is heard on the stage because the pointer may be off the wand when it lifts. The
    // key is kept because the mask's drag listens for the same event on the same stage through
    // work_, and removing by type alone would take both.
    wandReleaseKey_ = work_.listen(*stage, rt::events::RELEASE, [this](rt::Event&) { onWandRelease(); });
}

void PartOne::onWandMove() {
    // The wand's bounding box decides, not the pointer. With bounds from (100, 200) to (300, 350),
    // a scan point at (250, 300) starts the scan. scanning_ is never reset here, so it starts
    // once.
    if (scanning_ || !scanningMc->stageBounds().contains(scanPoint_)) return;
    scanning_ = true;
    work_.unlisten(*scanningMc, rt::events::POINTER_MOVE);
    scanningMc->setVisible(false);
    auto& scan = child<rt::Clip>(*body1, "scannMc");
    scan.gotoAndPlay(2);
    // The end of the scan is found by looking at the frame number on every frame.
    work_.watchFrames(scan, [this] {
        auto& s = child<rt::Clip>(*body1, "scannMc");
        if (s.currentFrame() == s.totalFrames()) scanEnded();
    });
}

void PartOne::onWandRelease() {
    if (wandStage_ != nullptr) {
        // The stage may be dragging something else by now, and that drag is left alone.
        if (wandStage_->dragged() == scanningMc.get()) wandStage_->stopDrag();
        work_.unlisten(*wandStage_, rt::events::RELEASE, wandReleaseKey_);
    }
    work_.unlisten(*scanningMc, rt::events::POINTER_MOVE);
    // A release during the scan only sends the hidden wand home; the scan plays on.
    work_.tween(*scanningMc, WAND_MOVE_SECONDS, {{rt::Prop::X, wandHome_.x}, {rt::Prop::Y, wandHome_.y}});
}

void PartOne::scanEnded() {
    // Unwatched first, since the clip may still be on its last frame at the next tick and would
    // end the scan twice.
    work_.unwatchFrames(child(*body1, "scannMc"));
    scanned_ = true;
    // The wand's drag ends with the scan, so that it does not follow the pointer home.
    if (wandStage_ != nullptr) {
        // If the pointer was lifted during the scan, the wand is no longer dragged and the key
        // matches nothing, so both steps do nothing.
        if (wandStage_->dragged() == scanningMc.get()) wandStage_->stopDrag();
        work_.unlisten(*wandStage_, rt::events::RELEASE, wandReleaseKey_);
    }
    work_.unlisten(*scanningMc, rt::events::POINTER_MOVE);
    scanningMc->setVisible(true);
    work_.tween(*scanningMc, WAND_MOVE_SECONDS, {{rt::Prop::X, wandHome_.x}, {rt::Prop::Y, wandHome_.y}});
    scanningMc->gotoAndStop(2);
    setAnswersPointer(*scanningMc, false);
    // The button is given the scene-end event by name, in level 2 "PV027_Pramvale_2_PartOneOver".
    nextBtn_ = SceneFrame::addNextButton(*this, work_, work_.context().names().partOneOver());
}

// The oxygen mask.

rt::Point PartOne::eatFoodOnStage() const {
    return child(*body1, "eatFood").localToStage({0, 0});
}

void PartOne::onOxygenPress() {
    rt::Stage* stage = oxygen->stage();
    if (stage == nullptr) return;
    // Measured at each press and not kept from construction, when body1 still stood off the stage.
    mouthPoint_ = eatFoodOnStage();
    oxygenStage_ = stage;
    stage->startDrag(*oxygen);
    work_.listen(*oxygen, rt::events::POINTER_MOVE, [this](rt::Event&) { onOxygenMove(); });
    oxygenReleaseKey_ = work_.listen(*stage, rt::events::RELEASE, [this](rt::Event&) { onOxygenRelease(); });
}

// Shared by a hit on the mouth and a plain release. It removes both listeners of the drag, so
// whichever comes first shuts out the other.
void PartOne::endOxygenDrag() {
    work_.unlisten(*oxygen, rt::events::POINTER_MOVE);
    if (oxygenStage_ != nullptr) {
        work_.unlisten(*oxygenStage_, rt::events::RELEASE, oxygenReleaseKey_);
        if (oxygenStage_->dragged() == oxygen.get()) oxygenStage_->stopDrag();
    }
}

void PartOne::onOxygenMove() {
    // Only the part "pzMc" is tested, so other parts of the mask may pass over the mouth without
    // effect.
    if (!child(*oxygen, "pzMc").stageBounds().contains(mouthPoint_)) return;
    // The drag has to end before the tween starts, or both would move the mask. With the release
    // listener gone too, lifting the pointer later does not pull the mask off the mouth.
    endOxygenDrag();
    setAnswersPointer(*oxygen, false);
    // mouthPoint_ is in stage coordinates, while the tween sets x and y within this scene, the
    // mask's parent.
    const rt::Point onMouth = stageToLocal(mouthPoint_);
    rt::TweenOptions toMouth;
    toMouth.onComplete = [this] {
        oxygen->gotoAndPlay(2);
        rt::stopTweensOf(*oxygen, true);
        rt::TweenOptions home;
        // The mask stays on the mouth for this delay while its clip plays, then goes home and only
        // there answers the pointer again, so it cannot be caught in between.
        home.delay = OXYGEN_IN_USE_SECONDS;
        home.onComplete = [this] {
            rt::stopTweensOf(*oxygen);
            oxygen->gotoAndStop(1);
            setAnswersPointer(*oxygen, true);
        };
        work_.tween(*oxygen, OXYGEN_MOVE_SECONDS,
                    {{rt::Prop::X, oxygenPoint.x}, {rt::Prop::Y, oxygenPoint.y}}, home);
    };
    work_.tween(*oxygen, OXYGEN_MOVE_SECONDS, {{rt::Prop::X, onMouth.x}, {rt::Prop::Y, onMouth.y}}, toMouth);
}

// Reached only when the mask was let go away from the mouth; it goes back and can be tried again.
void PartOne::onOxygenRelease() {
    endOxygenDrag();
    work_.tween(*oxygen, OXYGEN_MOVE_SECONDS, {{rt::Prop::X, oxygenPoint.x}, {rt::Prop::Y, oxygenPoint.y}});
}

}  // namespace pramvale
