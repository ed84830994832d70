/*
 * Passes each frame event of the stage on to a callback table, until dispose cuts the link.
 */
#include "manager/EnterFrameManager.h"

#include "rt/stage.h"

EnterFrameManager::EnterFrameManager(rt::Stage& stage) : _stage(&stage) {
    frames_.add(stage, rt::events::ENTER_FRAME,
                [this](rt::Event&) { _callbackDic.callAll("EnterFrameManager"); });
}

void EnterFrameManager::registerCallback(const std::string& name, std::function<void()> callback) {
    // Ignored after dispose, so callbacks and what they capture are not kept in a table that
    // nothing walks any more.
    if (!disposed_) _callbackDic.set(name, std::move(callback));
}

void EnterFrameManager::unRegisterCallback(const std::string& name) {
    _callbackDic.unset(name);
}

void EnterFrameManager::dispose() {
    disposed_ = true;
    frames_.clear();
    _stage = nullptr;
    _callbackDic.clear();
}
