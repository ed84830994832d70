#pragma once
// The stand-in for the velkit host shell on our desktop builds. It fills the bridge's slot a
// little after start, as a native shell would, and serves every host command:
// - toasts and alerts drawn on its overlay (alert answers reach the game on a later loop turn);
// - banner, scene-change and embedded advertisements as neutral placeholders; no video ads; the
//   banner in a strip of its own below the game, the others over it once any press has ended;
// - tracking appended to a JSON-lines log, local notifications kept in a JSON file;
// - the app wall from the shipped catalogue, its icons served over HTTP on 127.0.0.1;
// - the remote configuration read from a JSON file and delivered on a later loop turn;
// - the platform queries answered from the settings, everything else written to its event log.
//
// Use:
//   auto settings = HostSettings::load(hostSettingsPath(argc, argv, programFolder));
//   StandInHost host(settings, StandInHost::folderIn(storageFolder), stage.designWidth(),
//                    stage.designHeight());
//   stage.addChild(host.overlay());
//   window options: strip = host.overlay()->bannerStrip(), its height BANNER_STRIP_HEIGHT
//   host.start();
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/HostSlot.h"
#include "host/AppCatalogue.h"
#include "host/AssetServer.h"
#include "host/HostOverlay.h"
#include "host/HostSettings.h"
#include "host/JsonLinesLog.h"
#include "host/NotificationStore.h"
#include "utils/Value.h"

class StandInHost {
  public:
    // hostFolder holds the host's own files (logs, notifications).
    StandInHost(HostSettings settings, std::filesystem::path hostFolder, double designWidth,
                double designHeight);
    // Empties the slot if it still holds this host and stops the asset server.
    ~StandInHost();
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    // The host's folder under a storage folder.
    static std::filesystem::path folderIn(const std::filesystem::path& storageFolder);

    // Starts the asset server, then fills the slot after the settings' delay (0: the next turn).
    void start();

    const std::shared_ptr<HostOverlay>& overlay() const { return overlay_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path trackingLog() const { return tracking_.file(); }
    std::filesystem::path notificationsFile() const;
    std::filesystem::path eventLog() const { return events_.file(); }
    // "http://127.0.0.1:<port>/" once started; empty when the server could not start.
    std::string assetBaseUrl() const { return server_.baseUrl(); }

  private:
    using Handler = Value (StandInHost::*)(const Value&);
    static const std::vector<std::pair<const char*, Handler>>& handlers();

    Value serve(const std::string& command, const Value& payload);
    void installEntry();
    // Runs f on a later loop turn, unless this host is gone by then.
    void later(std::int64_t delayMs, std::function<void()> f);
    void callGame(const Callback& handler, const Value& argument);
    std::string assetAddress(const std::string& name) const;

    Value apiInit(const Value&);
    Value platformId(const Value&);
    Value isAmazon(const Value&);
    Value isTV(const Value&);
    Value logOnly(const Value&);
    Value showInfo(const Value&);
    Value track(const Value&);
    Value alert(const Value&);
    Value addNotification(const Value&);
    Value notificationData(const Value&);
    Value cancelNotification(const Value&);
    Value keepDeviceMessageHandler(const Value&);
    Value registerRemoteConfig(const Value&);
    Value noMoreAds(const Value&);
    Value sceneChangeAd(const Value&);
    Value embedAd(const Value&);
    Value bannerVisible(const Value&);
    Value noVideoAd(const Value&);
    Value showLogo(const Value&);
    Value hideLogo(const Value&);
    Value openAppWall(const Value&);
    Value appWallData(const Value&);

    Value remoteConfigRecord();
    void showAdOncePressEnds(HostOverlay::AdKind kind, std::int64_t ms);

    HostSettings settings_;
    std::filesystem::path folder_;
    std::shared_ptr<HostOverlay> overlay_;
    JsonLinesLog tracking_;
    JsonLinesLog events_;
    NotificationStore notifications_;
    AppCatalogue catalogue_;
    AssetServer server_;
    std::shared_ptr<const HostSlot::Entry> installed_;
    Callback deviceMessageHandler_;
    bool noMoreAds_ = false;
    bool remoteConfigReported_ = false;  // a configuration that cannot be used is reported once
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
