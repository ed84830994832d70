#include "host/AppCatalogue.h"

#include <nlohmann/json.hpp>

#include "host/HostFiles.h"
#include "rt/event.h"

AppCatalogue AppCatalogue::load(const std::filesystem::path& file) {
    AppCatalogue catalogue;
    auto text = hostfiles::readText(file);
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object() || !doc.contains("games") || !doc["games"].is_array()) {
        rt::reportError("stand-in host", "no usable app catalogue in " + file.string());
        return catalogue;
    }
    for (const auto& entry : doc["games"]) {
        if (catalogue.games_.size() == MAX_GAMES) break;
        if (!entry.is_object()) continue;
        CatalogueGame game;
        game.id = entry.value("id", "");
        game.name = entry.value("name", "");
        game.icon = entry.value("icon", "");
        game.link = entry.value("link", "");
        if (!hostfiles::inside(".", game.icon)) continue;  // the icon must be one of the served files
        catalogue.games_.push_back(std::move(game));
    }
    return catalogue;
}

Value AppCatalogue::data(const std::string& baseUrl) const {
    ValueList list;
    for (const auto& game : games_)
        list.push_back(Value::record(
            {{"id", game.id}, {"name", game.name}, {"link", game.link}, {"icon", baseUrl + game.icon}}));
    return Value(std::move(list));
}
