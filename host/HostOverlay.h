#pragma once
// What the stand-in host draws above the game: toasts, alerts, placeholder advertisements, the
// app wall and its logo badge. The program adds the overlay on top of the stage; each time the
// host shows something, the overlay moves itself back on top of its parent's children.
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

    HostOverlay(double designWidth, double designHeight);

    // A toast near the bottom for ms; several toasts stack upwards.
    void showToast(const std::string& text, std::int64_t ms);
    // A modal alert; pressing a button closes it and calls onAnswer(yes) at once.
    void showAlert(const std::string& title, const std::string& message, const std::string& yesLabel,
                   const std::optional<std::string>& noLabel, std::function<void(bool yes)> onAnswer);
    void setBanner(bool visible);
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
    std::shared_ptr<rt::Sprite> banner_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> logo_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> panels_ = rt::make<rt::Sprite>();
    std::shared_ptr<rt::Sprite> toasts_ = rt::make<rt::Sprite>();
};
