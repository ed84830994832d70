#pragma once
// The app-wall button: a small rounded square, centred on its own origin, that shows in turn the
// icons of up to five games from the host's app wall, breathes, clicks, and opens the app wall
// when tapped. In debug mode it is only a grey square and never talks to the host.
//
// Place it with rt::make. It asks the host for the app-wall data every second until a non-empty
// list comes; each entry's "icon" is loaded as a remote picture (an entry without a usable one
// keeps its turn and shows nothing). While on the stage it changes icons every four seconds.
#include <memory>
#include <optional>
#include <vector>

#include "modules/ad/AdIconButton.h"
#include "rt/picture_loader.h"
#include "rt/timer.h"
#include "utils/Value.h"

class AppStoreButton : public AdIconButton {
  public:
    static constexpr std::size_t MAX_ICONS = 5;
    static constexpr std::int64_t DATA_POLL_MS = 1000;
    static constexpr std::int64_t ICON_TURN_MS = 4000;
    static constexpr double FADE_SECONDS = 0.3;

    // iconSize: the icon's side in device points; 0 or less takes the default.
    explicit AppStoreButton(int iconSize = 0);
    ~AppStoreButton() override;

    void setIconSize(int value);

  private:
    void onAddedToStage(rt::Event& event);
    void onRemovedFromStage(rt::Event& event);
    void init();
    void relayout();
    void startToShowIcons();
    void stopShowingIcons();
    void detectAppStoreDataHandler();
    void gameDataReadyHandler(const ValueList& data);
    void iconInitHandler(rt::PictureLoader& icon);
    void showNextIcon();
    void iconHideComplete();
    void clickHandler(rt::Event& event);
    // Handlers of timers, fades, loads and deferred calls run only while the button lives.
    template <class F>
    auto whileAlive(F f) {
        return [this, life = lifeToken(), f] {
            if (!life.expired()) (this->*f)();
        };
    }

    bool initialized = false;
    std::shared_ptr<rt::Shape> iconMasker;
    std::optional<std::vector<std::shared_ptr<rt::PictureLoader>>> icons;  // none until set-up
    std::shared_ptr<rt::PictureLoader> currentIcon;
    std::size_t currentIconIndex = 0;
    rt::TimerHandle detectAppStoreDataTimer;
    rt::TimerHandle showIconTimer;
    // The one handle of the deferred set-up, so that asking twice before the frame runs it once.
    Callback initLater;
    bool snapshotExcluded = false;
};
