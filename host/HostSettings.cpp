/*
 * Turns a JSON file into a HostSettings value and finds that file's path from the command line.
 * load reads the text, parses it and copies known keys over the defaults one at a time; keys it
 * does not ask for are ignored. The first bad value throws HostSettingsError, so a caller never
 * receives a half-filled result.
 */
#include "host/HostSettings.h"

#include <nlohmann/json.hpp>

#include "host/HostFiles.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

template <class T>
void take(const json& doc, const char* key, T& field) {
    auto it = doc.find(key);
    // An absent key leaves the field as it was, which is how the defaults survive.
    if (it == doc.end()) return;
    try {
        field = it->get<T>();
    } catch (const json::exception&) {
        // Names the key and keeps JSON library exceptions from reaching callers, who then need to
        // catch one type only.
        throw HostSettingsError(std::string("host setting \"") + key + "\" has the wrong kind of value");
    }
}

void takeDelay(const json& doc, const char* key, int& field) {
    // The range test follows the copy and so also covers a default; 0 and 600000 are both
    // accepted.
    take(doc, key, field);
    if (field < 0 || field > 600000)
        throw HostSettingsError(std::string("host setting \"") + key + "\" must be between 0 and 600000 ms");
}

void takeName(const json& doc, const char* key, std::string& field) {
    take(doc, key, field);
    // Only the form of the name matters here, so "." serves as the folder and the file need not
    // exist.
    if (!hostfiles::inside(".", field))
        throw HostSettingsError(std::string("host setting \"") + key + "\" must be a plain relative name");
}

}  // namespace

HostSettings HostSettings::load(const fs::path& file) {
    std::string why;
    auto text = hostfiles::readText(file, hostfiles::SETTINGS_BYTES, &why);
    if (!text) throw HostSettingsError("cannot read the host settings " + file.string() + ": " + why);
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object,
    // so the next test refuses broken text and a valid array alike.
    json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object())
        throw HostSettingsError("the host settings " + file.string() + " are not a JSON object");

    HostSettings s;
    std::string assets = ".";
    take(doc, "assetsFolder", assets);
    // A relative folder is taken from the settings file's own folder, not the working directory:
    // "assets" in /opt/game/settings.json means /opt/game/assets.
    s.assetsFolder = fs::path(assets).is_absolute() ? fs::path(assets) : file.parent_path() / assets;
    takeName(doc, "catalogueFile", s.catalogueFile);
    takeName(doc, "remoteConfigFile", s.remoteConfigFile);
    takeName(doc, "webFolder", s.webFolder);
    take(doc, "platformId", s.platformId);
    take(doc, "isAmazon", s.isAmazon);
    take(doc, "isTV", s.isTV);
    takeDelay(doc, "readyDelayMs", s.readyDelayMs);
    takeDelay(doc, "remoteConfigDelayMs", s.remoteConfigDelayMs);
    takeDelay(doc, "sceneChangeAdMs", s.sceneChangeAdMs);
    takeDelay(doc, "embedAdMs", s.embedAdMs);
    takeName(doc, "trackingLogFile", s.trackingLogFile);
    takeName(doc, "eventLogFile", s.eventLogFile);
    takeName(doc, "notificationsFile", s.notificationsFile);
    return s;
}

fs::path hostSettingsPath(int argc, const char* const* argv, const fs::path& programFolder) {
    const std::string option = HOST_SETTINGS_OPTION;
    // Starts at 1 to pass over the program name; the first occurrence of the option wins and later
    // arguments are not looked at.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == option) {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty())
                throw HostSettingsError(option + " needs a settings file");
            return argv[i + 1];
        }
        // rfind with position 0 is a prefix test, so this accepts the option joined to its value
        // by "=".
        if (arg.rfind(option + "=", 0) == 0) {
            std::string value = arg.substr(option.size() + 1);
            if (value.empty()) throw HostSettingsError(option + " needs a settings file");
            return value;
        }
    }
    return programFolder / HOST_SETTINGS_FILE;
}
