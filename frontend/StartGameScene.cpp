/*
 * Lays out the first screen, waits for the host, then lets the start button work. The constructor
 * builds the display tree and starts a timer, whose ticks poll API::isReady() in onReadyCheck.
 * Readiness or the last tick leads to enableStart, which retires the timer and attaches the click
 * handler. GameCore answers the resulting START_GAME by pushing the level-select screen.
 * startEnabled_ lets the switch happen once, and after it the timer member is null.
 */
#include "StartGameScene.h"

#include <stdexcept>

#include "FrontendArt.h"
#include "GameCoreEvent.h"
#include "api/API.h"
#include "api/AdAPI.h"
#include "api/AppWallAPI.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "modules/ad/AppStoreButton.h"
#include "modules/ad/ShortcutButton.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "rt/loop.h"
#include "utils/GameUtils.h"

namespace {
double sh(double devicePixels) {
    return LayoutUtils::screenHeightToFlashHeight(devicePixels);
}

rt::DisplayObject& childOf(rt::Container& parent, const char* name) {
    rt::DisplayObject* child = parent.childByName(name);
    if (!child) throw std::logic_error(std::string("the start screen's art has no \"") + name + "\"");
    return *child;
}
}  // namespace

StartGameScene::StartGameScene() {
    build();
    // Comes after build(), because enableStart dereferences the XstartBtn that build() finds.
    timer = std::make_shared<rt::Timer>(READY_CHECK_MS, READY_CHECK_COUNT);
    timer->listen(rt::events::TIMER, this, &StartGameScene::onReadyCheck);
    timer->start();
}

StartGameScene::~StartGameScene() = default;

void StartGameScene::build() {
    const double W = GameInfo::stageOriginalWidth;
    const double H = GameInfo::stageOriginalHeight;
    const double d = GameInfo::dpiScaleFactor;

    AppWallAPI::hideLogo();

    addChild(FrontendArt::create(frontend_art::kStartBackground));

    auto figure = FrontendArt::create(frontend_art::kStartFigure);
    addChild(figure);
    LayoutUtils::adjustHeightTo(*figure, 0.8 * H);
    // Fitting by height can leave the figure too wide, so both sides shrink by one factor, taken
    // before either changes. With W 375 and a figure 500 wide and 400 high, f is 0.75 and the
    // result is 375 by 300.
    if (figure->width() > W) {
        const double f = W / figure->width();
        figure->setWidth(figure->width() * f);
        figure->setHeight(figure->height() * f);
    }
    // Uses the fitted size, so it has to stay below the scaling.
    figure->setPosition(W / 2 - figure->width() / 2, H - figure->height());

    auto title = FrontendArt::create(frontend_art::kStartTitle);
    LayoutUtils::adjustWidthTo(*title, 0.9 * W);
    addChild(title);
    title->setPosition(W / 2 - title->width() / 2, sh(20 * d));

    auto shortcut = rt::make<ShortcutButton>(GameInfo::isPad ? 80 : 60);
    addChild(shortcut);
    // Shares its x with the app-wall button below and sits 2.6 times as far from the bottom edge.
    shortcut->setPosition(W - sh(60 * d), GameInfo::isPad ? H - sh(100 * d) * 2.6 : H - sh(50 * d) * 2.6);

    auto appWall = rt::make<AppStoreButton>(GameInfo::isPad ? 80 : 45);
    addChild(appWall);
    appWall->setPosition(W - sh(60 * d), GameInfo::isPad ? H - sh(100 * d) : H - sh(50 * d));

    auto buttonsArt = FrontendArt::create(frontend_art::kStartButtons);
    addChild(buttonsArt);
    auto& buttons = *buttonsArt->as<rt::Container>();
    XstartBtn = childOf(buttons, frontend_art::kStartButton).as<rt::Clip>();
    if (!XstartBtn) throw std::logic_error("the start screen's \"startBtn\" is not a clip");
    PropertyManager::addProperty(XstartBtn, std::make_shared<ButtonProperty>());
    LayoutUtils::adjustSize(*XstartBtn);

    rt::DisplayObject& rateBtn = childOf(buttons, frontend_art::kRateButton);
    LayoutUtils::adjustSize(rateBtn);
    // Attached during the build, so rating does not wait for the host as starting does.
    listeners_.add(rateBtn, rt::events::CLICK, [](rt::Event&) { GameUtils::gotoRateMe(); });
    PropertyManager::addProperty(&rateBtn, std::make_shared<ButtonProperty>());

    AdAPI::hideBannerAd();

    // Off a PC the rate button moves to the left edge, level with the shortcut button.
    if (!GameInfo::isPC) {
        // setPosition works in the parent's coordinates, so points on this screen are first
        // converted into those of the buttons container. Only the x of this point and the y of the
        // next are used.
        const rt::Point edge = localToLocal({20, 10}, buttons);
        const rt::Point level = shortcut->parent()->localToLocal({shortcut->x(), shortcut->y()}, buttons);
        rateBtn.setPosition(edge.x + rateBtn.width() / 2, level.y);
    }
}

void StartGameScene::onReadyCheck(rt::Event&) {
    // Has to come first: once start is enabled the timer is null, and the next line would
    // dereference it.
    if (startEnabled_) return;
    // On tick 30 the button is enabled even if the host has never reported ready.
    if (API::isReady() || timer->currentCount() >= READY_CHECK_COUNT) enableStart();
}

void StartGameScene::enableStart() {
    if (startEnabled_) return;
    startEnabled_ = true;
    // Both timer calls must precede the post below, which moves the pointer out of the member.
    timer->stop();
    timer->removeAllListeners();
    // Dropped on the next turn: this may run inside the timer's own tick.
    rt::Loop::current().post([dropped = std::move(timer)] {});
    listeners_.add(*XstartBtn, rt::events::CLICK, [this](rt::Event& e) { onStartClick(e); });
}

void StartGameScene::onStartClick(rt::Event&) {
    AdAPI::showBannerAd();
    dispatch(GameCoreEvent(GameCoreEvent::START_GAME));
}
