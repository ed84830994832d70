/*
 * Passes each tick of its own timer on to a callback table. The timer pointer also marks the
 * manager as live.
 */
#include "manager/TimerManager.h"

TimerManager::TimerManager() : _timer(std::make_unique<rt::Timer>(1000)) {
    _timer->on(rt::events::TIMER, [this](rt::Event&) { _callbackDic.callAll("TimerManager"); });
    _timer->start();
}

TimerManager::~TimerManager() {
    dispose();
}

void TimerManager::registerCallback(const std::string& name, std::function<void()> callback) {
    if (_timer) _callbackDic.set(name, std::move(callback));
}

void TimerManager::unRegisterCallback(const std::string& name) {
    _callbackDic.unset(name);
}

void TimerManager::dispose() {
    // The destructor calls dispose again after an explicit one, so a missing timer must be
    // accepted here.
    if (_timer) _timer->stop();
    _timer.reset();
    _callbackDic.clear();
}
