#include "EndPanel.h"

#include "FrontendArt.h"
#include "api/AdAPI.h"
#include "game/GameEvent.h"
#include "property/PropertyManager.h"
#include "property/core/PopupProperty.h"
#include "rt/clip.h"

EndPanel::EndPanel(int) {
    game_over_plane = FrontendArt::create(frontend_art::kEndPanel);
    listeners_.add(*game_over_plane, rt::events::CLICK, [this](rt::Event& e) { onArtClick(e); });
    auto popup =
        std::make_shared<PopupProperty>(false, FrontendArt::sound(frontend_art::kEndPanelSound), POPUP_SCALE);
    popup_ = popup;
    PropertyManager::addProperty(game_over_plane, popup, POPUP_ID);
}

EndPanel::~EndPanel() = default;

void EndPanel::onArtClick(rt::Event& e) {
    // The innermost object under the pointer: the buttons are flat clips, so it is the button.
    auto* clip = dynamic_cast<rt::Clip*>(e.target());
    if (!clip) return;
    auto keep = self();  // the event below may dispose the level that holds this panel
    AdAPI::showSceneChangeAd();
    const std::string& name = clip->name();
    if (name == frontend_art::kEndHome)
        isHome = true;
    else if (name == frontend_art::kEndReplay || name == frontend_art::kEndNext)
        isHome = false;
    const bool home = isHome;
    close();
    // Never "ge_nextLevel": next plays the same level again.
    dispatch(GameEvent(home ? GameEvent::LEVEL_COMPLETE : GameEvent::LEVEL_RESET));
    removeFromParent();
}

void EndPanel::close() {
    listeners_.clear();
    PropertyManager::removeProperty(POPUP_ID);
    if (game_over_plane) game_over_plane->removeFromParent();
    game_over_plane.reset();
}

void EndPanel::dismiss() {
    if (!isOpen()) return;
    auto keep = self();
    listeners_.clear();
    closePopup(popup_);
    game_over_plane.reset();
    removeFromParent();
}

void EndPanel::closePopup(const std::weak_ptr<PopupProperty>& weak) {
    auto popup = weak.lock();
    // Only our own pop-up, and only while it is open: the id may have been taken since.
    if (!popup || PropertyManager::getProperty(POPUP_ID) != popup) return;
    auto art = popup->ui();
    PropertyManager::removeProperty(POPUP_ID);
    if (art) art->removeFromParent();
}
