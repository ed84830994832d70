/*
 * Runs a sorting game against the clock: a random stack of left and right blocks is built, and
 * each tap must name the side of the lowest one. Arrival on the stage leads through initUI to
 * init, which builds a whole round; ResetThis tears the round down and calls init again. A wrong
 * tap or a run-out clock goes to addFail, an emptied stack to addSuccess, and thisOver sends the
 * result and the exit event. The handlers check phase_, so taps, ticks and panel buttons that come
 * outside their phase do nothing.
 */
#include "LR004.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "LR004Art.h"
#include "LR004Musics.h"
#include "api/AdAPI.h"
#include "game/GameEvent.h"
#include "game/ModuleRegistry.h"
#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/PopupProperty.h"
#include "rt/art_pack.h"
#include "rt/loop.h"
#include "rt/sound.h"
#include "rt/stage.h"
#include "rt/tween.h"

GAME_MODULE_CLASS_WITH_CONTRACT(LR004, lr004_art::contract())

namespace {

namespace art = lr004_art;

constexpr int DESIGN_WIDTH = 375;
constexpr int DESIGN_HEIGHT = 512;

// One source shared by all games in the process; while it is empty, randomInt uses the default
// generator.
std::function<double()>& randomSource() {
    static std::function<double()> source;
    return source;
}

// 53 random bits as a fraction, so the value is always below 1.
double defaultRandomFraction() {
    // Seeded once per process, so later rounds continue the same sequence instead of starting it
    // over.
    static std::mt19937_64 generator{std::random_device{}()};
    return double(generator() >> 11) * 0x1.0p-53;
}

// A child the code relies on; the art's test keeps them all there, and a missing one is an
// error with its name rather than a crash.
template <class T>
T& childOf(const rt::Container& parent, const char* name, const char* where) {
    if (auto* child = parent.childAs<T>(name)) return *child;
    throw std::logic_error(std::string(where) + " has no child \"" + name +
                           "\" of the kind the mini game needs");
}

// Accepts null, because the control pointers are empty until init has run and dispose may come
// before that. A container's children are switched along with it.
void setAnswering(rt::DisplayObject* control, bool answering) {
    if (!control) return;
    control->setTakesPointer(answering);
    if (auto* container = control->as<rt::Container>()) container->setChildrenTakePointer(answering);
}

// The stack holder is empty when its proportions are corrected, and an empty object has no size
// to correct; the same correction goes to its scale, so the blocks added later keep their shape
// on an unequally stretched screen.
void correctProportionsOfEmpty(rt::DisplayObject& holder) {
    // Only the more stretched axis is reduced. With stage scales 2 across and 1.5 down, scaleX is
    // multiplied by 0.75, and both axes then come out at 1.5 on the screen.
    const double sx = GameInfo::stageScaleX, sy = GameInfo::stageScaleY;
    if (sx > sy)
        holder.setScaleX(holder.scaleX() * sy / sx);
    else
        holder.setScaleY(holder.scaleY() * sx / sy);
}

// A sound of our own: a copy of the pack's, as each user of a sound class gets a new one.
std::shared_ptr<const rt::SoundData> newSound(const rt::ArtPack& pack, const char* name) {
    auto sound = pack.sound(name);
    if (!sound) throw std::logic_error(std::string("the mini game's art has no sound ") + name);
    return std::make_shared<const rt::SoundData>(*sound);
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

void LR004::setRandomSource(std::function<double()> source) {
    randomSource() = std::move(source);
}

LR004::LR004(ModuleSpace& space) : SmartGameBase(MODULE_ID), space_(space) {
    // Added after the base's own arrival listeners: the start event goes out before our set-up.
    listen(rt::events::ADDED_TO_STAGE, this, &LR004::addToStage);
    listen(rt::events::REMOVED_FROM_STAGE, this, &LR004::onRemovedFromStage);
}

LR004::~LR004() {
    cancelWaits();
    removeOurPopups();
}

void LR004::addToStage(rt::Event& e) {
    // Only the game's own arrival counts. The listener is then taken off, so putting the game on
    // the stage again does not build a second screen.
    if (e.target() != this) return;
    unlisten(rt::events::ADDED_TO_STAGE, this, &LR004::addToStage);
    initUI();
}

void LR004::initUI() {
    // Counts only when the mini game runs on its own; under the main module its set-up stands.
    GameInfo::init(*stage(), DESIGN_WIDTH, DESIGN_HEIGHT, false);
    const auto& pack = space_.art();
    if (!pack) throw std::logic_error("the mini game runs without its art pack");
    setBackgroundSound(newSound(*pack, LR004Musics::FX_BG_SOUND));
    {
        ModuleSpace::Scope scope(space_);
        LR004Musics::instance().initMusics();
    }
    init();
}

// Builds one round from a fresh play screen. It expects empty block lists, a full timeInt and no
// listener on testTime, which is the state ResetThis leaves behind. The raw control pointers set
// here lead to children of LeftRightClickMc and are good only as long as that screen lives.
void LR004::init() {
    const rt::ArtPack& pack = *space_.art();
    LeftRightClickMc = pack.createClip(art::kPlayScreen);
    addChild(LeftRightClickMc);
    const rt::Container& screen = *LeftRightClickMc;

    leftBtn = &childOf<rt::Clip>(screen, art::kLeftButton, art::kPlayScreen);
    rightBtn = &childOf<rt::Clip>(screen, art::kRightButton, art::kPlayScreen);
    for (rt::Clip* button : {leftBtn, rightBtn}) {
        PropertyManager::addProperty(button,
                                     std::make_shared<ButtonProperty>(newSound(pack, LR004Musics::FX_PENG)));
        LayoutUtils::adjustSize(*button);
    }

    StorageMc = &childOf<rt::Clip>(screen, art::kStackHolder, art::kPlayScreen);
    // The resting height is kept because later steps are measured from it, while the holder itself
    // moves down during play.
    StorageMcY = StorageMc->y();
    correctProportionsOfEmpty(*StorageMc);
    StorageMcArrPush();

    closeBtn = &childOf<rt::Clip>(screen, art::kCloseButton, art::kPlayScreen);
    PropertyManager::addProperty(closeBtn, std::make_shared<ButtonProperty>());
    LayoutUtils::adjustSize(*closeBtn);
    closeBtn->on(rt::events::CLICK, space_.guard([this](rt::Event&) {
        // Closing works only during play; under the prompt or a result panel, or while leaving,
        // the click is ignored.
        if (phase_ == Phase::Playing) thisOver();
    }));

    trayMc = &childOf<rt::Container>(screen, art::kTray, art::kPlayScreen);
    LayoutUtils::adjustSize(*trayMc);
    trayMc->setPosition(StorageMc->x(), StorageMc->y());

    for (rt::Clip* button : {leftBtn, rightBtn})
        button->addListener(rt::events::CLICK, rt::ListenerKey::of(this, &LR004::onBtnClick),
                            space_.guard([this](rt::Event& e) { onBtnClick(e); }));

    auto& countHolder = childOf<rt::Container>(screen, art::kCountHolder, art::kPlayScreen);
    auto& timeHolder = childOf<rt::Container>(screen, art::kTimeHolder, art::kPlayScreen);
    countText_ = &childOf<rt::TextField>(countHolder, art::kCountText, art::kCountHolder);
    timeText_ = &childOf<rt::TextField>(timeHolder, art::kTimeText, art::kTimeHolder);
    countText_->setText("00/" + std::to_string(STACK_SIZE));
    timeText_->setText("00:" + std::to_string(timerSetUp));
    LayoutUtils::adjustSize(countHolder);
    LayoutUtils::adjustSize(timeHolder);

    // testTime outlives the round, unlike the buttons, so its listener gets a key by which
    // ResetThis and thisOver can take it off before another round adds it.
    testTime.addListener(rt::events::TIMER, rt::ListenerKey::of(this, &LR004::OnTimer),
                         space_.guard([this](rt::Event& e) { OnTimer(e); }));

    // The prompt appears once per game object. ResetThis leaves the flag set, so a replay starts
    // the clock right here.
    if (!isAddPropmet) {
        addPropmetPanel();
    } else {
        phase_ = Phase::Playing;
        testTime.start();
    }
}

void LR004::addPropmetPanel() {
    isAddPropmet = true;
    phase_ = Phase::Prompt;
    auto panel = showPanel(art::kPromptPanel, PROMPT_POPUP_ID, PROMPT_SCALE);
    promptPanel_ = panel;
    onPanelButton(*panel, art::kPromptStartButton, [this] {
        // The clock starts only with this button, so time spent reading the prompt is not counted.
        if (phase_ != Phase::Prompt) return;
        removeOurPopup(PROMPT_POPUP_ID);
        space_.playEffect(LR004Musics::FX_READY_GO);
        phase_ = Phase::Playing;
        testTime.start();
    });
}

void LR004::onBtnClick(rt::Event& e) {
    // The two lists run in parallel, block and side, with the next block to sort at the front;
    // they must be changed together.
    if (phase_ != Phase::Playing || StorageMcArr.empty()) return;
    const int tapped = e.currentTarget() == static_cast<rt::EventSource*>(leftBtn) ? LEFT : RIGHT;
    if (tapped != StorageIntArr.front()) {
        testTime.stop();
        setTapButtonsAnswering(false);
        addFail();
        return;
    }
    ++clickBtnYesInt;
    updateCountText();
    rt::DisplayObject* sorted = StorageMcArr.front();
    StorageMcArr.erase(StorageMcArr.begin());
    StorageIntArr.erase(StorageIntArr.begin());
    // Hidden rather than removed: the stack holder owns the block, and the others keep their
    // places in it.
    sorted->setVisible(false);
    // The next block comes down to where the sorted one stood.
    NewStorageMcY = StorageMcY + clickBtnYesInt * stackStep_;
    space_.tween(*StorageMc, STACK_STEP_SECONDS, {{rt::Prop::Y, NewStorageMcY}});
    if (StorageMcArr.empty()) {
        testTime.stop();
        // From here on the flag means the round is won: OnTimer can no longer fail it, and
        // thisOver reports success.
        isThisOver = true;
        trayMc->setVisible(false);
        addSuccess();
    }
}

void LR004::StorageMcArrPush() {
    const rt::ArtPack& pack = *space_.art();
    for (int i = 0; i < STACK_SIZE; ++i) {
        const int side = randomInt();
        auto item = pack.create(side == LEFT ? art::kLeftItem : art::kRightItem);
        StorageMc->addChild(item);
        // A bare pointer, since the stack holder keeps the block alive; the list must be cleared
        // before the screen goes.
        StorageMcArr.push_back(item.get());
        StorageIntArr.push_back(side);
        item->setX(0);
        // Each block sits half a height above the one before, so the first is the lowest. Blocks
        // 40 high stand at -20, -40, -60 and so on.
        item->setY(-(item->height() * 0.5) * (i + 1));
    }
    // Hidden blocks still count in bounds, but the step is taken once, over the full stack.
    stackStep_ = StorageMc->height() / (STACK_SIZE + 1);
}

int LR004::randomInt() {
    const auto& source = randomSource();
    const double fraction = source ? source() : defaultRandomFraction();
    // Splits the range in half: 0.49 gives 1 and 0.5 gives 2. A source set from outside must stay
    // below 1, since 1.0 would give 3.
    return static_cast<int>(fraction * 2) + 1;
}

void LR004::OnTimer(rt::Event&) {
    // A timeout does not stop testTime; addFail changes the phase, so later ticks end here and the
    // display stays at zero.
    if (phase_ != Phase::Playing) return;
    --timeInt;
    updateTimeText();
    if (timeInt <= 0 && !isThisOver) {
        setTapButtonsAnswering(false);
        addFail();
    }
}

// Clears the round and builds the next one. The phase stays Failed or Won until init sets it to
// Playing, and the prompt is not shown again.
void LR004::ResetThis() {
    removeOurPopup(FAIL_POPUP_ID);
    removeOurPopup(SUCCESS_POPUP_ID);
    StorageMcArr.clear();
    StorageIntArr.clear();
    clickBtnYesInt = 0;
    testTime.reset();
    testTime.removeListener(rt::events::TIMER, rt::ListenerKey::of(this, &LR004::OnTimer));
    timeInt = timerSetUp;
    isThisOver = false;
    // Done while the pointers still lead to living buttons; the lines below let go of the screen
    // that holds them.
    for (rt::Clip* control : {leftBtn, rightBtn, closeBtn}) PropertyManager::removeProperty(control);
    removeChild(LeftRightClickMc.get());
    LeftRightClickMc.reset();
    leftBtn = rightBtn = StorageMc = closeBtn = nullptr;
    trayMc = nullptr;
    countText_ = timeText_ = nullptr;
    init();
}

// Reached by a wrong tap or by the clock. The phase changes and the controls close at once, so
// nothing can be tapped during the wait before the panel appears.
void LR004::addFail() {
    phase_ = Phase::Failing;
    setControlsAnswering(false);
    space_.playEffect(LR004Musics::FX_BI);
    AdAPI::showSceneChangeAd();
    failPanelWait_ = space_.after(FAIL_PANEL_DELAY_MS, [this] {
        failPanelWait_ = {};
        phase_ = Phase::Failed;
        auto panel = showPanel(art::kFailPanel, FAIL_POPUP_ID, PANEL_SCALE);
        failPanel_ = panel;
        // The panel has no way out of the game, only into a new round, where the close button
        // works again.
        onPanelButton(*panel, art::kDoneButton, [this] {
            if (phase_ == Phase::Failed) ResetThis();
        });
    });
}

void LR004::addSuccess() {
    phase_ = Phase::Won;
    auto panel = showPanel(art::kSuccessPanel, SUCCESS_POPUP_ID, PANEL_SCALE);
    successPanel_ = panel;
    onPanelButton(*panel, art::kDoneButton, [this] {
        if (phase_ == Phase::Won) thisOver();
    });
    onPanelButton(*panel, art::kResetButton, [this] {
        if (phase_ == Phase::Won) ResetThis();
    });
}

// Leaves the game, either from the close button during play, which counts as a fail, or from the
// success panel. The Leaving phase keeps the wait from being started twice.
void LR004::thisOver() {
    phase_ = Phase::Leaving;
    testTime.reset();
    testTime.removeListener(rt::events::TIMER, rt::ListenerKey::of(this, &LR004::OnTimer));
    setControlsAnswering(false);
    removeOurPopup(SUCCESS_POPUP_ID);
    AdAPI::showSceneChangeAd();
    exitWait_ = space_.after(EXIT_DELAY_MS, [this] {
        exitWait_ = {};
        auto keep = self();  // the exit takes the module off the screen stack
        // The result goes out before the exit event, so a listener knows the outcome by the time
        // the game leaves.
        dispatch(GameEvent(isThisOver ? GameEvent::SMART_GAME_SUCCESS : GameEvent::SMART_GAME_FAIL));
        dispatch(GameEvent(GameEvent::SMART_GAME_EXIT));
        rt::audio().stopAll();
    });
}

void LR004::dispose() {
    // Discarded by its loader: nothing waits, ticks or answers any more, and no panel stays.
    phase_ = Phase::Leaving;
    cancelWaits();
    testTime.reset();
    setControlsAnswering(false);
    for (rt::Clip* control : {leftBtn, rightBtn, closeBtn})
        if (control) PropertyManager::removeProperty(control);
    removeOurPopups();
}

// The event is checked for its target, so a child leaving the stage does not close the panels.
void LR004::onRemovedFromStage(rt::Event& e) {
    if (e.target() == this) removeOurPopups();
}

// The caller must store the returned panel in the weak pointer that belongs to this id, or
// removeOurPopup will not recognise the pop-up as its own.
std::shared_ptr<rt::DisplayObject> LR004::showPanel(const char* symbol, const char* popupId, double scale) {
    auto panel = space_.art()->create(symbol);
    PropertyManager::addProperty(panel, std::make_shared<PopupProperty>(false, nullptr, scale), popupId);
    return panel;
}

void LR004::onPanelButton(rt::DisplayObject& panel, const char* buttonName, std::function<void()> action) {
    auto* container = panel.as<rt::Container>();
    if (!container) throw std::logic_error(std::string("a panel of the mini game is not a container"));
    auto& button = childOf<rt::Clip>(*container, buttonName, "a panel of the mini game");
    PropertyManager::addProperty(&button, std::make_shared<ButtonProperty>());
    // Held weakly so that the handler does not keep its own panel alive. Closing the whole panel
    // to taps also means that on the success panel only one of the two buttons can act.
    std::weak_ptr<rt::DisplayObject> weakPanel = panel.weak_from_this();
    panelListeners_.add(button, rt::events::CLICK,
                        space_.guard([weakPanel, action = std::move(action)](rt::Event&) {
                            // A closing panel takes no more taps: one click, one action.
                            if (auto shown = weakPanel.lock()) setAnswering(shown.get(), false);
                            action();
                        }));
}

// Removes the pop-up under the id only if it shows the panel this game put there; another owner's
// pop-up under the same id stays. An unknown id, an empty slot or a panel already gone does
// nothing.
void LR004::removeOurPopup(const char* popupId) {
    const std::weak_ptr<rt::DisplayObject>* ours = nullptr;
    const std::string id = popupId;
    if (id == PROMPT_POPUP_ID) ours = &promptPanel_;
    if (id == FAIL_POPUP_ID) ours = &failPanel_;
    if (id == SUCCESS_POPUP_ID) ours = &successPanel_;
    auto property = PropertyManager::getProperty(id);
    if (!property || !ours) return;
    auto panel = ours->lock();
    if (panel && property->ui() == panel) PropertyManager::removeProperty(id);
}

void LR004::removeOurPopups() {
    // Closing a pop-up animates it on the loop; with the loop gone there is nothing left to close.
    if (!rt::Loop::currentOrNull()) return;
    for (const char* id : {PROMPT_POPUP_ID, FAIL_POPUP_ID, SUCCESS_POPUP_ID}) removeOurPopup(id);
}

void LR004::setTapButtonsAnswering(bool answering) {
    setAnswering(leftBtn, answering);
    setAnswering(rightBtn, answering);
}

void LR004::setControlsAnswering(bool answering) {
    setTapButtonsAnswering(answering);
    setAnswering(closeBtn, answering);
}

// Covers both delayed steps, the fail panel and the exit, whose callbacks use this object.
void LR004::cancelWaits() {
    failPanelWait_.cancel();
    exitWait_.cancel();
}

void LR004::updateCountText() {
    if (countText_) countText_->setText(twoDigits(clickBtnYesInt) + "/" + std::to_string(STACK_SIZE));
}

void LR004::updateTimeText() {
    // Padded to two digits, so 9 shows as 00:09; the minutes are fixed, which suits times below
    // 100 seconds.
    if (timeText_) timeText_->setText("00:" + twoDigits(timeInt));
}
