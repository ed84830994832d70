#include "host/AppCatalogue.h"

#include <nlohmann/json.hpp>

#include <system_error>

#include "host/HostFiles.h"
#include "rt/event.h"

namespace {

// The entry as a game, or none with the reason: every field a text, id, name and icon given, and
// the icon a regular file of the served folder (else the app wall would show an address that
// answers 404).
std::optional<CatalogueGame> gameOf(const nlohmann::json& entry, const std::filesystem::path& webFolder,
                                    std::string& why) {
    if (!entry.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    CatalogueGame game;
    for (auto [key, field, needed] :
         {std::tuple{"id", &game.id, true}, std::tuple{"name", &game.name, true},
          std::tuple{"icon", &game.icon, true}, std::tuple{"link", &game.link, false}}) {
        auto it = entry.find(key);
        if (it == entry.end() && !needed) continue;
        if (it == entry.end() || !it->is_string()) {
            why = std::string("\"") + key + "\" is not a text";
            return std::nullopt;
        }
        *field = it->get<std::string>();
    }
    // Only looked at, never opened: a FIFO or a device cannot hold the load up.
    auto icon = hostfiles::inside(webFolder, game.icon);
    std::error_code ec;
    if (!icon || !std::filesystem::is_regular_file(*icon, ec)) {
        why = "its icon \"" + game.icon + "\" is not a file of the served folder";
        return std::nullopt;
    }
    return game;
}

}  // namespace

AppCatalogue AppCatalogue::load(const std::filesystem::path& file, const std::filesystem::path& webFolder) {
    AppCatalogue catalogue;
    std::string why;
    auto text = hostfiles::readText(file, hostfiles::DATA_BYTES, &why);
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (text && (!doc.is_object() || !doc.contains("games") || !doc["games"].is_array()))
        why = "not an object with a list of games";
    if (!why.empty()) {
        rt::reportError("stand-in host", "no usable app catalogue in " + file.string() + ": " + why);
        return catalogue;
    }
    // The entries that cannot be listed go into one report.
    std::string skipped;
    std::size_t index = 0;
    for (const auto& entry : doc["games"]) {
        ++index;
        if (catalogue.games_.size() == MAX_GAMES) break;
        std::string reason;
        if (auto game = gameOf(entry, webFolder, reason))
            catalogue.games_.push_back(std::move(*game));
        else
            skipped +=
                (skipped.empty() ? "" : "; ") + std::string("entry ") + std::to_string(index) + ": " + reason;
    }
    if (!skipped.empty())
        rt::reportError("stand-in host",
                        "app catalogue " + file.string() + " entries skipped (" + skipped + ")");
    return catalogue;
}

Value AppCatalogue::data(const std::string& baseUrl) const {
    ValueList list;
    for (const auto& game : games_)
        list.push_back(Value::record(
            {{"id", game.id}, {"name", game.name}, {"link", game.link}, {"icon", baseUrl + game.icon}}));
    return Value(std::move(list));
}
