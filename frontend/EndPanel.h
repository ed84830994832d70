#pragma once
// The panel that ends a level. The main module puts one inside the current level's content; it
// shows its art at once as the pop-up "gameOver" over everything. Home sends "ge_levelComplete"
// (back to level select), replay and next send "ge_levelReset" (the same level from scene one);
// the events rise from inside the level to its loader and the main module. The panel object
// itself stays empty: it is only the place the events start from.
#include <memory>

#include "rt/display.h"
#include "rt/event.h"

class PopupProperty;

class EndPanel : public rt::Sprite {
  public:
    static constexpr const char* POPUP_ID = "gameOver";
    static constexpr double POPUP_SCALE = 0.68;

    // The argument has no effect.
    explicit EndPanel(int unused = 0);
    ~EndPanel() override;

    // The art, while the panel is open.
    rt::DisplayObject* art() const { return game_over_plane.get(); }
    bool isOpen() const { return game_over_plane != nullptr; }

    // Closes the panel without a choice, when its level leaves or starts over by other means:
    // no advertisement, no event. Nothing once the panel is closed.
    void dismiss();

    // The panel's pop-up behaviour while it is registered (it may outlive the panel object when
    // the level's content is discarded under it).
    std::weak_ptr<PopupProperty> popup() const { return popup_; }
    // Closes that pop-up if it is still registered, its art vanishing at once.
    static void closePopup(const std::weak_ptr<PopupProperty>& popup);

  private:
    void onArtClick(rt::Event& e);
    void close();

    std::shared_ptr<rt::DisplayObject> game_over_plane;
    bool isHome = false;
    std::weak_ptr<PopupProperty> popup_;
    rt::ListenerGuard listeners_;
};
