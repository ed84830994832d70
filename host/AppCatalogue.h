#pragma once
// The app wall's games, read from the shipped catalogue file: at most five, each with a name,
// an icon picture (a file of the served web folder) and an optional store link.
#include <filesystem>
#include <string>
#include <vector>

#include "utils/Value.h"

struct CatalogueGame {
    std::string id;
    std::string name;
    std::string icon;  // path inside the web folder
    std::string link;
};

class AppCatalogue {
  public:
    static constexpr std::size_t MAX_GAMES = 5;

    // A missing or broken file gives an empty catalogue (reported), as a host without an app
    // wall would answer; an entry of the wrong shape or whose icon is not in webFolder is left
    // out, all such entries in one report.
    static AppCatalogue load(const std::filesystem::path& file, const std::filesystem::path& webFolder);

    const std::vector<CatalogueGame>& games() const { return games_; }
    // What the host answers to the app wall's data query: records with "id", "name", "link"
    // and "icon", the icon's address under baseUrl.
    Value data(const std::string& baseUrl) const;

  private:
    std::vector<CatalogueGame> games_;
};
