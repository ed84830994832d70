#pragma once
// Starts the maker's push service through its native extension, where the platform has it.
// Where it does not (all of ours), every getInstance() tries to reach it again and startWork
// does nothing. The service key is never logged.
#include <memory>
#include <string>

namespace rt {
class ExtensionContext;
}

class BaiDuPushExtenContent {
  public:
    // The wrapper whose extension could be reached, else a new one (which tries again).
    static std::shared_ptr<BaiDuPushExtenContent> getInstance();
    BaiDuPushExtenContent();

    // Starts the service with this key when it is longer than 10 characters.
    void startWork(const std::string& key) { startWorkImpl(key); }

    bool hasExtension() const { return _context != nullptr; }
    // Forgets the instance (tests).
    static void reset() { _instance.reset(); }

  private:
    static constexpr const char* EXTENSION_ID = "com.tallomir.baidupush";
    static constexpr const char* START_FUNCTION = "AndroidAirStartBaiDuPush";
    static constexpr std::size_t MIN_KEY_LENGTH = 11;
    void startWorkImpl(const std::string& key);
    static inline std::shared_ptr<BaiDuPushExtenContent> _instance;
    std::shared_ptr<rt::ExtensionContext> _context;
};
