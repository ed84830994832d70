#pragma once
// Named callbacks called on every frame of the stage given at construction.
#include <functional>
#include <string>

#include "manager/CallbackTable.h"
#include "rt/event.h"

namespace rt {
class Stage;
}

class EnterFrameManager {
  public:
    explicit EnterFrameManager(rt::Stage& stage);
    EnterFrameManager(const EnterFrameManager&) = delete;
    EnterFrameManager& operator=(const EnterFrameManager&) = delete;

    void registerCallback(const std::string& name, std::function<void()> callback);
    void unRegisterCallback(const std::string& name);
    // Stops listening to the frames and drops the table; the manager does nothing afterwards.
    void dispose();

  private:
    rt::Stage* _stage;
    bool disposed_ = false;
    rt::ListenerGuard frames_;  // let go of the stage's frames when the manager goes
    CallbackTable _callbackDic;
};
