#include "modules/cure/CureItem.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/ModuleSpace.h"
#include "layout/GameInfo.h"
#include "modules/cure/CureItemProperty.h"
#include "modules/cure/CureItemStatus.h"
#include "modules/cure/CureModule.h"
#include "property/PropertyManager.h"
#include "property/effect/FlashEffectProperty.h"
#include "rt/loop.h"
#include "rt/stage.h"

namespace {
// The spot's own handlers run before the module's and the tools'.
constexpr int OWN_PRIORITY = std::numeric_limits<int>::max();

std::int64_t nextLoopFrame() {
    rt::Loop* loop = rt::Loop::currentOrNull();
    return loop != nullptr ? loop->frameCount() + 1 : 0;
}
}  // namespace

std::unique_ptr<CureItem> CureItem::create(std::shared_ptr<rt::Clip> clip, int flags) {
    std::unique_ptr<CureItem> item(new CureItem(std::move(clip), flags));
    item->init();
    return item;
}

CureItem::CureItem(std::shared_ptr<rt::Clip> clip, int flags)
    : _ui(std::move(clip)), _propertyValue(flags), _status(CureItemStatus::NORMAL) {}

CureItem::~CureItem() {
    checkMovingTimer.cancel();
    uiListeners_.clear();
    pairListeners_.clear();
    // The clip belongs to the art and may outlive us; its last frame must not call back.
    if (_ui) _ui->setFrameScript(_ui->totalFrames(), {});
}

void CureItem::init() {
    _ui->gotoAndStop(1);
    _ui->setFrameScript(_ui->totalFrames(), [life = lifeToken(), this] {
        if (!life.expired()) uiLastFrameHandler();
    });
    listen<CureItem, CureEvent>(CureEvent::DIRTY_AIMED, this, &CureItem::dirtyAimedHandler, OWN_PRIORITY);
    listen<CureItem, CureEvent>(CureEvent::DIRTY_CATCHED, this, &CureItem::dirtyCatchedHandler, OWN_PRIORITY);
    listen<CureItem, CureEvent>(CureEvent::DIRTY_RELEASED, this, &CureItem::dirtyReleasedHandler,
                                OWN_PRIORITY);
    listen<CureItem, CureEvent>(CureEvent::DIRTY_CLEANED, this, &CureItem::dirtyCleaneddHandler,
                                OWN_PRIORITY);
}

void CureItem::setAvailable(bool value) {
    _available = value;
    _ui->setVisible(value);
    _ui->gotoAndStop(1);
    stopTicks();
    // Status and count are left as they are, so a spot switched off while "cleaning" would ignore
    // every later catch. Only the pairing switches spots, and nothing pairs spots in this game; a
    // pairing user would want such a spot "normal" again.
}

void CureItem::setAvailableAfter(CureItem* other) {
    if (other == nullptr) throw std::invalid_argument(PAIR_WITH_NOTHING_MESSAGE);
    if (_availableAfter != nullptr) throw std::logic_error(PAIRED_TWICE_MESSAGE);
    _availableAfter = other;
    setAvailable(other->status() == CureItemStatus::CLEANED);
    pairListeners_.add(
        *other, CureEvent::DIRTY_CLEANED, rt::ListenerKey::of(this, &CureItem::dependCureItemCleanedHandler),
        [this](rt::Event& e) {
            if (auto* cure = dynamic_cast<CureEvent*>(&e)) dependCureItemCleanedHandler(*cure);
        },
        OWN_PRIORITY);
    listen<CureItem, CureEvent>(CureEvent::DIRTY_CLEANED, this, &CureItem::selfCleanedHandler, OWN_PRIORITY);
}

// The first stage is clean: it steps aside and this one shows.
void CureItem::dependCureItemCleanedHandler(CureEvent&) {
    _availableAfter->setAvailable(false);
    setAvailable(true);
}

// The second stage is clean: the first one shows again, on frame 1 while it reads "cleaned" (a
// doubtful end picture, kept as the pairing was designed; nothing pairs spots in this game).
void CureItem::selfCleanedHandler(CureEvent&) {
    _availableAfter->setAvailable(true);
    setAvailable(false);
}

void CureItem::dirtyAimedHandler(CureEvent&) {
    if (hasFlag(CureItemProperty::RESET_WHEN_AIMED)) reset();
}

void CureItem::dirtyCatchedHandler(CureEvent&) {
    if (_status == CureItemStatus::CLEANED || _status == CureItemStatus::CLEANING) return;
    _status = CureItemStatus::CLEANING;
    _ui->play();
    startTicks();
    if (hasFlag(CureItemProperty::STOP_CLEAN_WHEN_STAY)) {
        stopStayCheck();
        currentStayPoint = pointerPosition();
        ModuleSpace& space = _cureModule != nullptr ? _cureModule->space() : ModuleSpace::current();
        checkMovingTimer = space.every(STAY_CHECK_MS, [life = lifeToken(), this] {
            if (!life.expired()) checkMovingHandler();
        });
    }
}

void CureItem::checkMovingHandler() {
    const rt::Point now = pointerPosition();
    const double moved = std::hypot(now.x - currentStayPoint.x, now.y - currentStayPoint.y);
    if (moved < STAY_DISTANCE) {
        if (_ui->isPlaying()) {
            pause();
            pausedByStay_ = true;
        }
    } else if (!_ui->isPlaying()) {
        resume();
    }
    currentStayPoint = now;
}

double CureItem::cleanedProgress() const {
    if (!_available) return 1;
    return double(_ui->currentFrame()) / double(_ui->totalFrames());
}

void CureItem::dirtyReleasedHandler(CureEvent&) {
    if (_status == CureItemStatus::CLEANED) return;
    const bool stayPaused = pausedByStay_;
    stopStayCheck();
    if (!hasFlag(CureItemProperty::AUTO_CLEAN_WHEN_CATCHED)) {
        _status = CureItemStatus::NORMAL;
        pause();
    } else if (stayPaused && _status == CureItemStatus::CLEANING) {
        // An auto-cleaning spot goes on alone once released; left paused it would stay
        // "cleaning" for good, ignoring every catch.
        resume();
    }
}

void CureItem::uiLastFrameHandler() {
    _ui->stop();
    stopTicks();
    dispatch(CureEvent(CureEvent::DIRTY_CLEANED, this));
}

void CureItem::dirtyCleaneddHandler(CureEvent&) {
    if (_status == CureItemStatus::CLEANED) return;
    _status = CureItemStatus::CLEANED;
    ++_cleanedTimes;
    stopStayCheck();
    if (hasFlag(CureItemProperty::RESET_WHEN_CLEANED)) reset();
    if (_cureModule == nullptr) return;
    if (_cureModule->showCleanedEffect) {
        try {
            PropertyManager::addProperty(_ui.get(), std::make_shared<FlashEffectProperty>());
        } catch (const std::exception& e) {
            // Missing shared art costs the flash, not the rest of the cleaned moment.
            rt::reportError("care spot " + _ui->name(), e.what());
        }
    }
    if (_cureModule->cureItemCleanedSound) _cureModule->space().play(_cureModule->cureItemCleanedSound, 1);
}

void CureItem::reset() {
    _status = CureItemStatus::NORMAL;
    _ui->gotoAndStop(1);
    stopTicks();
}

bool CureItem::cleaned() const {
    if (_cleanedTimes == 0) return false;
    const int frame = _ui->currentFrame();
    if (frame != 1 && frame != _ui->totalFrames()) return false;
    if (_availableAfter != nullptr && _available) return false;
    return true;
}

void CureItem::uiEnterFrameHandler(rt::Event&) {
    rt::Loop* loop = rt::Loop::currentOrNull();
    if (loop != nullptr && loop->frameCount() < ticksFrom_) return;
    if (_ui->currentFrame() == 1) return;
    dispatch(CureEvent(CureEvent::DIRTY_CLEANING_PROGRESS, this, nullptr, cleanedProgress()));
}

void CureItem::startTicks() {
    if (ticking_) return;
    ticking_ = true;
    ticksFrom_ = nextLoopFrame();
    uiListeners_.add(*_ui, rt::events::ENTER_FRAME, rt::ListenerKey::of(this, &CureItem::uiEnterFrameHandler),
                     [this](rt::Event& e) { uiEnterFrameHandler(e); });
}

void CureItem::stopTicks() {
    ticking_ = false;
    uiListeners_.remove(*_ui, rt::events::ENTER_FRAME);
}

void CureItem::pause() {
    _ui->stop();
    stopTicks();
}

void CureItem::resume() {
    pausedByStay_ = false;
    _ui->play();
    startTicks();
}

void CureItem::stopStayCheck() {
    checkMovingTimer.cancel();
    checkMovingTimer = rt::TimerHandle();
    pausedByStay_ = false;
}

rt::Point CureItem::pointerPosition() const {
    const rt::Stage* stage = _ui->stage();
    if (stage == nullptr) stage = GameInfo::stage;
    return stage != nullptr ? stage->pointer() : currentStayPoint;
}
