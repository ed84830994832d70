/*
 * Drives the button from its first arrival on the stage to the tap that opens the link. Arrival
 * schedules init, which goes on to initContent at once or when the configuration reports COMPLETE;
 * without an openable link it ends there. Otherwise the shipped picture goes up first, and a logo
 * may replace it by way of useRemoteAssets, onLogoArrived and setContent. The deferred set-up and
 * the logo handlers check the button's life token before they touch it.
 */
#include "modules/ad/MiniGame.h"

#include <algorithm>

#include "ConfigData.h"
#include "api/UtilsAPI.h"
#include "layout/GameInfo.h"
#include "property/PropertyManager.h"
#include "property/core/ClickSoundProperty.h"
#include "property/effect/BreatheProperty.h"
#include "property/utils/ExcludeSnapshotProperty.h"
#include "rt/browser.h"
#include "utils/CallLater.h"

MiniGame::MiniGame(int size) : AdIconButton(size) {
    setVisible(false);
    listen(rt::events::ADDED_TO_STAGE, this, &MiniGame::onFirstArrival);
    initLater = Callback::make([this, life = lifeToken()] {
        if (!life.expired()) init();
    });
}

MiniGame::~MiniGame() {
    // The COMPLETE handler holds a bare this with no life check, so it must be gone before the
    // button is.
    configListener.clear();
    for (auto& load : logoLoads) load->cancel();
}

void MiniGame::setIconSize(int value) {
    if (changeIconSize(value)) relayout();
}

void MiniGame::onFirstArrival(rt::Event& event) {
    // An arrival reported for another display object, such as a child, does not count.
    if (event.target() != this) return;
    unlisten(rt::events::ADDED_TO_STAGE, this, &MiniGame::onFirstArrival);
    // A behaviour needs the button's shared owner, which exists from here on, not in the
    // constructor; before its first arrival the button is hidden and off the stage anyway.
    PropertyManager::addProperty(this, std::make_shared<ExcludeSnapshotProperty>());
    CallLater::instance().callLater(initLater);
}

void MiniGame::init() {
    if (GameInfo::debug()) {
        showDebugSquare();
        return;
    }
    UtilsAPI::track("umg_init", Value(), true);
    setScale(1);
    removeChildren();
    ConfigData& config = ConfigData::instance();
    if (config.isRemoteData()) {
        initContent();
        return;
    }
    configListener.add(config, ConfigData::COMPLETE, [this](rt::Event&) {
        // Dropped first, so that a second COMPLETE cannot run initContent again.
        configListener.clear();
        initContent();
    });
}

std::optional<std::string> MiniGame::openableLink() {
    const auto& link = ConfigData::instance().miniGameLink;
    // A link from outside that may not be opened counts as no link at all.
    if (!link || !rt::isWebAddress(*link)) return std::nullopt;
    return link;
}

void MiniGame::initContent() {
    if (!openableLink()) return;  // hidden for good, whatever later configurations bring
    setVisible(true);
    // Shown before the logo is asked for, so a slow or failed load still leaves a picture.
    setContent(rt::make<rt::Bitmap>(defaultPicture(), true));
    listen(rt::events::CLICK, this, &MiniGame::clickHandler);
    if (const auto& logo = ConfigData::instance().miniGameLogo; logo && !logo->empty())
        useRemoteAssets(*logo);
}

void MiniGame::setContent(const std::shared_ptr<rt::DisplayObject>& picture) {
    if (content) removeChild(content.get());
    addChildAt(picture, 0);
    content = picture;
    // relayout works on content, so the field must already hold the new picture. The two flags
    // below keep later pictures from attaching the same behaviours again.
    relayout();
    if (!hasClickSound) {
        hasClickSound = true;
        PropertyManager::addProperty(this, std::make_shared<ClickSoundProperty>());
    }
    if (auto* bitmap = picture->as<rt::Bitmap>()) {
        bitmap->setSmoothing(true);
        if (!breathes) {
            breathes = true;
            PropertyManager::addProperty(this, std::make_shared<BreatheProperty>(BREATHE_FACTOR));
        }
    }
}

void MiniGame::relayout() {
    if (!content) return;
    fitCentred(*content, width(), height());
}

void MiniGame::useRemoteAssets(const std::string& url) {
    if (url.empty()) return;
    auto loader = rt::make<rt::PictureLoader>();
    // The handlers get the bare address: a shared pointer kept in the loader's own handlers would
    // hold the loader alive in a cycle.
    rt::PictureLoader* raw = loader.get();
    auto arrived = [this, life = lifeToken(), raw](bool loaded) {
        return [this, life, raw, loaded](rt::Event&) {
            if (!life.expired()) onLogoArrived(raw, loaded);
        };
    };
    loader->on(rt::PictureLoader::LOADED, arrived(true));
    loader->on(rt::PictureLoader::FAILED, arrived(false));
    // Listed before load starts, since onLogoArrived ignores a loader it cannot find in the list.
    logoLoads.push_back(loader);
    loader->load(url);
}

void MiniGame::onLogoArrived(rt::PictureLoader* loader, bool loaded) {
    auto it =
        std::find_if(logoLoads.begin(), logoLoads.end(), [loader](auto& l) { return l.get() == loader; });
    if (it == logoLoads.end()) return;
    auto keep = *it;  // alive until this handler is done with it
    logoLoads.erase(it);
    if (!loaded || !keep->content()) return;  // the picture on show stays
    try {
        setContent(keep->content());
    } catch (...) {
        // A picture that cannot be shown leaves the one on show in place.
    }
}

void MiniGame::clickHandler(rt::Event&) {
    // Asked again at each tap, because the configuration's link may have changed since the button
    // was shown.
    const auto link = openableLink();
    if (!link) return;
    UtilsAPI::track("umg_click", Value::record({{"url", *link}}), true);
    rt::openInBrowser(*link);
}
