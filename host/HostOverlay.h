#pragma once
// What the stand-in host draws above the game: toasts, alerts, placeholder advertisements, the
// app wall and its logo badge. The program adds the overlay on top of the stage; each time the
// host shows something, the overlay moves itself back on top of its parent's children.
// The banner is not among them: as on a phone, it has a slot of its own beside the game's
// picture (bannerStrip(), which the window draws below the stage), so it never covers the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/display.h"

class HostOverlay : public rt::Sprite {
  public:
    enum class AdKind { SceneChange, Embedded };
    struct Tile {
        std::string name;
        std::shared_ptr<const rt::Image> icon;  // none: a coloured tile with the initial
    };

    // The banner's slot, in the overlay's units, as wide as the design area.
    inline static constexpr double BANNER_STRIP_HEIGHT = 62;

    HostOverlay(double designWidth, double designHeight);

    // A toast near the bottom for ms; several toasts stack upwards.
    void showToast(const std::string& text, std::int64_t ms);
    // A modal alert; pressing a button closes it and calls onAnswer(yes) at once.
    void showAlert(const std::string& title, const std::string& message, const std::string& yesLabel,
                   const std::optional<std::string>& noLabel, std::function<void(bool yes)> onAnswer);
    // Shows the banner placeholder in its strip, or leaves the strip a plain background.
    void setBanner(bool visible);
    // The banner's slot: designWidth x BANNER_STRIP_HEIGHT, not part of the stage.
    const std::shared_ptr<rt::Sprite>& bannerStrip() const { return bannerStrip_; }
    // A neutral advertisement placeholder, gone after ms or at a tap.
    void showAd(AdKind kind, std::int64_t ms);
    // The app wall's games; gone at a tap on its close button.
    void showAppWall(const std::vector<Tile>& games);
    void setLogo(bool visible);

    std::size_t toastCount() const { return toasts_->numChildren(); }
    std::size_t panelCount() const { return panels_->numChildren(); }
    bool bannerShown() const { return banner_->numChildren() > 0; }
    bool logoShown() const { return logo_->numChildren() > 0; }

  private:
    void raise();
    void layoutToasts();
    // Removes the object after ms, unless it is gone already.
    static void removeLater(const std::shared_ptr<rt::DisplayObject>& object, std::int64_t ms);

    double width_, height_;
    std::shared_ptr<rt::Sprite> bannerStrip_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> banner_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> logo_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> panels_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> toasts_ = rt::make<rt::Sprite>();
};
