#pragma once
// Named callbacks called once a second, from a 1000 ms timer that starts with the manager.
#include <functional>
#include <memory>
#include <string>

#include "manager/CallbackTable.h"
#include "rt/timer.h"

class TimerManager {
  public:
    TimerManager();
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    void registerCallback(const std::string& name, std::function<void()> callback);
    void unRegisterCallback(const std::string& name);
    // Stops the timer and drops the table; the manager does nothing afterwards.
    void dispose();

  private:
    std::unique_ptr<rt::Timer> _timer;
    CallbackTable _callbackDic;
};
