#pragma once
// Typed calls for the host's platform queries, pages, toast, tracking, alerts, vibration, local
// notifications, host callbacks and home-screen shortcuts. Queries answer their default while
// the host is not ready; everything else is queued by the bridge until the host is there.
#include <optional>
#include <string>

#include "utils/Value.h"

class UtilsAPI {
  public:
    static std::optional<std::string> platformID();
    static bool isAmazon();
    static bool isTV();
    static void navigateToIndex();
    static void rateMe();

    // Shows a toast for delay ms.
    static void showInfo(const std::string& info, int delay = 3000);
    // data: a record or null; toVelkit asks the host to pass the event on to its own toolkit.
    static void track(const std::string& key, const Value& data = Value(), bool toVelkit = false);
    static void showAppDetail(const std::string& id);
    static void vibrate();
    static void alert(const std::string& title, const std::string& message,
                      const std::optional<std::string>& yesLabel = "YES",
                      const std::optional<std::string>& noLabel = std::nullopt,
                      const Callback& handler = Callback());

    // seconds: the delay until the notice; extraData: a record or null.
    static void setLocalNotification(int id, double seconds, const std::string& title,
                                     const std::string& message,
                                     const std::optional<std::string>& alertLabel = std::nullopt,
                                     const Value& extraData = Value());
    static Value getLocalNotificationData();
    static void cancelLocalNotification(int id);
    // The same command without any payload: the host cancels every notification.
    static void cancelAllLocalNotification();

    static void registerDeviceMessageCallback(const Callback& handler);
    // The host calls the handler with the configuration record, possibly more than once.
    static void registerRemoteConfigCallback(const Callback& handler);
    static void createShortcut(const std::string& name, const std::string& url, const Bytes& icon);
};
