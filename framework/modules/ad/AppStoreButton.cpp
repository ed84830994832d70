/*
 * Shows the app wall's icons one at a time behind a rounded mask and opens the wall on a click.
 * The first arrival on the stage queues init, which builds the mask and polls the host until it
 * has a list; each entry then gets a picture loader. A repeating timer, stopped while the button
 * is off the stage, fades from one icon to the next. Loop callbacks are tied to the button's life,
 * since it may go while they are pending.
 */
#include "modules/ad/AppStoreButton.h"

#include <algorithm>

#include "api/AppWallAPI.h"
#include "api/UtilsAPI.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "property/core/ClickSoundProperty.h"
#include "property/effect/BreatheProperty.h"
#include "property/utils/ExcludeSnapshotProperty.h"
#include "rt/loop.h"
#include "rt/tween.h"
#include "utils/CallLater.h"

namespace {
constexpr double MASK_SIDE = 42;
constexpr double MASK_CORNER = 15;
constexpr std::uint32_t MASK_COLOR = 0x000000;
}  // namespace

AppStoreButton::AppStoreButton(int size) : AdIconButton(size) {
    setVisible(false);
    listen(rt::events::ADDED_TO_STAGE, this, &AppStoreButton::onAddedToStage);
    listen(rt::events::REMOVED_FROM_STAGE, this, &AppStoreButton::onRemovedFromStage);
    initLater = Callback::make(whileAlive(&AppStoreButton::init));
}

AppStoreButton::~AppStoreButton() {
    detectAppStoreDataTimer.cancel();
    showIconTimer.cancel();
    // The loaders are shared objects that may outlive the button, so their loads and fades are
    // stopped here. The loop itself may already be gone at shutdown, hence the check.
    if (icons)
        for (auto& icon : *icons) {
            icon->cancel();
            if (auto* loop = rt::Loop::currentOrNull()) loop->tweens().stopTweensOf(*icon);
        }
}

void AppStoreButton::setIconSize(int value) {
    if (!changeIconSize(value)) return;
    // Before init there is nothing to lay out, and init reads the new size itself.
    if (initialized && !GameInfo::debug()) relayout();
}

void AppStoreButton::onAddedToStage(rt::Event& event) {
    // Only the button's own arrival counts, not an event that carries another object as its
    // target.
    if (event.target() != this) return;
    // A behaviour needs the button's shared owner, which exists from here on, not in the
    // constructor; before its first arrival the button is hidden and off the stage anyway.
    if (!snapshotExcluded) {
        snapshotExcluded = true;
        PropertyManager::addProperty(this, std::make_shared<ExcludeSnapshotProperty>());
    }
    // Leaving and returning before the queued init has run asks for it again; the check at the top
    // of init makes a second run harmless.
    if (!initialized) CallLater::instance().callLater(initLater);
    startToShowIcons();
}

void AppStoreButton::onRemovedFromStage(rt::Event& event) {
    // Stops only the turning. A fade already under way and the polling for data go on.
    if (event.target() == this) stopShowingIcons();
}

void AppStoreButton::init() {
    if (initialized) return;
    initialized = true;
    if (GameInfo::debug()) {
        showDebugSquare();
        return;
    }
    setScale(1);
    removeChildren();
    setVisible(true);
    UtilsAPI::track("uappwall_init", Value(), true);
    AppWallAPI::hideLogo();

    iconMasker = rt::make<rt::Shape>();
    iconMasker->fillRoundRect({0, 0, MASK_SIDE, MASK_SIDE}, MASK_CORNER, MASK_CORNER, MASK_COLOR);
    addChildAt(iconMasker, 0);
    setMask(iconMasker.get());

    // From here the list exists but is empty, which tells showNextIcon and relayout that init has
    // run and no data has come yet.
    icons.emplace();
    detectAppStoreDataTimer = rt::Loop::current().timers().every(
        DATA_POLL_MS, whileAlive(&AppStoreButton::detectAppStoreDataHandler), lifeToken());
    listen(rt::events::CLICK, this, &AppStoreButton::clickHandler);
    PropertyManager::addProperty(this, std::make_shared<ClickSoundProperty>());
    PropertyManager::addProperty(this, std::make_shared<BreatheProperty>(BREATHE_FACTOR));
    relayout();
}

void AppStoreButton::relayout() {
    if (!iconMasker) return;
    const double w = width(), h = height();
    fitCentred(*iconMasker, w, h);
    if (!icons) return;
    // Pictures still loading are passed over; iconInitHandler runs this again as each one arrives.
    for (auto& icon : *icons)
        if (icon->state() == rt::PictureLoader::State::Loaded) fitCentred(*icon, w, h);
}

void AppStoreButton::startToShowIcons() {
    // Called at once so that a returning button need not wait a whole turn. On the first arrival
    // it does nothing, as there are no icons yet.
    showNextIcon();
    // Drops an earlier timer first, so two never turn the icons at the same time.
    showIconTimer.cancel();
    showIconTimer = rt::Loop::current().timers().every(
        ICON_TURN_MS, whileAlive(&AppStoreButton::showNextIcon), lifeToken());
}

void AppStoreButton::stopShowingIcons() {
    showIconTimer.cancel();
}

void AppStoreButton::detectAppStoreDataHandler() {
    // The host's answer is taken as untrusted: only a non-empty list counts as data.
    const Value data = AppWallAPI::getData();
    // The timer is left running, so the host is asked again at the next poll.
    if (!data.isList() || data.size() == 0) return;
    // Cancelled before the data is used, so the icons are filled in only once.
    detectAppStoreDataTimer.cancel();
    gameDataReadyHandler(data.asList());
}

void AppStoreButton::gameDataReadyHandler(const ValueList& data) {
    const std::size_t count = std::min(MAX_ICONS, data.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto icon = rt::make<rt::PictureLoader>();
        rt::PictureLoader* raw = icon.get();
        // The handler holds a plain pointer because a loader that owned itself through its own
        // listener would never be freed. The life token is checked before this is touched.
        icon->on(rt::PictureLoader::LOADED, [this, life = lifeToken(), raw](rt::Event&) {
            if (!life.expired()) iconInitHandler(*raw);
        });
        // An entry that is not a record with a text address loads nothing and fails quietly.
        const Value address = data[i].get("icon");
        icon->load(address.isText() ? address.asText() : std::string());
        icons->push_back(std::move(icon));
    }
}

void AppStoreButton::iconInitHandler(rt::PictureLoader& icon) {
    if (auto& picture = icon.content()) picture->setSmoothing(true);
    relayout();
}

// Works in two halves. With an icon up it only starts the fade-out; when that ends,
// iconHideComplete clears currentIcon and calls back here, and the next icon fades in.
void AppStoreButton::showNextIcon() {
    if (!icons || icons->empty()) return;
    auto& tweens = rt::Loop::current().tweens();
    if (currentIcon) {
        // Ends a fade-in that is still running, which would otherwise pull the alpha the other
        // way.
        tweens.stopTweensOf(*currentIcon);
        rt::TweenOptions fadeOut;
        fadeOut.onComplete = whileAlive(&AppStoreButton::iconHideComplete);
        tweens.to(*currentIcon, FADE_SECONDS, {{rt::Prop::Alpha, 0}}, std::move(fadeOut));
        return;
    }
    currentIcon = (*icons)[currentIconIndex];
    // Set before the icon joins the button, so it does not flash at full strength ahead of the
    // fade.
    currentIcon->setAlpha(0);
    addChild(currentIcon);
    tweens.stopTweensOf(*currentIcon);
    tweens.to(*currentIcon, FADE_SECONDS, {{rt::Prop::Alpha, 1}});
}

void AppStoreButton::iconHideComplete() {
    if (currentIcon) removeChild(currentIcon.get());
    // Must be empty before showNextIcon runs, or that would start another fade-out instead of
    // bringing in the next icon.
    currentIcon.reset();
    // With three icons the index runs 0, 1, 2, 0; with one it stays 0 and the same icon fades out
    // and in. The list cannot be empty here, as a fade-out needs an icon taken from it.
    currentIconIndex = (currentIconIndex + 1) % icons->size();
    showNextIcon();
}

void AppStoreButton::clickHandler(rt::Event&) {
    UtilsAPI::track("uappwall_click", Value(), true);
    AppWallAPI::open();
}
