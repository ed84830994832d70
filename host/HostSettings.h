#pragma once
// The stand-in host's settings: one JSON file beside the program ("host-settings.json", shipped
// as host/settings.json), which the command-line option --host-settings=FILE replaces.
#include <filesystem>
#include <stdexcept>
#include <string>

struct HostSettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HostSettings {
    // The shipped files: the catalogue, the configuration and the folder served over HTTP.
    // A relative folder in the file is taken from the settings file's folder.
    std::filesystem::path assetsFolder;
    std::string catalogueFile = "catalogue.json";
    std::string remoteConfigFile = "remote_config.json";
    std::string webFolder = "web";

    // Answers to the platform queries.
    std::string platformId = "standin-desktop";
    bool isAmazon = false;
    bool isTV = false;

    // Delays: until the slot is filled (0: the next loop turn) and until the configuration
    // arrives after the game registers for it (0: the next loop turn).
    int readyDelayMs = 0;
    int remoteConfigDelayMs = 0;
    // How long the placeholder advertisements stay unless tapped away.
    int sceneChangeAdMs = 1500;
    int embedAdMs = 1500;

    // The host's own files, inside its folder under the storage folder.
    std::string trackingLogFile = "tracking.jsonl";
    std::string eventLogFile = "host-events.jsonl";
    std::string notificationsFile = "notifications.json";

    // Reads a settings file; keys left out keep their defaults. Raises HostSettingsError with
    // the reason for a missing or broken file, a value of the wrong kind, or an unsafe name.
    static HostSettings load(const std::filesystem::path& file);
};

inline constexpr const char* HOST_SETTINGS_OPTION = "--host-settings";
inline constexpr const char* HOST_SETTINGS_FILE = "host-settings.json";
inline constexpr const char* HOST_ASSETS_FOLDER = "host-assets";

// The settings file a program uses: the one named by --host-settings=FILE (or
// "--host-settings FILE"), else programFolder/host-settings.json. Raises HostSettingsError
// when the option has no file.
std::filesystem::path hostSettingsPath(int argc, const char* const* argv,
                                       const std::filesystem::path& programFolder);
