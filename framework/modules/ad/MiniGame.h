#pragma once
// The mini-game link button: leads to another of the maker's games, named by the remote
// configuration. It stays hidden until the configuration has come and shows only when it brings
// a link that may be opened (an absolute web address); then it shows its own picture, replaced
// by the configuration's logo once that has loaded, and a tap opens the link in the browser.
// In debug mode it is only a grey square and reads no configuration.
//
// Place it with rt::make; it is centred on its own origin.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/ad/AdIconButton.h"
#include "rt/picture_loader.h"
#include "utils/Value.h"

class MiniGame : public AdIconButton {
  public:
    // iconSize: the picture's side in device points; 0 or less takes the default.
    explicit MiniGame(int iconSize = 0);
    ~MiniGame() override;

    // Shows the picture at this address in place of the current one once it has loaded and
    // decoded; an empty address, a failed load or anything but a PNG or JPEG changes nothing.
    void useRemoteAssets(const std::string& url);

    void setIconSize(int value);

    // The picture that ships with the button (drawn once, shared by every button).
    static std::shared_ptr<const rt::Image> defaultPicture();

  private:
    void onFirstArrival(rt::Event& event);
    void init();
    void initContent();
    void setContent(const std::shared_ptr<rt::DisplayObject>& picture);
    void relayout();
    void clickHandler(rt::Event& event);
    void onLogoArrived(rt::PictureLoader* loader, bool loaded);
    // The configuration's link when it may leave the game, else none.
    static std::optional<std::string> openableLink();

    std::shared_ptr<rt::DisplayObject> content;
    bool hasClickSound = false;
    bool breathes = false;
    Callback initLater;
    rt::ListenerGuard configListener;
    std::vector<std::shared_ptr<rt::PictureLoader>> logoLoads;
};
