#pragma once
// The first screen and the bottom of the screen stack: background, the expectant mother, the
// title, the shortcut placeholder, the app-wall button and the start and rate buttons. The start
// button answers only once the host is ready, or after 3 s at the latest; from then on each of
// its clicks shows the banner and sends "startGame". Made once by the main module.
#include <memory>

#include "rt/clip.h"
#include "rt/display.h"
#include "rt/event.h"
#include "rt/timer.h"

class StartGameScene : public rt::Sprite {
  public:
    static constexpr std::int64_t READY_CHECK_MS = 100;
    static constexpr int READY_CHECK_COUNT = 30;

    StartGameScene();
    ~StartGameScene() override;

    // Whether the start button answers clicks yet.
    bool startEnabled() const { return startEnabled_; }
    rt::Clip* startButton() const { return XstartBtn; }

  private:
    void build();
    void onReadyCheck(rt::Event& e);
    void enableStart();
    void onStartClick(rt::Event& e);

    rt::Clip* XstartBtn = nullptr;  // in this screen's own tree
    std::shared_ptr<rt::Timer> timer;
    bool startEnabled_ = false;
    rt::ListenerGuard listeners_;
};
