/*
 * Builds the level-select screen from one art panel and turns its taps into events for the main
 * module. The constructor looks the parts up by name, and a missing one raises logic_error at once
 * instead of leaving a dead button. Later work is done by the handlers: arrival on the stage hides
 * buttons, a level click sends the button's name, and a home click asks to go back.
 */
#include "LevelsScene.h"

#include <stdexcept>
#include <string>

#include "FrontendArt.h"
#include "GameCoreEvent.h"
#include "api/AdAPI.h"
#include "game/SoundControllerButtonProperty.h"
#include "layout/GameInfo.h"
#include "layout/LayoutUtils.h"
#include "modules/ad/AppStoreButton.h"
#include "modules/ad/MiniGame.h"
#include "property/PropertyManager.h"
#include "property/core/ButtonProperty.h"
#include "property/core/ClickSoundProperty.h"

namespace {
// Converts along the height, yet serves the horizontal margins too, so both directions share one
// scale.
double sh(double devicePixels) {
    return LayoutUtils::screenHeightToFlashHeight(devicePixels);
}

rt::DisplayObject& childOf(rt::Container& parent, const std::string& name) {
    rt::DisplayObject* child = parent.childByName(name);
    if (!child) throw std::logic_error("the level-select art has no \"" + name + "\"");
    return *child;
}

std::string levelButtonName(int n) {
    return frontend_art::kLevelButtonPrefix + std::to_string(n);
}
}  // namespace

LevelsScene::LevelsScene() {
    const double W = GameInfo::stageOriginalWidth;
    const double H = GameInfo::stageOriginalHeight;
    const double d = GameInfo::dpiScaleFactor;

    // The screen is built once but arrives many times, so work due at each arrival cannot sit in
    // this constructor.
    listen(rt::events::ADDED_TO_STAGE, this, &LevelsScene::onArrival);

    selectPanel_ = std::dynamic_pointer_cast<rt::Container>(FrontendArt::create(frontend_art::kSelectPanel));
    addChild(selectPanel_);

    levelSr = childOf(*selectPanel_, frontend_art::kLevelSelector).as<rt::Container>();
    if (!levelSr) throw std::logic_error("the level-select art's \"levelSelector\" is not a container");
    LayoutUtils::adjustSize(*levelSr);
    // Must follow adjustSize, since centring uses the final size: with W 375 and a width of 300, x
    // is 37.5.
    levelSr->setPosition(W / 2 - levelSr->width() / 2, H / 2 - levelSr->height() / 2);

    rt::DisplayObject& home = childOf(*selectPanel_, frontend_art::kHomeButton);
    LayoutUtils::adjustSize(home);
    PropertyManager::addProperty(&home, std::make_shared<ButtonProperty>());
    listeners_.add(home, rt::events::CLICK, [this](rt::Event& e) { onHomeClick(e); });

    rt::DisplayObject& music = childOf(*selectPanel_, frontend_art::kMusicButton);
    LayoutUtils::adjustSize(music);
    PropertyManager::addProperty(&music, std::make_shared<SoundControllerButtonProperty>());

    // With totalNum 5, n runs from 1 to 4.
    for (int n = 1; n < totalNum; ++n) {
        rt::DisplayObject& button = childOf(*levelSr, levelButtonName(n));
        PropertyManager::addProperty(&button, std::make_shared<ClickSoundProperty>());
        listeners_.add(button, rt::events::CLICK, [this](rt::Event& e) { onLevelClick(e); });
    }

    // Named for scripted players and tests.
    auto link = rt::make<MiniGame>(GameInfo::isPad ? 90 : 60);
    link->setName(LINK_BUTTON_NAME);
    addChild(link);
    // With d = 2 the offsets are 100 device pixels from the left and 120 from the bottom, before
    // conversion to design units.
    link->setPosition(sh(50 * d), H - sh(60 * d));

    auto appWall = rt::make<AppStoreButton>(GameInfo::isPad ? 80 : 45);
    appWall->setName(APP_WALL_BUTTON_NAME);
    addChild(appWall);
    appWall->setPosition(W - sh(50 * d), H - sh(60 * d));
}

LevelsScene::~LevelsScene() = default;

void LevelsScene::onArrival(rt::Event& e) {
    if (e.target() != this) return;
    // Starts at 2, so the first button keeps its own alpha.
    for (int n = 2; n < totalNum; ++n) childOf(*levelSr, levelButtonName(n)).setAlpha(0);
}

void LevelsScene::onLevelClick(rt::Event& e) {
    // The button that holds this handler, also when the tap landed on something inside it.
    auto* button = dynamic_cast<rt::DisplayObject*>(e.currentTarget());
    if (!button) return;
    AdAPI::showSceneChangeAd();
    // GameCore passes this name to enterLevel, so the art's instance names must match the ids in
    // GameCore::LEVELS.
    dispatch(GameCoreEvent(GameCoreEvent::LEVEL_SELECTED, Value(button->name())));
}

void LevelsScene::onHomeClick(rt::Event&) {
    AdAPI::showSceneChangeAd();
    // Undoes the showBannerAd call of the start click that led here.
    AdAPI::hideBannerAd();
    dispatch(GameCoreEvent(GameCoreEvent::GO_BACK));
}
