#include "api/UtilsAPI.h"

#include "api/API.h"
#include "api/HostAnswer.h"
#include "api/HostCommands.h"

namespace {

Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value();
}
Value callableOrNull(const Callback& callback) {
    return callback ? Value(callback) : Value();
}

}  // namespace

std::optional<std::string> UtilsAPI::platformID() {
    if (!API::isReady()) return std::nullopt;
    return HostAnswer::asText(API::apiCall(HostCommand::PLATFORM_ID));
}

bool UtilsAPI::isAmazon() {
    if (!API::isReady()) return false;
    return HostAnswer::asFlag(API::apiCall(HostCommand::IS_AMAZON));
}

bool UtilsAPI::isTV() {
    if (!API::isReady()) return false;
    return HostAnswer::asFlag(API::apiCall(HostCommand::IS_TV));
}

void UtilsAPI::navigateToIndex() {
    if (API::isReady()) API::apiCall(HostCommand::MORE_GAME);
}

void UtilsAPI::rateMe() {
    if (API::isReady()) API::apiCall(HostCommand::RATE_ME);
}

void UtilsAPI::showInfo(const std::string& info, int delay) {
    API::addAPICall(HostCommand::SHOW_INFO, Value::record({{"info", info}, {"delay", delay}}));
}

void UtilsAPI::track(const std::string& key, const Value& data, bool toVelkit) {
    API::addAPICall(HostCommand::GOOGLE_ANALYTICS,
                    Value::record({{"key", key}, {"data", data}, {"toVelkit", toVelkit}}));
}

void UtilsAPI::showAppDetail(const std::string& id) {
    if (API::isReady()) API::apiCall(HostCommand::SHOW_APP_DETAIL, Value::record({{"id", id}}));
}

void UtilsAPI::vibrate() {
    if (API::isReady()) API::apiCall(HostCommand::BASE_VIBRATE);
}

void UtilsAPI::alert(const std::string& title, const std::string& message,
                     const std::optional<std::string>& yesLabel, const std::optional<std::string>& noLabel,
                     const Callback& handler) {
    API::addAPICall(HostCommand::BASE_ALERT, Value::record({{"title", title},
                                                            {"message", message},
                                                            {"yesLabel", textOrNull(yesLabel)},
                                                            {"noLabel", textOrNull(noLabel)},
                                                            {"handler", callableOrNull(handler)}}));
}

void UtilsAPI::setLocalNotification(int id, double seconds, const std::string& title,
                                    const std::string& message, const std::optional<std::string>& alertLabel,
                                    const Value& extraData) {
    API::addAPICall(HostCommand::BASE_ADD_LN, Value::record({{"id", id},
                                                             {"seconds", seconds},
                                                             {"title", title},
                                                             {"message", message},
                                                             {"alertLabel", textOrNull(alertLabel)},
                                                             {"extraData", extraData}}));
}

Value UtilsAPI::getLocalNotificationData() {
    if (!API::isReady()) return Value();
    return API::apiCall(HostCommand::BASE_GET_LN_DATA);
}

void UtilsAPI::cancelLocalNotification(int id) {
    API::addAPICall(HostCommand::BASE_CANCEL_LN, Value::record({{"id", id}}));
}

void UtilsAPI::cancelAllLocalNotification() {
    API::addAPICall(HostCommand::BASE_CANCEL_LN);
}

void UtilsAPI::registerDeviceMessageCallback(const Callback& handler) {
    API::addAPICall(HostCommand::TV_MESSAGE_CB, Value::record({{"handler", callableOrNull(handler)}}));
}

void UtilsAPI::registerRemoteConfigCallback(const Callback& handler) {
    API::addAPICall(HostCommand::REMOTE_CONFIG_COMPLETE_CB,
                    Value::record({{"handler", callableOrNull(handler)}}));
}

void UtilsAPI::createShortcut(const std::string& name, const std::string& url, const Bytes& icon) {
    API::addAPICall(HostCommand::UTIL_CREATE_SHORTCUT,
                    Value::record({{"name", name}, {"url", url}, {"icon", Value(icon)}}));
}
