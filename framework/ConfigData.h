#pragma once
// The remote configuration the host delivers: the cross-promotion link and its logo, an
// advertisement-data address, and the texts and pictures of a home-screen shortcut. One
// instance, made at first use; making it asks the host for the configuration. After every
// delivery it sends COMPLETE (plain, not bubbling).
#include <optional>
#include <string>

#include "rt/event.h"
#include "utils/Value.h"

class ConfigData : public rt::EventSource {
  public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEFAULT_SHORTCUT_NAME = "Free Games";
    static constexpr const char* DEFAULT_SHORTCUT_LINK = "https://m.example.com/games";

    // The one instance; the first use creates it.
    static ConfigData& instance();
    // Tests and shutdown: drops the instance that instance() made.
    static void releaseInstance();

    // Becomes the instance and registers with the host; raises std::logic_error
    // "Please use static instance property" when an instance exists already.
    ConfigData();
    ~ConfigData() override;

    // Whether a record has been delivered.
    bool isRemoteData() const { return _isRemoteData; }

    // Taken from every delivery; a missing key clears them.
    std::optional<std::string> miniGameLogo;
    std::optional<std::string> miniGameLink;
    std::optional<std::string> adDataURL;
    // Changed only by a delivery whose value counts as true.
    std::string shortcutName = DEFAULT_SHORTCUT_NAME;
    std::string shortcutLink = DEFAULT_SHORTCUT_LINK;
    std::optional<std::string> shortcutLogo;
    std::optional<Bytes> shortcutIcon;

  private:
    void deliver(const Value& record);
    void readRecord(const Value& record);

    static ConfigData* _instance;
    bool _isRemoteData = false;
};
