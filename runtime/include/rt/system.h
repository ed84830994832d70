#pragma once
// Facts about the system the game runs on, read once from the real system and replaceable as a
// whole (tests set their own; the window back-end fills in the screen it opened). Also the
// native-extension facility, which on our platforms has no extensions.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {

struct SystemFacts {
    // Our own form per platform: "linux 6.1", "windows 11", "macos 14", "iphone 17", "ipad 17".
    std::string osName;
    // Language and region, dash-separated: "zh-CN", "zh-TW", "en".
    std::string language = "en";
    // Dots per inch as the system reports them; 0 when unknown.
    double dpi = 0;
    // The size of the whole screen (or of the fixed window on a desktop) in device pixels;
    // 0 by 0 until a back-end reports it.
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
    // The folder the program and its files (its modules, the descriptor) were installed in.
    std::string applicationFolder;
    // The application descriptor's XML text; none when no descriptor was shipped.
    std::optional<std::string> appDescriptor;
    // Where the game keeps its data, and the separate folder for debug runs (which wipe their
    // data at start, so a developer run never touches a player's).
    std::string storageFolder;
    std::string debugStorageFolder;
};

// What a program tells the runtime about itself, before the facts are first read: nothing
// here knows which program it is.
struct AppIdentity {
    // The application descriptor's file name inside the application folder; empty: none.
    std::string descriptorFile;
    // The storage folder's name under the data home when the descriptor names no usable id;
    // empty: the program's own file name.
    std::string storageName;
    // Environment variables that, when set, name the application folder and the storage folder
    // (whose debug folder is then "<it>-debug"); empty: no such override.
    std::string appFolderVariable;
    std::string storageFolderVariable;
};
const AppIdentity& appIdentity();
// Takes effect at the next detection (the first read of the facts, or after resetSystemFacts).
void setAppIdentity(AppIdentity identity);

// The facts in force: detected from the system at first use unless set.
const SystemFacts& systemFacts();
void setSystemFacts(SystemFacts facts);
// Drops the facts in force, so the next read detects them again.
void resetSystemFacts();

// Reads the facts from this system, for the program named by appIdentity().
SystemFacts detectSystemFacts();

// Helpers behind detection, exposed for tests.
// "zh_CN.UTF-8" -> "zh-CN"; "C", "POSIX" or nothing -> "en".
std::string languageFromLocale(const std::string& locale);
// "6.1.0-18-amd64" -> "6.1".
std::string majorMinor(const std::string& release);

// A descriptor's id as a folder name: letters, digits, '.', '-' and '_' only, at most 128 of
// them, and not "." or ".."; anything else (or no descriptor) gives the fallback.
std::string storageNameForAppId(const std::optional<std::string>& descriptor, const std::string& fallback);

// A native extension's context: calls one of its functions by name with text arguments.
class ExtensionContext {
  public:
    virtual ~ExtensionContext() = default;
    virtual void call(const std::string& function, const std::vector<std::string>& args) = 0;
};

// Creates a context for the extension with this id; nullptr when the extension is missing,
// which is always the case on our platforms unless a test installs a provider.
std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& extensionId,
                                                         const std::string& contextType = "");
using ExtensionProvider = std::function<std::shared_ptr<ExtensionContext>(const std::string& extensionId,
                                                                          const std::string& contextType)>;
// An empty provider restores "no extensions".
void setExtensionProvider(ExtensionProvider provider);

}  // namespace rt
