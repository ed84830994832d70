#pragma once
// The naming rule of the four level modules. They are one design; what tells them apart is the
// module id "PV027_Pramvale_<n>", which begins the name of every symbol, sound and scene-end
// event of a level, and which of the clothes items of scene one carry the watch-an-ad badges.
#include <optional>
#include <string>
#include <string_view>

namespace pramvale {

class LevelNames {
  public:
    static constexpr const char* MODULE_PREFIX = "PV027_Pramvale_";
    static constexpr int FIRST_LEVEL = 1;
    static constexpr int LAST_LEVEL = 4;

    // Raises std::out_of_range outside FIRST_LEVEL..LAST_LEVEL.
    explicit LevelNames(int number);
    // The names of the level whose module id this is; none for any other text.
    static std::optional<LevelNames> fromModuleId(std::string_view moduleId);

    int number() const { return number_; }
    // "PV027_Pramvale_<n>": the document class, the module id and the tracking id.
    const std::string& moduleId() const { return moduleId_; }
    // The module id, "_" and the suffix: a symbol, sound or event of this level.
    std::string of(std::string_view suffix) const;

    // The events by which the scenes tell the document that they are over.
    std::string partOneOver() const { return of("PartOneOver"); }
    std::string partTwoOver() const { return of("PartTwoOver"); }
    std::string partThreeOver() const { return of("PartThreeOver"); }

    // The clothes items of scene one that carry the badge pictures "getfree_mc4" and
    // "getfree_mc5": "mc<n>" and "mc<n+1>".
    std::string clothesItemWithBadge4() const;
    std::string clothesItemWithBadge5() const;

    bool operator==(const LevelNames& other) const { return number_ == other.number_; }

  private:
    int number_;
    std::string moduleId_;
};

}  // namespace pramvale
